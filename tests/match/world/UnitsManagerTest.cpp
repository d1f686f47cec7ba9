/*
 * Checks how units are spawned, listed and removed on two peers that share a room. Despawn events
 * travel over the channel and count only when the peer in charge of the units sends them, while
 * Spawn is called directly on a peer that has been made active. Units are followed through two
 * lists: the units manager has a unit from Spawn on, the entities manager only once a frame has
 * started it. The tests also cover refused spawns and the order of removal.
 */
#include "match/world/UnitsManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using platform::math::Quaternion;
using platform::math::Vector3;
using Zarnok::Unit;

class UnitsManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Three model names give the spawn test something to choose between; they are set before
		// the peers join.
		room.UnitDefinition("Unit_Zombie").Visuals = "zombie,bandit,mutant";
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	}

	// Keeps the order of the list, which the removal test depends on.
	static std::vector<int32_t> ViewIds(const std::vector<Unit*>& units)
	{
		std::vector<int32_t> ids;
		for (const Unit* unit : units)
		{
			ids.push_back(unit->ViewId());
		}
		return ids;
	}

	WorldTest::WorldTestRoom room;
};

TEST_F(UnitsManagerTest, DespawnEventsAreTakenOnlyFromTheUnitsController)
{
	WorldTest::Peer& first = room.PeerAt(0);
	WorldTest::Peer& second = room.PeerAt(1);
	const int32_t firstHero = first.Controlled->ViewId();
	std::vector<int32_t> despawned;
	second.Units->onUnitDespawned.AddCallable([&despawned](Unit& unit) { despawned.push_back(unit.ViewId()); });

	// The second peer asks for the removal of a hero it does not control.
	second.Manager.Channel().SendToAll(ZarnokProtocol::PlayerDespawnEvent{firstHero});
	// A refused event leaves nothing to wait for, so a fixed ten frames give it time to arrive and
	// be ignored.
	room.Pump([] { return false; }, 0.02f, 10);
	EXPECT_NE(first.Units->TryGetUnit(firstHero), nullptr) << "another client may not despawn it";
	EXPECT_NE(second.Units->TryGetUnit(firstHero), nullptr);

	first.Manager.Channel().SendToAll(ZarnokProtocol::PlayerDespawnEvent{firstHero});
	// An id that no unit has: it must be passed over without an error or a despawn callback.
	first.Manager.Channel().SendToAll(ZarnokProtocol::PlayerDespawnEvent{4321});
	ASSERT_TRUE(room.Pump([&] { return second.Units->TryGetUnit(firstHero) == nullptr; }));
	// Further frames let the unknown id arrive too and the destroyed unit leave the entity list
	// before the checks.
	room.Pump([] { return false; }, 0.02f, 5);
	EXPECT_EQ(first.Units->TryGetUnit(firstHero), nullptr);
	EXPECT_EQ(despawned, (std::vector<int32_t>{firstHero}));
	EXPECT_EQ(first.Entities->TryGetEntity(firstHero), nullptr) << "a destroyed unit leaves the entity list";
	EXPECT_EQ(ViewIds(second.Units->Units()), (std::vector<int32_t>{second.Controlled->ViewId()}));
}

TEST_F(UnitsManagerTest, EveryClientBuildsTheSameUnitsWithTheSameModels)
{
	std::vector<std::string> models[2];
	for (size_t index = 0; index < 2; ++index)
	{
		WorldTest::Peer& peer = room.PeerAt(index);
		// Makes this peer the current one before units are created on it.
		peer.Activate();
		// Both peers spawn the same twelve ids in the same order, so the two name lists can be
		// compared entry by entry.
		for (int32_t viewId = 101; viewId <= 112; ++viewId)
		{
			Unit& unit = peer.Units->Spawn(viewId, "Unit_Zombie", Vector3(1.0f, 0.0f, 2.0f), Quaternion::Identity());
			ASSERT_NE(unit.Visuals, nullptr);
			EXPECT_NE(unit.Visuals->GetComponentInChildren<platform::render::MeshRenderer>(), nullptr);
			models[index].push_back(unit.Visuals->Name());
		}
	}
	EXPECT_EQ(models[0], models[1]);
	EXPECT_GT(std::count(models[0].begin(), models[0].end(), models[0].front()), 0);
	// Fewer than twelve copies of the first name means that at least one other variant was chosen.
	EXPECT_LT(std::count(models[0].begin(), models[0].end(), models[0].front()), 12) << "the variants are mixed";

	// Spawned but not started: listed by the units manager only.
	WorldTest::Peer& peer = room.PeerAt(1);
	Unit* unit = peer.Units->TryGetUnit(112);
	ASSERT_NE(unit, nullptr);
	EXPECT_EQ(peer.Entities->TryGetEntity(112), nullptr);
	room.RunFrame(0.02f);
	EXPECT_EQ(peer.Entities->TryGetEntity(112), unit);
	EXPECT_EQ(unit->factionTag, Zarnok::Unit::FactionTags::NONE);
	EXPECT_EQ(unit->aiTargetTypeId, 1) << "the Enemy row";
	// Changing the type looks the target row up again, so the id moves from 1 to 2 on a unit that
	// is already running.
	unit->SetUnitType(Zarnok::Unit::UnitAssignmentType::BotPlayer, room.Definitions());
	EXPECT_EQ(unit->aiTargetTypeId, 2) << "bots take the \"bot\" row";
}

TEST_F(UnitsManagerTest, BadSpawnsAreRefusedAndDeinitialisingDespawnsLastFirst)
{
	WorldTest::Peer& peer = room.PeerAt(0);
	peer.Activate();
	// An unknown definition is out_of_range; an id already in use and the id 0 are
	// invalid_argument.
	EXPECT_THROW(peer.Units->Spawn(300, "Unit_Unknown", Vector3::Zero(), Quaternion::Identity()), std::out_of_range);
	EXPECT_THROW(peer.Units->Spawn(peer.Controlled->ViewId(), "Unit_Player", Vector3::Zero(), Quaternion::Identity()),
	             std::invalid_argument);
	EXPECT_THROW(peer.Units->Spawn(0, "Unit_Player", Vector3::Zero(), Quaternion::Identity()), std::invalid_argument);
	// The refused spawns left nothing behind: the list still holds just the two heroes.
	EXPECT_EQ(peer.Units->Units().size(), 2u);

	// A third unit makes the reversed order distinguishable from a mere swap of the heroes.
	peer.Units->Spawn(301, "Unit_Mutant", Vector3::Zero(), Quaternion::Identity());
	const std::vector<int32_t> spawned = ViewIds(peer.Units->Units());
	std::vector<int32_t> despawned;
	peer.Units->onUnitDespawned.AddCallable([&despawned](Unit& unit) { despawned.push_back(unit.ViewId()); });
	peer.Units->DeInitialize();
	// The second call finds no units; had it reported any again, the id list below would be too
	// long.
	peer.Units->DeInitialize();
	EXPECT_EQ(despawned, std::vector<int32_t>(spawned.rbegin(), spawned.rend()));
	EXPECT_TRUE(peer.Units->Units().empty());
}

} // namespace
