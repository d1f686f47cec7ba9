/*
 * Follows a bot's looting from the list of found stashes to the items in its backpack, as two
 * peers see it. SetUp builds the same items, storages and stashes on both peers, sends the
 * master's storages, starts the heroes and only then hangs a tree on the master's hero. Tests name
 * the stashes with Found and usually advance with Think, which runs one frame and one tick; one
 * test leaves the ticking to an AIManager. The tree's exploration data carries the state between
 * ticks: stashes move from the uninspected list through the current target to the inspected list.
 */
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/ExploreTasks.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitConditions.h"
#include "match/world/LootContainersManager.h"
#include "match/world/LootSensor.h"
#include "match/world/LootingManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tests/match/ai/behaviour/FlatFloorRoom.h"
#include "tests/match/world/WorldTestRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;
using platform::math::Vector3;
using State = Lootable::InspectionState;
using Slots = std::vector<int32_t>;

// Seconds in one frame. The time limits and tolerances in the tests are multiples of it.
constexpr float Frame = 0.05f;
constexpr int StashCount = 3;
/// The stashes' storages and their slots: two knives, a pistol, nothing.
const std::array<Slots, StashCount> StashSlots{Slots{8, 9, -1, -1}, Slots{10, -1, -1, -1}, Slots{-1, -1, -1, -1}};
const std::array<Vector3, StashCount> StashPositions{Vector3(10, 0, 0), Vector3(10, 0, 3), Vector3(10, 0, -3)};

/// Two peers on the flat floor whose heroes carry a bag (six slots), with the same three stashes (storages 1 to 3)
/// 10 m ahead. The first peer is the master, and its hero is the bot: a tree of one Loot task, looting through the
/// master's looting manager. The hero's own loot sensor is off, so only the tree inspects.
class LootTaskTest : public testing::Test
{
protected:
	void SetUp() override
	{
		mesh = AiTest::ActivateFlatFloor();
		ASSERT_NE(mesh, nullptr);
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		for (size_t index = 0; index < 2; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			peer.Activate();
			WorldTest::GiveHeroesEquipment(peer, "Backpack_Bag", 1.0f);
			for (int copy = 0; copy < 3; ++copy)
			{
				// These items get the indexes 8, 9 and 10, which StashSlots refers to. Adding or
				// removing an item earlier in the setup shifts them.
				peer.Storage->items.push_back({copy < 2 ? "Melee_Knife" : "Weapon_Pistol_Glock_Loot_1",
				                               static_cast<uint8_t>(copy < 2 ? 7 : 1), 1.0f, {}, {}, 0, 0});
			}
			platform::core::SceneObject& world = platform::core::SceneObject::Create("Loot");
			world.AddComponent<PlayerStorages>().Initialize(*peer.Players, *peer.Storage, room.Definitions(),
			                                                peer.Manager.Channel());
			auto& containers = world.AddComponent<LootContainersManager>();
			containers.Initialize(*peer.Storage, room.Definitions());
			for (int stash = 0; stash < StashCount; ++stash)
			{
				StorageTable& storages = peer.Storage->Storages();
				// Both peers allocate in the same order, so a stash gets the same storage id on
				// each of them without any exchange.
				const int32_t id = storages.AllocateClientId();
				storages.Create(id, StashSlots[static_cast<size_t>(stash)], -1);
				containers.CreateLootable(id, {}, 0, 0, nullptr, StashPositions[static_cast<size_t>(stash)],
				                          platform::math::Quaternion::Identity());
			}
			// Kept separately for each peer: the same stash is a different object in each world.
			stashes[index] = containers.Lootables();
			lootables[index] = &containers;
			// Only the master gets a looting manager here, so peer 1 can learn of the looting only
			// through the room.
			if (index == 0)
			{
				StartLooting(peer, containers);
			}
		}
		// Sent once the tables of both peers are filled, and before the heroes start.
		ASSERT_TRUE(room.PeerAt(0).Storage->SendStoragesStateToServer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		RegisterAiTaskTypes();
		room.PeerAt(0).Activate();
		// The looting manager was given this sensor, so it is switched off rather than left out.
		sensor->Object().SetActive(false);
		// The controlled unit is there only after StartWithHeroes, so the tree cannot be made any
		// earlier.
		Unit& bot = *room.PeerAt(0).Controlled;
		tree = &platform::core::SceneObject::Create("Tree", &bot.Object()).AddComponent<UnitAiBehaviour>();
		tree->Setup(bot, *room.PeerAt(0).Units);
		tree->SetMode(platform::bt::UpdateMode::Manual);
		tree->SetRoot(std::make_unique<Loot>());
		tree->SetLooting(looting, room.PeerAt(0).Storage);
	}
	void TearDown() override { platform::nav::NavMesh::SetActive(nullptr); }

	void StartLooting(WorldTest::Peer& peer, LootContainersManager& containers)
	{
		sensor = &platform::core::SceneObject::Create("Sensor").AddComponent<LootSensor>();
		LootingManager::Dependencies dependencies;
		dependencies.Channel = &peer.Manager.Channel();
		dependencies.Players = peer.Players;
		dependencies.Units = peer.Units;
		dependencies.Vitality = peer.Vitality;
		dependencies.Containers = &containers;
		dependencies.Sensor = sensor;
		// The stashes hold no loose loot.
		dependencies.PickUpAmmo = [](const Lootable::Ammo&, Unit&) {};
		dependencies.OwnedItemCount = [](const std::string&) { return 0; };
		looting = &platform::core::SceneObject::Create("Looting").AddComponent<LootingManager>();
		looting->Initialize(std::move(dependencies));
	}

	/// One frame on both peers, then one tick of the bot's tree as the AI manager ticks it.
	TaskStatus Think()
	{
		// The frame runs both peers, so the master has to be made active again before its tree is
		// ticked and its clock is read.
		room.RunFrame(Frame);
		room.PeerAt(0).Activate();
		const TaskStatus status = tree->Tick(platform::core::Time::DeltaTime());
		// Written after the tick, so during a tick the field still holds the time of the one
		// before.
		tree->lastBtUpdateTime = platform::core::Time::TimeSinceLevelLoad();
		return status;
	}
	// A failed ASSERT leaves only this helper, not the test that called it.
	void PlaceBot(Vector3 at) { ASSERT_TRUE(room.PlaceHero(0, at, Frame, 40)); }
	void Found(std::initializer_list<int> found)
	{
		for (const int stash : found)
		{
			// The entries point at the master's stashes, since the bot's tree runs on that peer.
			tree->exploration.uninspectedStashes.emplace_back(*stashes[0][static_cast<size_t>(stash)]);
		}
	}
	/// The bot's backpack slots as peer sees them.
	Slots BackpackOf(size_t peer)
	{
		// The bot belongs to player 1 and must already exist on the peer asked, because the result
		// is used without a null check.
		const Unit* bot = room.PeerAt(peer).Players->TryGetUnit(1);
		return WorldTest::SlotsOf(*bot->Object().GetComponent<UnitStorages>()->Backpack);
	}

	// Declared before the room, so it is destroyed after it. TearDown has by then already taken it
	// out of use as the active mesh.
	std::unique_ptr<platform::nav::NavMesh> mesh;
	WorldTest::WorldTestRoom room;
	std::array<std::vector<Lootable*>, 2> stashes;
	std::array<LootContainersManager*, 2> lootables{};
	LootSensor* sensor = nullptr;
	LootingManager* looting = nullptr;
	UnitAiBehaviour* tree = nullptr;
};

TEST_F(LootTaskTest, WithoutStashesItSucceedsAndWithoutLootingOnThePeerItFails)
{
	EXPECT_EQ(Think(), TaskStatus::Success);
	// With an empty list the task succeeds. Only when there is a stash to visit does the absence
	// of a looting manager make it fail, and then it must not start walking.
	Found({0});
	tree->SetLooting(nullptr, nullptr);
	EXPECT_EQ(Think(), TaskStatus::Failure);
	EXPECT_FALSE(tree->movementData.TargetPoint.has_value());
}

/// The abandon chance and the stashes the bot inspects, in order, of the three found around one node.
struct AbandonCase
{
	float chance;
	std::vector<int> inspected;
};

class LootTaskAbandonTest : public LootTaskTest, public testing::WithParamInterface<AbandonCase>
{
};

TEST_P(LootTaskAbandonTest, TheBotWalksToEachStashInspectsItInItsTimeAndTakesItsItems)
{
	const AbandonCase& given = GetParam();
	tree->exploration.abandonRemainingLootChance = given.chance;
	Found({0, 1, 2});
	for (size_t visit = 0; visit < given.inspected.size(); ++visit)
	{
		Lootable& stash = *stashes[0][static_cast<size_t>(given.inspected[visit])];
		const Vector3 where = stash.GetTransform().Position();
		// The first tick of a visit only picks the stash and sets the goal; the inspection timer
		// does not start until the bot has arrived.
		EXPECT_EQ(Think(), TaskStatus::Running) << "walking";
		EXPECT_EQ(tree->exploration.targetStash.Get(), &stash);
		EXPECT_EQ(tree->movementData.TargetPoint, where);
		EXPECT_EQ(tree->movementData.StopDistance, 0.1f);
		EXPECT_EQ(tree->movementData.Gaz, 1.0f);
		EXPECT_EQ(tree->exploration.inspectionTimer, 0.0f);
		const float walked = platform::core::Time::TimeSinceLevelLoad();

		// Moves the bot next to the stash instead of letting it walk. Half a metre is near enough
		// to inspect, although the walk itself aims for 0.1 m.
		PlaceBot(where + Vector3(0.5f, 0, 0));
		int inspectingTicks = 0;
		TaskStatus status = TaskStatus::Running;
		// At most 200 ticks of 0.05 s, or 10 s, so an inspection that does not end fails the test
		// instead of hanging it.
		while (stash.LocalInspectionState() != State::Inspected && inspectingTicks < 200)
		{
			status = Think();
			++inspectingTicks;
			// Checked again because the tick just made may have finished the inspection, and the
			// tree may then already be walking to the next stash.
			if (stash.LocalInspectionState() != State::Inspected)
			{
				EXPECT_EQ(status, TaskStatus::Running) << "inspecting";
				EXPECT_FALSE(tree->movementData.TargetPoint.has_value());
				EXPECT_EQ(tree->movementData.Gaz, 0.0f);
			}
		}
		ASSERT_EQ(stash.LocalInspectionState(), State::Inspected);
		EXPECT_GT(inspectingTicks, 1);
		// Counted from the last walking tick; the tick after the timer reaches the time finishes.
		const float inspected = platform::core::Time::TimeSinceLevelLoad() - walked;
		// The lower bound allows only for rounding. The upper one grants three frames, or 0.15 s,
		// for the ticks around the start and end.
		EXPECT_GE(inspected, static_cast<float>(stash.inspectionTime) - 0.001f);
		EXPECT_LE(inspected, static_cast<float>(stash.inspectionTime) + 3 * Frame);
		EXPECT_EQ(tree->exploration.targetStash.Get(), nullptr);
		// The task keeps running between stashes and succeeds only with the last one, whether the
		// others were visited or given up.
		const bool last = visit + 1 == given.inspected.size();
		EXPECT_EQ(status, last ? TaskStatus::Success : TaskStatus::Running);
	}
	EXPECT_TRUE(tree->exploration.uninspectedStashes.empty());
	// Abandoned stashes are put on the inspected list too: at a chance of 1 one is inspected and
	// two are given up, which still makes three.
	EXPECT_EQ(tree->exploration.inspectedStashes.size(), 3u) << "inspected or abandoned";
	for (int stash = 0; stash < StashCount; ++stash)
	{
		const bool visited = std::find(given.inspected.begin(), given.inspected.end(), stash) != given.inspected.end();
		EXPECT_EQ(stashes[0][static_cast<size_t>(stash)]->LocalInspectionState() == State::Inspected, visited) << stash;
	}

	// The first stash gives the knives 8 and 9, the second the pistol 10 and the third nothing.
	// The bag has six slots, and -1 marks an empty one.
	const Slots expected = given.inspected.size() == 1 ? Slots{8, 9, -1, -1, -1, -1} : Slots{8, 9, 10, -1, -1, -1};
	ASSERT_TRUE(room.Pump([&] { return BackpackOf(0) == expected && BackpackOf(1) == expected; }, Frame, 40))
		<< "the authority moved the items into the bot's backpack on both peers";
	// Read from peer 1's stash, so the removal has reached the other client as well.
	EXPECT_FALSE(stashes[1][0]->Storage()->HasAnyOccupiedSlot()) << "and out of the stash";
	EXPECT_EQ(stashes[0][0]->GlobalInspectionState(), State::Inspected) << "every peer is told of the inspection";
}

INSTANTIATE_TEST_SUITE_P(Chances, LootTaskAbandonTest,
                         testing::Values(AbandonCase{1.0f, {0}}, AbandonCase{0.0f, {0, 1, 2}}),
                         [](const testing::TestParamInfo<AbandonCase>& info)
                         { return info.param.chance > 0.5f ? "AbandonTheRest" : "VisitEvery"; });

TEST_F(LootTaskTest, AStashGoneFromTheWorldIsDropped)
{
	// The stash about to be removed comes first, so the task has to skip it before it can choose
	// the other one.
	Found({1, 0});
	room.PeerAt(0).Activate();
	lootables[0]->RemoveLootable(*stashes[0][1]);
	EXPECT_EQ(Think(), TaskStatus::Running);
	EXPECT_EQ(tree->exploration.targetStash.Get(), stashes[0][0]) << "the next stash";
	// The stash being walked to stays on the list until it is dealt with; only the removed one has
	// gone.
	EXPECT_EQ(tree->exploration.uninspectedStashes.size(), 1u);
}

TEST_F(LootTaskTest, TheAiManagerDrivesTheBotToTheStashAndItsItemsEndInTheBotsBackpackOnBothPeers)
{
	Found({0});
	Unit& bot = *room.PeerAt(0).Controlled;
	BotController& brain = bot.Object().AddComponent<BotController>();
	brain.SetBehaviour(*tree);
	AIManager& ai = platform::core::SceneObject::Create("AI").AddComponent<AIManager>();
	ai.Initialize([this] { return room.PeerAt(0).Client.IsMasterClient(); });
	ai.AddBot(bot, brain);
	const Slots expected{8, 9, -1, -1, -1, -1};
	// Up to 600 frames of 0.05 s, or 30 s, for the 10 m walk, the inspection and the transfer to
	// both peers.
	ASSERT_TRUE(room.Pump([&] { return BackpackOf(0) == expected && BackpackOf(1) == expected; }, Frame, 600));
	EXPECT_LE(Vector3::Distance(bot.position, StashPositions[0]), 1.0f) << "it walked there";
	EXPECT_EQ(stashes[0][0]->LocalInspectionState(), State::Inspected);
	EXPECT_TRUE(tree->exploration.uninspectedStashes.empty());
}

TEST_F(LootTaskTest, TheBackpackIsFullOnceNoSlotIsEmpty)
{
	Unit& bot = *room.PeerAt(0).Controlled;
	// Replaces the Loot task, so Think now asks only this condition.
	tree->SetRoot(std::make_unique<IsBackPackFull>());
	EXPECT_EQ(Think(), TaskStatus::Failure) << "an empty backpack";
	const StorageController& backpack = *bot.Object().GetComponent<UnitStorages>()->Backpack;
	// The slots are written straight into the master's table. The tree reads that peer, so nothing
	// has to be sent first.
	Storage& storage = *room.PeerAt(0).Storage->Storages().Find(backpack.StorageId());
	// Index 0 is a real item, so it occupies a slot; an empty one holds -1. The last slot is left
	// out here and filled below.
	std::fill(storage.itemIndexes.begin(), storage.itemIndexes.end() - 1, 0);
	EXPECT_EQ(Think(), TaskStatus::Failure) << "one slot left";
	storage.itemIndexes.back() = 0;
	EXPECT_EQ(Think(), TaskStatus::Success);
}

} // namespace
} // namespace Zarnok
