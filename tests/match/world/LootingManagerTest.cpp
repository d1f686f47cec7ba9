/*
 * Plays looting out on two networked peers that each hold their own copy of one crate. The tests
 * warp the first peer's hero to the crate or away from it and run frames, and the looting manager
 * senses the crate, times the inspection and hands out the loose loot. Results are read from the
 * crates' local and global states, the pick-up and finish callbacks, and the log of profile
 * commands. The second peer's hero stays away, so whatever its crate learns has come from the
 * first peer.
 */
#include "match/world/LootingManager.h"

#include "WorldTestRoom.h"
#include "match/world/LootContainersManager.h"
#include "match/world/LootSensor.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using WorldTest::WorldTestRoom;
using Zarnok::Lootable;
using State = Zarnok::Lootable::InspectionState;

// Seconds simulated by one frame, and the unit in which every wait below advances.
constexpr float Frame = 0.05f;
// Far enough from x = 0 that a hero standing there does not sense the crate; the tests use 0 as
// the place to go when leaving.
constexpr float CrateX = 12.0f;

/// Keeps the serialised commands the raid sends to the profile.
class CommandLog final : public SharedLogicCommand::ICommandExecutor
{
public:
	// The executor is one static pointer for the process, so the destructor clears it again before
	// this object is gone.
	CommandLog() { SharedLogicCommand::SetCommandExecutor(this); }
	~CommandLog() override { SharedLogicCommand::SetCommandExecutor(nullptr); }
	std::any ExecuteCommand(std::vector<uint8_t> commandData) override
	{
		// Commands are only stored, not carried out, so the profile never changes and a test
		// compares the packed bytes.
		Commands.push_back(std::move(commandData));
		return {};
	}
	std::vector<std::vector<uint8_t>> Commands;
};

/// Two peers, each with the same crate (storage 1, three seconds, loose loot) and a looting manager.
class LootingManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		for (size_t index = 0; index < 2; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			// Activate comes before anything is made or moved for a peer, here and in Place.
			peer.Activate();
			auto& containers = platform::core::SceneObject::Create("Lootables").AddComponent<Zarnok::LootContainersManager>();
			containers.Initialize(*peer.Storage, room.Definitions());
			// Both peers use storage id 1 for their crate, which is how the two copies stand for
			// the same container. The storage has to exist before the crate is made on it.
			peer.Storage->Storages().Create(1, 4, -1);
			// The loose loot is one ammo entry {0, 30, 0}, three aid kits and two of the hard
			// currency; the first test finds each of them again in a callback or a command.
			crates[index] = &containers.CreateLootable(1, {0, 30, 0}, 3, 2, nullptr, {CrateX, 0.0f, 0.0f},
			                                           platform::math::Quaternion::Identity());
			auto& looting = platform::core::SceneObject::Create("Looting").AddComponent<Zarnok::LootingManager>();
			Zarnok::LootingManager::Dependencies dependencies;
			dependencies.Channel = &peer.Manager.Channel();
			dependencies.Players = peer.Players;
			dependencies.Units = peer.Units;
			dependencies.Vitality = peer.Vitality;
			dependencies.Containers = &containers;
			dependencies.Sensor = &platform::core::SceneObject::Create("Sensor").AddComponent<Zarnok::LootSensor>();
			// The index is captured by value, so each peer's callbacks keep writing to their own
			// slot after the loop has moved on.
			dependencies.PickUpAmmo = [this, index](const Lootable::Ammo& ammo, Zarnok::Unit&) { pickedUp[index].push_back(ammo); };
			// Two aid kits are already owned, so the three in the crate do not all fit.
			dependencies.OwnedItemCount = [](const std::string& item) { return item == "Supply_AidKit" ? 2 : 0; };
			looting.Initialize(std::move(dependencies));
			looting.OnLocalPlayerInspectionFinished.AddCallable([this, index](Lootable&) { ++finished[index]; });
			managers[index] = &looting;
		}
		// Heroes come last, when both peers have their crate and an initialised manager.
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	}

	// Only moves the hero. Sensing follows in later frames, so each test runs some time before it
	// looks at the crate.
	void Place(size_t peer, float x)
	{
		room.PeerAt(peer).Activate();
		room.PeerAt(peer).AgentOf(room.PeerAt(peer).Controlled->ViewId())->Warp({x, 0.0f, 0.0f});
	}

	void RunSeconds(float seconds)
	{
		// Half a frame of slack absorbs the rounding of repeated addition: 0.2 s gives four
		// frames, as the sum of about 0.2 is no longer below 0.175.
		for (float passed = 0.0f; passed < seconds - Frame / 2; passed += Frame)
		{
			room.RunFrame(Frame);
		}
	}

	// The arrays below are indexed by peer, 0 for the hero that loots and 1 for the one that looks
	// on.
	WorldTestRoom room;
	CommandLog commands;
	Lootable* crates[2] = {};
	Zarnok::LootingManager* managers[2] = {};
	std::vector<Lootable::Ammo> pickedUp[2];
	int finished[2] = {};
};

TEST_F(LootingManagerTest, ASensedCrateIsInspectedInItsTimeAndItsLooseLootGoesToTheHeroOnce)
{
	Place(0, CrateX);
	RunSeconds(0.2f);
	ASSERT_EQ(managers[0]->SensedLootables(), (std::vector<Lootable*>{crates[0]}));
	EXPECT_TRUE(crates[0]->LocalSensed());
	EXPECT_EQ(crates[0]->LocalInspectionState(), State::InProgress);
	EXPECT_TRUE(managers[1]->SensedLootables().empty()) << "the other client's hero is far away";

	// Brings the total to 2.8 s of the needed 3. A progress above 0.8 means more than 2.4 s were
	// counted, which leaves up to 0.4 s for the crate to be sensed first.
	RunSeconds(2.6f);
	EXPECT_EQ(finished[0], 0) << "three seconds are not over";
	EXPECT_GT(crates[0]->LocalInspectionProgress(), 0.8f);
	// Waits for the callback and not for a fixed time, because the exact frame depends on when
	// sensing began.
	ASSERT_TRUE(room.Pump([this] { return finished[0] == 1; }, Frame, 10));
	EXPECT_EQ(crates[0]->LocalInspectionState(), State::Inspected);
	EXPECT_EQ(pickedUp[0], (std::vector<Lootable::Ammo>{{0, 30, 0}}));
	// The order counts as well: the item command goes out before the currency one.
	EXPECT_EQ(commands.Commands,
	          (std::vector<std::vector<uint8_t>>{
				  SharedLogicCommand::PackCommand(S::ItemsRoutingModule_TryAddItem{{std::string("Supply_AidKit"), 1}}),
				  SharedLogicCommand::PackCommand(S::CurrencyModule_AddCurrency{Zarnok::CurrencyType::Hard, 2})}))
		<< "two aid kits owned: one of three more fits";
	EXPECT_FALSE(crates[0]->HasLooseLoot());

	// The global state travels over the network and needs more frames. The onlooker's crate takes
	// over the global result and the loss of the loot, while its local state stays as it was.
	ASSERT_TRUE(room.Pump([this] { return crates[1]->GlobalInspectionState() == State::Inspected; }, Frame, 20));
	EXPECT_EQ(crates[0]->GlobalInspectionState(), State::Inspected) << "the finisher hears its own event too";
	EXPECT_FALSE(crates[1]->HasLooseLoot()) << "the other client learns the loose loot is gone";
	EXPECT_EQ(crates[1]->LocalInspectionState(), State::Uninspected);

	RunSeconds(1.0f);
	EXPECT_EQ(finished[0], 1) << "an inspected crate is not inspected again";
	EXPECT_EQ(commands.Commands.size(), 2u);
}

TEST_F(LootingManagerTest, LeavingResetsTheInspectionAndComingBackStartsAgain)
{
	Place(0, CrateX);
	RunSeconds(2.5f);
	EXPECT_GT(crates[0]->LocalInspectionTimer(), 2.0f);
	Place(0, 0.0f);
	RunSeconds(0.2f);
	EXPECT_TRUE(managers[0]->SensedLootables().empty());
	EXPECT_FALSE(crates[0]->LocalSensed());
	EXPECT_EQ(crates[0]->LocalInspectionState(), State::Uninspected);
	EXPECT_FLOAT_EQ(crates[0]->LocalInspectionTimer(), 0.0f);
	Place(0, CrateX);
	// Together with the first 2.5 s this would be 4.5 s, well over three, so a timer that had
	// merely paused would have finished by now.
	RunSeconds(2.0f);
	EXPECT_EQ(finished[0], 0) << "from zero again";
	ASSERT_TRUE(room.Pump([this] { return finished[0] == 1; }, Frame, 30));
}

TEST_F(LootingManagerTest, TheHerosDeathStopsEveryInspectionAndForgetsTheCrates)
{
	Place(0, CrateX);
	RunSeconds(1.0f);
	ASSERT_EQ(crates[0]->LocalInspectionState(), State::InProgress);
	room.PeerAt(0).Activate();
	room.PeerAt(0).Players->SuicideLocalHero();
	// Death is not immediate after the request, so frames are run until the unit reports it.
	ASSERT_TRUE(room.Pump([this] { return room.PeerAt(0).Controlled->Vitality()->IsDead(); }, Frame, 40));
	EXPECT_TRUE(managers[0]->SensedLootables().empty());
	EXPECT_FALSE(crates[0]->LocalSensed());
	EXPECT_EQ(crates[0]->LocalInspectionState(), State::Uninspected);
	// Longer than a whole three-second inspection, with the crate still where the hero died, so
	// one that had gone on or begun anew would have finished.
	RunSeconds(4.0f);
	EXPECT_EQ(finished[0], 0) << "nothing is inspected for a dead hero";
	EXPECT_TRUE(commands.Commands.empty());
	// No finish was announced, so the other peer's crate keeps its loot.
	EXPECT_TRUE(crates[1]->HasLooseLoot());
}

} // namespace
