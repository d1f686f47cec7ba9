/*
 * Drives a hero's movement controller with hand-fed input and checks the speed, facing and agent
 * moves that come out. The fixture builds a one-player room, turns off the controller's own
 * updates and steps it by 0.1 s, so a test sets input or currentSpeed, calls Step and reads the
 * result at once. Tests that change a ramp time in the unit definition call Initialize again
 * before stepping. The closing test leaves the fixture aside: it builds a real navigation mesh and
 * lets the room's frames walk a hero into a wall.
 */
#include "match/world/UnitMovementController.h"

#include "WorldTestRoom.h"
#include "match/world/Unit.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using platform::math::Vector3;
using WorldTest::GroundAgent;
using Zarnok::UnitMovementController;

/// The local hero of a one-player room, stepped by hand: speed 5, acceleration 0.5 s, deceleration 1 s.
class UnitMovementTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The numbers go into the definition before StartWithHeroes creates the hero. They are
		// round so that expected speeds can be worked out by hand: 5 units per second reached in
		// 0.5 s is a gain of 1 per 0.1 s step.
		Zarnok::UnitDef& def = room.UnitDefinition("Unit_Player");
		def.Speed = 5.0f;
		def.AccelerationTime = 0.5f;
		def.DecelerationTime = 1.0f;
		def.ShootingSpeedCof = 0.6f;
		def.SquatSpeedCof = 0.5f;
		def.LookAroundSpeedCof = 0.8f;
		def.RotationDamping = 2.0f;
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		unit = room.PeerAt(0).Controlled;
		ASSERT_TRUE(unit->IsMine());
		movement = unit->MovementController();
		// From here the controller moves only when a test calls Step, so room frames cannot add
		// time to a ramp.
		movement->SetUpdateEnabled(false);
		agent = room.PeerAt(0).AgentOf(unit->ViewId());
		// Drops the moves recorded while the room started, so that a test can count its own steps
		// from zero.
		agent->Moves.clear();
	}

	/// Full throttle along direction (relative to the unit's facing +Z) from standing, with no ramp.
	float InstantSpeed(Vector3 direction)
	{
		movement->currentSpeed = 0.0f;
		movement->input.moveDirection = direction;
		movement->input.lookDirection = Vector3::Zero();
		movement->input.gaz = 1.0f;
		movement->Step(0.1f);
		movement->input.gaz = 0.0f;
		movement->Step(0.1f);
		return movement->currentSpeed;
	}

	WorldTest::WorldTestRoom room;
	// These three point into objects that belong to the room; the fixture never deletes them.
	Zarnok::Unit* unit = nullptr;
	UnitMovementController* movement = nullptr;
	GroundAgent* agent = nullptr;
};

TEST_F(UnitMovementTest, SpeedStartsAtTheFloorAndRampsToFullOverTheAccelerationTime)
{
	movement->input.moveDirection = Vector3::Forward();
	movement->input.gaz = 1.0f;
	// The ramp's elapsed time counts from the step after the throttle opens: the first step has
	// fraction 0 and gets the 0.1 floor instead of standing still, the second 0.1 / 0.5 = 0.2 of
	// 5, which is 1.0, and the sixth reaches 5.0. The seventh shows that the speed then holds.
	const float expected[] = {0.1f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 5.0f};
	for (const float speed : expected)
	{
		movement->Step(0.1f);
		EXPECT_NEAR(movement->currentSpeed, speed, 1e-4f);
		ASSERT_FALSE(agent->Moves.empty());
		// A move is a distance, not a speed: at 2.0 units per second a 0.1 s step hands the agent
		// 0.2.
		EXPECT_NEAR(agent->Moves.back().z, speed * 0.1f, 1e-5f);
		EXPECT_NEAR(agent->Speed, speed, 1e-4f);
	}
	EXPECT_NEAR(movement->CurrentSpeedNormalized(), 1.0f, 1e-6f);
}

TEST_F(UnitMovementTest, BackwardsAndSidewaysPartsAreSlowedAsVectors)
{
	// Instant ramps: the ramp fraction of a zero time is 1, never 0/0.
	const_cast<Zarnok::UnitDef*>(unit->def)->AccelerationTime = 0.0f;
	// Initialize runs again after the definition changes, so that the controller works with the
	// new ramp time.
	movement->Initialize(*unit, nullptr);
	struct Case
	{
		Vector3 Direction;
		float Factor;
	};
	// The factors scale the components before the length is taken: 0.75 on the sideways part and
	// 0.5 on the backward part give sqrt(0.125 + 0.28125) = 0.637, a speed of about 3.19.
	// Averaging the two factors would give 0.625 and fail the tolerance.
	const float diagonal = std::sqrt(0.5f * 0.25f + 0.5f * 0.5625f);
	for (const Case& testCase : {Case{Vector3::Forward(), 1.0f}, Case{Vector3::Back(), 0.5f},
	                             Case{Vector3::Right(), 0.75f}, Case{Vector3(0.7071068f, 0, -0.7071068f), diagonal}})
	{
		// Each case starts from standing, so a speed left by the case before cannot pass for this
		// one's.
		movement->currentSpeed = 0.0f;
		movement->input.moveDirection = testCase.Direction;
		movement->input.gaz = 1.0f;
		movement->Step(0.1f);
		EXPECT_FALSE(std::isnan(movement->currentSpeed));
		EXPECT_NEAR(movement->currentSpeed, 5.0f * testCase.Factor, 1e-4f)
			<< testCase.Direction.x << "," << testCase.Direction.z;
	}
}

TEST_F(UnitMovementTest, SquatShootAndLookAroundFactors)
{
	const_cast<Zarnok::UnitDef*>(unit->def)->AccelerationTime = 0.0f;
	movement->Initialize(*unit, nullptr);
	bool firing = false;
	// The source captures the flag by reference, so changing firing between cases changes what the
	// next Step sees.
	movement->SetFireIsOnSource([&firing] { return firing; });
	struct Case
	{
		bool Squat;
		bool Fire;
		bool LookAround;
		float Factor;
	};
	// Squatting (0.5) multiplies with shooting (0.6) to 0.3, but looking around (0.8) gives way to
	// shooting: fire with look-around is 0.6, not 0.48, and all three together stay at 0.3, a
	// speed of 1.5.
	for (const Case& testCase : {Case{false, false, false, 1.0f}, Case{true, false, false, 0.5f},
	                             Case{true, true, false, 0.3f}, Case{false, false, true, 0.8f},
	                             Case{false, true, true, 0.6f}, Case{true, true, true, 0.3f}})
	{
		movement->SetSquatting(testCase.Squat);
		firing = testCase.Fire;
		movement->input.isLookingAround = testCase.LookAround;
		movement->input.moveDirection = Vector3::Forward();
		// A zero look direction keeps the facing, so forward stays straight ahead and no sideways
		// or backward factor mixes in.
		movement->input.lookDirection = Vector3::Zero();
		movement->input.gaz = 1.0f;
		movement->Step(0.1f);
		EXPECT_NEAR(movement->currentSpeed, 5.0f * testCase.Factor, 1e-4f)
			<< testCase.Squat << testCase.Fire << testCase.LookAround;
	}
}

TEST_F(UnitMovementTest, InputIsClampedAndSquattingReportsOnlyChanges)
{
	std::vector<bool> reported;
	movement->OnSquattingChanged.AddCallable([&reported](bool value) { reported.push_back(value); });
	movement->SetSquatting(true);
	// Repeating the current value raises no event, so three calls report two changes.
	movement->SetSquatting(true);
	movement->SetSquatting(false);
	EXPECT_EQ(reported, (std::vector<bool>{true, false}));

	// Step writes the clamped values back into input, which is why the test can read them there:
	// length 3 becomes 1 and a throttle of 1.7 becomes 1.
	movement->input.moveDirection = Vector3(0.0f, 0.0f, 3.0f);
	movement->input.gaz = 1.7f;
	movement->Step(0.1f);
	EXPECT_NEAR(movement->input.moveDirection.Magnitude(), 1.0f, 1e-6f);
	EXPECT_EQ(movement->input.gaz, 1.0f);
}

TEST_F(UnitMovementTest, FacingKeepsSnapsOrEases)
{
	platform::core::Transform& transform = unit->GetTransform();
	const Vector3 before = transform.Forward();
	// Zero means no wish to turn, not a direction; the facing has to survive the step unchanged.
	movement->input.lookDirection = Vector3::Zero();
	movement->Step(0.1f);
	EXPECT_NEAR(Vector3::Angle(transform.Forward(), before), 0.0f, 1e-3f);

	movement->input.lookDirection = Vector3::Right();
	// Looking around turns the unit the whole way in a single step, with no damping.
	movement->input.isLookingAround = true;
	movement->Step(0.1f);
	EXPECT_NEAR(Vector3::Angle(transform.Forward(), Vector3::Right()), 0.0f, 0.01f);

	// Easing by deltaTime x RotationDamping (2) x 1 = 0.2 of the 90 degrees.
	movement->input.lookDirection = Vector3::Forward();
	movement->input.isLookingAround = false;
	movement->Step(0.1f);
	EXPECT_NEAR(Vector3::Angle(transform.Forward(), Vector3::Right()), 18.0f, 0.05f);
	// Step has turned the transform by 18 degrees, yet unit->forward still holds the facing from
	// before that turn.
	EXPECT_NEAR(Vector3::Angle(unit->forward, Vector3::Right()), 0.0f, 0.01f) << "the cached pose is the frame's";
}

TEST_F(UnitMovementTest, AfterTheThrottleDropsTheUnitCoastsToAStopOverTheDecelerationTime)
{
	movement->currentSpeed = 4.0f;
	movement->input.moveDirection = Vector3::Forward();
	movement->input.gaz = 0.0f;
	float previous = 4.0f;
	for (int frame = 0; frame < 10; ++frame)
	{
		movement->Step(0.1f);
		// Equality is allowed because a step may leave the speed as it was, as the opening step of
		// a ramp does at fraction 0.
		EXPECT_LE(movement->currentSpeed, previous);
		EXPECT_GT(movement->currentSpeed, 0.0f) << frame;
		previous = movement->currentSpeed;
	}
	EXPECT_EQ(agent->Moves.size(), 10u) << "the owner keeps moving while the speed decays";
	// Ten steps of 0.1 s still leave some speed; the eleventh ends the 1 s ramp at exactly 0.
	movement->Step(0.1f);
	EXPECT_EQ(movement->currentSpeed, 0.0f);

	// No deceleration time: stops at once.
	const_cast<Zarnok::UnitDef*>(unit->def)->DecelerationTime = 0.0f;
	movement->Initialize(*unit, nullptr);
	// Set after Initialize, so the step starts from a moving unit and has something to stop.
	movement->currentSpeed = 4.0f;
	movement->Step(0.1f);
	EXPECT_EQ(movement->currentSpeed, 0.0f);
}

TEST_F(UnitMovementTest, DisablingStopsTheAgentAndTheSpeed)
{
	movement->currentSpeed = 3.0f;
	// Takes effect at once: no Step runs between the call and the checks.
	movement->SetEnabled(false);
	EXPECT_FALSE(agent->Enabled);
	EXPECT_EQ(movement->currentSpeed, 0.0f);
}

// The game's units walk on the navigation mesh: a hero of the shipped template moves along the floor through its
// NavMeshAgent and stops at a wall.
TEST(UnitMovementOnNavMesh, TheHeroWalksOnTheFloorAndStopsAtAWall)
{
	platform::nav::NavMeshGeometry floor;
	// A 40 by 40 square at height 0, cut into two triangles along the diagonal from corner 0 to
	// corner 2.
	const Vector3 corners[] = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
	const int triangles[] = {0, 1, 2, 0, 2, 3};
	ASSERT_TRUE(floor.AddTriangles(corners, triangles, true));
	// The box is given as centre and half extents: it stands on the floor from height 0 to 2, and
	// its near face is at z 6 - 0.5 = 5.5, across the hero's way.
	ASSERT_TRUE(floor.AddBox({{0.0f, 1.0f, 6.0f}, {10.0f, 1.0f, 0.5f}}));
	platform::nav::NavMeshBuildResult built = platform::nav::NavMesh::Build(floor, {});
	ASSERT_NE(built.navMesh, nullptr) << built.error;
	// The active mesh is passed as a plain pointer; built keeps the ownership and must outlive its
	// use.
	platform::nav::NavMesh::SetActive(built.navMesh.get());
	// After the mesh, so that the units go first.
	WorldTest::WorldTestRoom room;
	// Has to be set before the heroes are created, so that they get real agents instead of the
	// recording GroundAgent.
	room.UseNavAgents = true;
	ASSERT_TRUE(room.AddPeer());
	ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	Zarnok::Unit& hero = *room.PeerAt(0).Controlled;
	ASSERT_NE(hero.GetComponent<platform::nav::NavMeshAgent>(), nullptr);

	hero.MovementController()->input.moveDirection = Vector3::Forward();
	hero.MovementController()->input.gaz = 1.0f;
	// The condition is never true, so the full 80 frames run: 4 s of walking, enough to reach the
	// wall and push against it.
	room.Pump([] { return false; }, 0.05f, 80);
	const Vector3 position = hero.GetTransform().Position();
	EXPECT_GT(position.z, 4.0f) << "it walked";
	EXPECT_LT(position.z, 5.6f) << "the wall at z 5.5 stops it";
	EXPECT_NEAR(position.y, 0.0f, 0.3f);
}

} // namespace
