#include "match/world/UnitMovementSyncController.h"

#include "WorldTestRoom.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitSyncCodec.h"
#include "match/world/UnitsManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using platform::math::Vector3;
using Zarnok::Unit;

float GroundDistance(Vector3 a, Vector3 b)
{
	return Vector3(a.x - b.x, 0.0f, a.z - b.z).Magnitude();
}

/// Two peers; peer 0's hero as its owner moves it and as peer 1 shows it.
class UnitMovementSyncTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		owner = room.PeerAt(0).Controlled;
		const int32_t viewId = owner->ViewId();
		for (Zarnok::NetworkEntity* entity : room.PeerAt(1).Entities->Entities())
		{
			if (entity->ViewId() == viewId)
			{
				remote = static_cast<Unit*>(entity);
			}
		}
		ASSERT_NE(remote, nullptr);
		ASSERT_FALSE(remote->IsMine());
		ownerAgent = room.PeerAt(0).AgentOf(viewId);
		remoteAgent = room.PeerAt(1).AgentOf(viewId);
	}

	/// Runs frames until peer 1 has taken a record of the owner's current place (loopback delivery takes real
	/// time, so a fixed frame count is not enough on a busy machine), then two frames more.
	void WaitForRecord()
	{
		const Vector3 place = owner->GetTransform().Position();
		const auto& predicted = remote->SyncController()->PredictedPosition();
		ASSERT_TRUE(room.Pump([&] { return predicted && GroundDistance(*predicted, place) < 0.05f; }, 0.02f, 500));
		room.Pump([] { return false; }, 0.02f, 2);
	}

	WorldTest::WorldTestRoom room;
	Unit* owner = nullptr;
	Unit* remote = nullptr;
	WorldTest::GroundAgent* ownerAgent = nullptr;
	WorldTest::GroundAgent* remoteAgent = nullptr;
};

TEST_F(UnitMovementSyncTest, TheReceiverFollowsTheOwnersPathOnTheGround)
{
	// The remote copy stands on higher ground: the height does not travel and must not make it warp.
	remote->GetTransform().SetPosition(remote->GetTransform().Position() + Vector3(0.0f, 8.0f, 0.0f));
	float worst = 0.0f;
	for (int frame = 0; frame < 300; ++frame)
	{
		const float yaw = 40.0f * 0.02f * static_cast<float>(frame);
		Zarnok::UnitMovementInput& input = owner->MovementController()->input;
		input.moveDirection = Zarnok::UnitSyncCodec::DirectionOfYaw(yaw);
		input.lookDirection = input.moveDirection;
		input.gaz = 1.0f;
		input.isLookingAround = true;
		room.RunFrame(0.02f);
		if (frame >= 50)
		{
			worst = std::max(worst, GroundDistance(owner->GetTransform().Position(),
			                                       remote->GetTransform().Position()));
		}
	}
	EXPECT_GT(GroundDistance(owner->GetTransform().Position(), Vector3::Zero()), 3.0f) << "the owner moved";
	EXPECT_LT(worst, 0.5f);
	EXPECT_EQ(remoteAgent->Warps, 0);
	// The owner measures its turning (40 degrees per second, clockwise) and the receiver takes it.
	EXPECT_NEAR(remote->SyncController()->AngularSpeed(), 40.0f, 2.0f);
	EXPECT_NEAR(Vector3::Angle(remote->GetTransform().Forward(), owner->GetTransform().Forward()), 0.0f, 5.0f);
}

TEST_F(UnitMovementSyncTest, ARecordFiveUnitsAwayOrMoreWarpsTheCopy)
{
	WaitForRecord();
	const Vector3 start = owner->GetTransform().Position();
	ownerAgent->Warp(start + Vector3(4.9f, 0.0f, 0.0f));
	WaitForRecord();
	EXPECT_EQ(remoteAgent->Warps, 0) << "4.9 away is steered to";
	EXPECT_GT(GroundDistance(remote->GetTransform().Position(), start), 0.0f);

	ownerAgent->Warp(start + Vector3(-6.0f, 0.0f, 3.0f));
	WaitForRecord();
	EXPECT_EQ(remoteAgent->Warps, 1);
	EXPECT_LT(GroundDistance(remote->GetTransform().Position(), owner->GetTransform().Position()), 0.01f);
}

TEST_F(UnitMovementSyncTest, TheFirstRecordSetsNoTurningAndACopyOnThePredictionStays)
{
	// A unit of peer 0's id range that only peer 1 has: no record reaches it but the ones given here.
	WorldTest::Peer& receiver = room.PeerAt(1);
	receiver.Activate();
	Unit& unit = receiver.Units->Spawn(owner->ViewId() + 1, "Unit_Player", Vector3(3.0f, 0.0f, 4.0f),
	                                   platform::math::Quaternion::Identity());
	room.RunFrame(0.02f);
	ASSERT_FALSE(unit.IsMine());
	Zarnok::UnitMovementSyncController& sync = *unit.SyncController();
	sync.SetUpdateEnabled(false);
	unit.MovementController()->SetUpdateEnabled(false);
	WorldTest::GroundAgent& agent = *receiver.AgentOf(unit.ViewId());

	ZarnokProtocol::PackedUnitSyncData record;
	record.isLookingAround = true;
	record.lookAngularSpeed = Zarnok::UnitSyncCodec::EncodeFactorToShort(0.5f);
	record.x = Zarnok::UnitSyncCodec::EncodeAxis(3.0f);
	record.z = Zarnok::UnitSyncCodec::EncodeAxis(4.0f);
	sync.UpdateMC(record, 0.0);
	EXPECT_EQ(sync.AngularSpeed(), 0.0f) << "the first record never sets the turning";
	sync.UpdateMC(record, 0.0);
	EXPECT_NEAR(sync.AngularSpeed(), 250.0f, 0.1f);

	// On the prediction, with no speed: the copy is moved by nothing.
	const Vector3 predicted = *sync.PredictedPosition();
	unit.GetTransform().SetPosition(predicted);
	unit.position = predicted;
	agent.Moves.clear();
	sync.Step(0.02f);
	ASSERT_EQ(agent.Moves.size(), 1u);
	EXPECT_EQ(agent.Moves.back().SqrMagnitude(), 0.0f);
	EXPECT_EQ(agent.Warps, 0);
}

} // namespace
