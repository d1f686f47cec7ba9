/*
 * Runs unit and monster controllers in a room of two peers to check how input reaches a unit's
 * movement and how a mob's attention mode spreads over the network. Each test makes the acting
 * peer current with Activate before it adds components or sends calls, then pumps room frames
 * until the effect shows up. The attention test follows one remote call through both peers, where
 * each receiver decides by itself whether to take it or drop it with a warning.
 */
#include "match/world/MonsterController.h"
#include "match/world/UnitController.h"

#include "WorldTestRoom.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitsManager.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using platform::math::Quaternion;
using platform::math::Vector3;
using Zarnok::MobAttentionMode;
using Zarnok::MonsterController;
using Zarnok::Unit;

// Both peers join before the heroes are started, so each test begins with a running match. A
// failed assertion in SetUp keeps the test body from running.
class UnitControllerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	}

	/// The mob of scene view 104 on both peers, each with its controller.
	std::array<MonsterController*, 2> SpawnMob()
	{
		// Indexed like the room's peers: entry 0 belongs to PeerAt(0) and entry 1 to PeerAt(1).
		std::array<MonsterController*, 2> controllers{};
		for (size_t index = 0; index < 2; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			peer.Activate();
			Unit& mob = peer.Units->Spawn(MobView, "Unit_Zombie", Vector3(3.0f, 0.0f, 0.0f), Quaternion::Identity());
			controllers[index] = &mob.Object().AddComponent<MonsterController>();
			controllers[index]->Initialize(peer.Client);
		}
		room.RunFrame(0.02f);
		return controllers;
	}

	// Both peers spawn the mob under this same view id, which is what lets a call sent on one
	// peer's mob find its counterpart on the other.
	static constexpr int32_t MobView = 104;
	WorldTest::WorldTestRoom room;
};

TEST_F(UnitControllerTest, TheControllerSteersItsUnitThroughTheMovementInput)
{
	WorldTest::Peer& peer = room.PeerAt(0);
	peer.Activate();
	auto& controller = peer.Controlled->Object().AddComponent<Zarnok::UnitController>();
	ASSERT_EQ(controller.GetUnit(), peer.Controlled);
	ASSERT_EQ(controller.MovementController(), peer.Controlled->GetComponent<Zarnok::UnitMovementController>());

	const Vector3 start = peer.Controlled->GetTransform().Position();
	// Both values are deliberately too large: the direction of length 3 must come back as length
	// 1, and the gaz of 1.7 as 1.
	controller.SetMovementInput({Vector3(0.0f, 0.0f, 3.0f), Vector3(0.0f, 0.0f, 1.0f), 1.7f, false});
	// The condition is never met, so the pump uses up its 25 frames of 0.02 s, giving the hero
	// half a second to walk.
	room.Pump([] { return false; }, 0.02f, 25);
	const Zarnok::UnitMovementInput held = controller.MovementInput();
	EXPECT_FLOAT_EQ(held.moveDirection.Magnitude(), 1.0f) << "the movement update keeps the direction at length 1";
	EXPECT_FLOAT_EQ(held.gaz, 1.0f);
	const Vector3 moved = peer.Controlled->GetTransform().Position() - start;
	EXPECT_GT(moved.z, 0.5f) << "the owned hero walked forward";
	EXPECT_NEAR(moved.x, 0.0f, 1e-4f);

	// A controller on an object without a unit must tolerate being steered: the gaz of 1 set below
	// is discarded and reads back as 0.
	auto& bare = platform::core::SceneObject::Create("NoUnit").AddComponent<Zarnok::UnitController>();
	EXPECT_EQ(bare.GetUnit(), nullptr);
	bare.SetMovementInput({Vector3(1.0f, 0.0f, 0.0f), Vector3::Zero(), 1.0f, false});
	EXPECT_EQ(bare.MovementInput().gaz, 0.0f) << "no movement controller: nothing held";
}

TEST_F(UnitControllerTest, TheMobsAttentionModeReachesEveryClientOnlyFromItsController)
{
	const std::array<MonsterController*, 2> mobs = SpawnMob();
	ASSERT_EQ(mobs[0]->GetUnit()->NetworkView().ControllerActor(), room.PeerAt(0).Client.LocalActorNumber())
		<< "the master controls scene views";

	room.PeerAt(0).Activate();
	// Relies on a new mob starting in Idle; the false result means no call went out.
	EXPECT_FALSE(mobs[0]->SetAttentionMode(MobAttentionMode::Idle)) << "the current mode sends nothing";
	EXPECT_TRUE(mobs[0]->SetAttentionMode(MobAttentionMode::Curious));
	ASSERT_TRUE(room.Pump([&] { return mobs[1]->AttentionMode() == MobAttentionMode::Curious; }));
	EXPECT_EQ(mobs[0]->AttentionMode(), MobAttentionMode::Curious) << "the sender runs the call too";

	// Another client may ask, but nobody takes it from a client that does not run the mob.
	platform::core::LogCapture log;
	room.PeerAt(1).Activate();
	// True only says that the call was sent. Both peers then drop it, so the pump waits for two
	// warnings before the modes are compared.
	EXPECT_TRUE(mobs[1]->SetAttentionMode(MobAttentionMode::Agressive));
	room.Pump([&] { return log.Count(platform::core::LogLevel::Warning) >= 2; });
	EXPECT_EQ(mobs[0]->AttentionMode(), MobAttentionMode::Curious);
	EXPECT_EQ(mobs[1]->AttentionMode(), MobAttentionMode::Curious);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "dropped SetAttentionModeRPC from actor 2"));

	// A mode out of range from the controller itself is dropped too.
	room.PeerAt(0).Activate();
	const std::array<platform::room::RpcArgument, 1> bad{int32_t{7}};
	// Sends the raw call, going round SetAttentionMode, to get the number 7 onto the wire. It
	// comes from the mob's own controller, so the sender is acceptable and only the range of the
	// mode can get it dropped.
	ASSERT_TRUE(room.PeerAt(0).Client.Rpc(mobs[0]->GetUnit()->NetworkView(), MonsterController::SetAttentionModeRpcName,
	                                      platform::room::TargetGroup::All, 0, bad));
	ASSERT_TRUE(room.Pump([&] { return log.Contains(platform::core::LogLevel::Warning, "with mode 7"); }));
	EXPECT_EQ(mobs[1]->AttentionMode(), MobAttentionMode::Curious);
	// A valid change must still get through after the dropped ones.
	EXPECT_TRUE(mobs[0]->SetAttentionMode(MobAttentionMode::Agressive));
	ASSERT_TRUE(room.Pump([&] { return mobs[1]->AttentionMode() == MobAttentionMode::Agressive; }));
}

} // namespace
