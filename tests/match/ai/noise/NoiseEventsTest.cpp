/*
 * Checks how noises travel between clients. Two peers each get a noise manager wired to their own
 * units and match channel, plus a trap with the same id, and each manager's noise event is
 * recorded in a list of its own. A test sets off a trap or sends a raw record, lets the room run
 * so that messages arrive, and compares what the two clients heard. The sender hears its own trap
 * immediately, while the other client rebuilds the noise from the record and its own map.
 */
#include "match/ai/noise/NoiseManager.h"

#include "match/ai/noise/NoiseSettings.h"
#include "match/ai/noise/NoiseTrigger.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitsManager.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "tests/match/world/WorldTestRoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Zarnok;
using platform::core::SceneObject;
using WorldTest::WorldTestRoom;
using ZarnokProtocol::FactionTags;

constexpr float Frame = 0.05f;

/// Two peers, each with its noise manager and the same trap of the map; the first peer is the master client.
class NoiseEventsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The two ranges differ, so a replayed noise shows by its range which entry it was built
		// from. Both peers read this one container.
		NoiseSettings glass;
		glass.type = NoiseType::Glass;
		glass.range = 15.0f;
		NoiseSettings scream;
		scream.type = NoiseType::MonsterScream;
		scream.range = 25.0f;
		settings.settingsList = {glass, scream};
		settings.Initialize();
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		for (std::size_t index = 0; index < 2; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			peer.Activate();
			NoiseManager& manager = SceneObject::Create("Noise").AddComponent<NoiseManager>();
			NoiseManager::Dependencies services;
			services.Settings = &settings;
			services.LocalUnits = peer.Players;
			services.Units = peer.Units;
			services.Channel = &peer.Manager.Channel();
			// The room client is what lets a manager tell whether a scream comes from the master
			// client.
			services.Room = &peer.Client;
			manager.Initialize(std::move(services));
			SceneObject& trap = SceneObject::Create("Trash", &manager.Object());
			trap.GetTransform().SetPosition({1, 0, 1});
			NoiseTrigger& trigger = trap.AddComponent<NoiseTrigger>();
			// The id is the only thing the trap record says about the trap, so it must match on
			// both peers.
			trigger.id = 0;
			trigger.SetManager(manager);
			manager.SetNoiseTriggers({&trigger});
			managers.push_back(&manager);
			triggers.push_back(&trigger);
			heard.emplace_back();
			// The index is captured by value and the list is looked up at each call, so the lists
			// may move when the outer vector grows. The returned handler is stored for as long as
			// the fixture lives.
			handlers.push_back(manager.OnNoise.AddCallable([this, index](const NoiseSourceData& noise)
			                                               { heard[index].push_back(noise); }));
		}
	}

	/// The first peer's hero runs into its trap at speed.
	void RunIntoTrap(float speed)
	{
		// The trigger callback is called directly, so no physics step is needed and the owner's
		// reaction is complete when this returns.
		WorldTest::Peer& first = room.PeerAt(0);
		first.Activate();
		first.Controlled->MovementController()->SetCurrentSpeed(speed);
		triggers[0]->OnTriggerEnter(*first.Controlled->HitBox());
	}

	// Half a second of room time, for records to be sent, received and replayed on the other peer.
	void Settle()
	{
		for (int frame = 0; frame < 10; ++frame)
		{
			room.RunFrame(Frame);
		}
	}

	NoiseSettingsContainer settings;
	WorldTestRoom room;
	std::vector<NoiseManager*> managers;
	std::vector<NoiseTrigger*> triggers;
	std::vector<std::vector<NoiseSourceData>> heard;
	std::vector<Event<const NoiseSourceData&>::Handler> handlers;
};

TEST_F(NoiseEventsTest, ATrapRunOverIsHeardOnceOnEveryClientAndWalkingSlowlySetsNothingOff)
{
	// The trap has a speed threshold somewhere between the 0.5 used here and the 3.0 used below.
	RunIntoTrap(0.5f);
	Settle();
	EXPECT_TRUE(heard[0].empty()) << "below the trap speed";
	EXPECT_TRUE(heard[1].empty());

	RunIntoTrap(3.0f);
	ASSERT_EQ(heard[0].size(), 1u) << "the owner's client hears it at once";
	EXPECT_EQ(heard[0][0].type, NoiseType::Glass);
	EXPECT_EQ(heard[0][0].unit, room.PeerAt(0).Controlled);
	EXPECT_EQ(managers[0]->Waves().size(), 1u) << "the local player's own trap draws a wave";
	// Settling again also covers an echo: the record must not come back to its sender and be heard
	// a second time.
	Settle();
	EXPECT_EQ(heard[0].size(), 1u) << "and only once";
	ASSERT_EQ(heard[1].size(), 1u) << "the other client replays it";
	EXPECT_EQ(heard[1][0].type, NoiseType::Glass);
	// The record carries the trap id and the faction but no unit, so the replay has none. Range
	// and position come from the receiver's own settings and its own trap.
	EXPECT_EQ(heard[1][0].unit, nullptr);
	EXPECT_EQ(heard[1][0].sourceFaction, room.PeerAt(0).Controlled->factionTag);
	EXPECT_FLOAT_EQ(heard[1][0].range, 15.0f);
	EXPECT_FLOAT_EQ(heard[1][0].position.x, 1.0f) << "at the trap";
	EXPECT_TRUE(managers[1]->Waves().empty()) << "not this player's unit";

	// Another client's hero on the first peer's trap: that client is not its owner.
	room.PeerAt(0).Activate();
	Unit* remote = room.PeerAt(0).Units->TryGetUnit(room.PeerAt(1).Controlled->ViewId());
	ASSERT_NE(remote, nullptr);
	// The same speed set off the trap for the local hero, so it cannot be the reason for the
	// silence here. What differs is the ownership of the unit.
	remote->MovementController()->SetCurrentSpeed(3.0f);
	triggers[0]->OnTriggerEnter(*remote->HitBox());
	EXPECT_EQ(heard[0].size(), 1u) << "only the unit's owner sets a trap off";
}

TEST_F(NoiseEventsTest, TrapEventsOfUnknownTrapsAndScreamsFromOthersThanTheMasterAreRefused)
{
	platform::core::LogCapture log;
	room.PeerAt(0).Activate();
	// Each map has one trap, with id 0, so 7 lies past the end and -1 before the start. Both must
	// be refused with a warning and without a noise.
	room.PeerAt(0).Manager.Channel().SendToOthers(ZarnokProtocol::NoiseTriggerEvent{7, FactionTags::Stalkers});
	room.PeerAt(0).Manager.Channel().SendToOthers(ZarnokProtocol::NoiseTriggerEvent{-1, FactionTags::Stalkers});
	Settle();
	EXPECT_TRUE(heard[1].empty());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "unknown trap 7"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "unknown trap -1"));

	const int32_t first = room.PeerAt(0).Controlled->ViewId();
	const int32_t second = room.PeerAt(1).Controlled->ViewId();
	room.PeerAt(1).Activate();
	// The first id is the screamer and the second its target. Both units exist, so the sender's
	// role is the one reason to refuse the scream.
	room.PeerAt(1).Manager.Channel().SendToOthers(ZarnokProtocol::MonsterScreamEvent{second, first});
	Settle();
	EXPECT_TRUE(heard[0].empty()) << "a scream from a client that does not run the AI";

	room.PeerAt(0).Activate();
	room.PeerAt(0).Manager.Channel().SendToOthers(ZarnokProtocol::MonsterScreamEvent{first, second});
	// No unit has the id 999. It is sent together with a good scream, so the count of one below
	// covers both acceptance and refusal.
	room.PeerAt(0).Manager.Channel().SendToOthers(ZarnokProtocol::MonsterScreamEvent{999, second});
	Settle();
	ASSERT_EQ(heard[1].size(), 1u) << "the master's scream; an unknown screamer is ignored";
	EXPECT_EQ(heard[1][0].type, NoiseType::MonsterScream);
	EXPECT_EQ(heard[1][0].unit, room.PeerAt(1).Controlled) << "its target on the receiving client";
}

} // namespace
