/*
 * Drives the player control step with hand-made input frames and checks the movement, aim, fire
 * and melee it returns. One input frame is shared by the whole test: a value set on it stays until
 * changed, so a test alters just the inputs that differ. Run advances the clock and steps, while
 * taps and shots are reported to the step between runs. Most expectations are times turned into
 * frame counts at 1/64 s.
 */
#include "match/combat/control/PlayerControlStep.h"

#include "match/combat/IFocusable.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Vector2;
using platform::math::Vector3;

// A binary fraction, so sums of frame times are exact.
constexpr float Frame = 1.0f / 64.0f;

// Being a component on its own scene object, a target can be destroyed in the middle of a test,
// which the snap test uses.
class PointTarget final : public platform::core::Component, public IFocusable
{
public:
	Vector3 FocusPosition() const override { return position; }
	float CircleWidgetRadius() const override { return 1.0f; }
	Vector3 CircleWidgetPosition() const override { return position; }
	bool CanBeFocused() const override { return true; }

	Vector3 position;
};

// The curve is the identity from 0 to 1, so assistance strength can be worked out by hand as 1 -
// angle / working angle.
AimAssistConfiguration LinearAssist()
{
	return {platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 1.0f};
}

/// Runs the step frame by frame on a clock of its own.
class PlayerControlStepTest : public ::testing::Test
{
protected:
	PlayerControlStepTest() : step(LinearAssist())
	{
		step.turnToMoveDirUsualDelay = 0.7f;
		step.turnToMoveDirAfterSnapDelay = 2.0f;
		frame.deltaTime = Frame;
		frame.firstShotDelay = 0.1f;
		frame.sceneTime = 0.0f;
	}

	// The clock moves before the step, so the first frame runs at 1/64 s. Only the last result is
	// returned: what happened in earlier frames goes unseen, and zero frames give a default
	// result.
	PlayerControlResult Run(int frames = 1)
	{
		PlayerControlResult result;
		for (int i = 0; i < frames; ++i)
		{
			frame.sceneTime += Frame;
			result = step.Step(frame);
		}
		return result;
	}

	PointTarget& Target(Vector3 at)
	{
		PointTarget& target = SceneObject::Create("Target").AddComponent<PointTarget>();
		target.position = at;
		return target;
	}

	platform::core::HeadlessApp app;
	PlayerControlStep step;
	PlayerControlFrame frame;
};

TEST_F(PlayerControlStepTest, ThrottleIsRaisedToAFifthAndNeverExceedsOne)
{
	struct Case
	{
		Vector2 move;
		float gaz;
		float moveLength;
	};
	const Case cases[] = {
		{{0.0f, 0.0f}, 0.0f, 0.0f},
		{{0.05f, 0.0f}, 0.2f, 0.05f},
		{{0.0f, 0.6f}, 0.6f, 0.6f},
		// A keyboard diagonal (length 1.41) is shortened and the throttle stays at 1.
		{{1.0f, 1.0f}, 1.0f, 1.0f},
		{{1.4f, 0.0f}, 1.0f, 1.0f},
	};
	for (const Case& c : cases)
	{
		// Throttle and direction differ on weak input: (0.05, 0) gives throttle 0.2 but keeps a
		// direction of length 0.05. No input at all stays at throttle 0 and isn't raised.
		frame.move = c.move;
		const PlayerControlResult result = Run();
		EXPECT_FLOAT_EQ(result.movement.gaz, c.gaz) << c.move.x << "," << c.move.y;
		EXPECT_NEAR(result.movement.moveDirection.Magnitude(), c.moveLength, 1e-5f) << c.move.x << "," << c.move.y;
		EXPECT_FLOAT_EQ(result.movement.moveDirection.y, 0.0f);
	}
}

TEST_F(PlayerControlStepTest, HeldFireFiresOnlyAfterTheTapTimeWithEnoughAim)
{
	frame.pressFire = true;
	frame.look = {0.1f, 0.0f};
	// 30 frames last 0.47 s, well past the 0.2 s tap time, so the weak deflection alone is what
	// holds the fire back.
	for (int i = 0; i < 30; ++i)
	{
		EXPECT_FALSE(Run().fireIsOn) << "a deflection below 0.2 never fires by holding, frame " << i;
	}

	// The button has been down all along, yet the count starts afresh here: time held with too
	// little aim doesn't add to the hold.
	frame.look = {0.0f, 1.0f};
	int framesUntilFire = 0;
	// Counts the frames without fire. 12 / 64 = 0.1875 s is still too short and 13 / 64 = 0.203 s
	// is enough, hence 12 misses before the hit.
	while (!Run().fireIsOn)
	{
		++framesUntilFire;
		ASSERT_LT(framesUntilFire, 100);
	}
	// The hold first exceeds 0.2 s on the 13th frame (13 / 64 s).
	EXPECT_EQ(framesUntilFire, 12);
	EXPECT_TRUE(step.WantFire());
}

TEST_F(PlayerControlStepTest, AReleaseRestartsTheHoldTimeWhileTheAimIsHeld)
{
	frame.look = {0.0f, 1.0f};
	frame.pressFire = true;
	EXPECT_FALSE(Run(12).fireIsOn); // 0.19 s
	frame.pressFire = false;
	Run(); // released, the aim stick still held (looking)
	frame.pressFire = true;
	// Had the 12 earlier frames counted, these two would make 14 and fire.
	EXPECT_FALSE(Run(2).fireIsOn) << "the earlier hold must not count toward the new one";
	// 2 + 11 = 13 frames of the new hold, the first count above 0.2 s.
	EXPECT_TRUE(Run(11).fireIsOn);
}

TEST_F(PlayerControlStepTest, AFireTapFiresUntilTheShotOrUntilItIsForgotten)
{
	step.OnFireTap(frame.sceneTime, nullptr);
	EXPECT_TRUE(Run().fireIsOn);
	step.OnWeaponShot(frame.sceneTime, false);
	EXPECT_FALSE(Run().fireIsOn) << "the shot clears the pending tap";

	step.OnFireTap(frame.sceneTime, nullptr);
	// Forgotten once more than the first-shot delay + 0.3 s have passed: after the 26th frame.
	EXPECT_TRUE(Run(25).fireIsOn);
	// 25 frames are 0.391 s, inside the 0.4 s limit; this 26th makes 0.406 s and drops the tap, so
	// the next frame must not fire.
	Run();
	EXPECT_FALSE(step.DidShootTap());
	EXPECT_FALSE(Run().fireIsOn);
}

TEST_F(PlayerControlStepTest, AReleasedAimHoldsThenTurnsToTheMoveDirection)
{
	frame.move = {0.0f, 0.5f};
	// The clock reads 1/64 s here, less than the 0.7 s delay. A last-aim time that started at zero
	// would wrongly count as a recent aim.
	EXPECT_FALSE(Run().movement.isLookingAround) << "right after the scene loads nothing was aimed yet";
	frame.move = {};
	frame.look = {1.0f, 0.0f};
	Run();
	frame.look = {};
	frame.move = {0.0f, 0.5f};
	PlayerControlResult held = Run(40); // 0.625 s
	EXPECT_TRUE(held.movement.isLookingAround);
	EXPECT_NEAR(held.movement.lookDirection.x, 1.0f, 1e-5f);
	PlayerControlResult turned = Run(6); // 0.72 s
	EXPECT_FALSE(turned.movement.isLookingAround);
	EXPECT_NEAR(turned.movement.lookDirection.z, 1.0f, 1e-5f);
	EXPECT_NEAR(turned.movement.lookDirection.x, 0.0f, 1e-5f);

	// With the fire button down the unit keeps its facing instead of turning to the path.
	frame.move = {-1.0f, 0.0f};
	frame.pressFire = true;
	// The path now points to -x, but the facing stays at the earlier +z, so x remains 0.
	EXPECT_NEAR(Run().movement.lookDirection.x, 0.0f, 1e-5f);
}

TEST_F(PlayerControlStepTest, AShotAtAFocusedTargetHoldsTheAimForTheAfterSnapDelay)
{
	PointTarget& target = Target({0.0f, 0.0f, 5.0f});
	frame.look = {1.0f, 0.0f};
	frame.focusTarget = &target;
	Run();
	frame.look = {};
	// Having a focused target doesn't lengthen the hold by itself: with no shot fired, 50 frames
	// (0.78 s) are enough to end it.
	Run(50); // past the usual 0.7 s
	EXPECT_FALSE(Run().movement.isLookingAround);

	frame.look = {1.0f, 0.0f};
	Run();
	frame.look = {};
	step.OnWeaponShot(frame.sceneTime, true);
	// 120 frames are 1.875 s, under the 2 s delay; the 10 after them bring it to 2.03 s.
	EXPECT_TRUE(Run(120).movement.isLookingAround) << "1.9 s after a shot at the focused target";
	EXPECT_FALSE(Run(10).movement.isLookingAround);
}

TEST_F(PlayerControlStepTest, ATapTowardAFocusedTargetSnapsTheAimAndAStickInputCancelsIt)
{
	// The target is raised by 1, yet the aim is expected at (1, 0, 1): height is dropped from the
	// snap direction.
	PointTarget& target = Target({3.0f, 1.0f, 3.0f});
	frame.look = {-1.0f, 0.0f};
	Run();
	frame.look = {};
	step.OnFireTap(frame.sceneTime, &target);
	PlayerControlResult first = Run();
	// The aim moves by at most 10 x frame time toward the target direction.
	EXPECT_NEAR((first.movement.lookDirection - Vector3(-1.0f, 0.0f, 0.0f)).Magnitude(), 10.0f * Frame, 1e-4f);
	int frames = 1;
	// The snap ends by itself once the aim has arrived; the limit of 100 frames keeps a snap that
	// never ends from hanging the test.
	while (step.TargetToSnapTo() != nullptr)
	{
		Run();
		ASSERT_LT(++frames, 100);
	}
	const Vector3 aim = step.Step(frame).movement.lookDirection;
	EXPECT_LT(Vector3::Angle(aim, Vector3(1.0f, 0.0f, 1.0f)), 1.0f);

	// A melee tap starts a snap as a fire tap does, and the stick input in the next frame must
	// clear it.
	step.OnMeleeTap(&target);
	frame.look = {0.0f, -1.0f};
	Run();
	EXPECT_EQ(step.TargetToSnapTo(), nullptr);

	frame.look = {};
	step.OnFireTap(frame.sceneTime, &target);
	platform::core::EngineObject::DestroyNow(target.Object());
	EXPECT_EQ(step.TargetToSnapTo(), nullptr) << "a destroyed target is not snapped to";
	// With the target gone the aim must rest, so two steps in a row give exactly the same
	// direction.
	const Vector3 before = step.Step(frame).movement.lookDirection;
	EXPECT_EQ(Run().movement.lookDirection, before);
}

TEST_F(PlayerControlStepTest, AnAimReversalDropsTheOlderDirectionsAtOnce)
{
	frame.look = {0.5f, 0.0f};
	Run(3);
	frame.look = {0.0f, 0.5f};
	const Vector3 reversed = Run().movement.lookDirection;
	// Snapped to the new average (the look itself), not interpolated from the old one.
	EXPECT_NEAR(reversed.x, 0.0f, 1e-5f);
	EXPECT_NEAR(reversed.z, 0.5f, 1e-5f);

	// A small turn within 10 degrees leans on the smoothed direction (a quarter at deflection 0.5).
	frame.look = {0.5f * std::sin(0.1f), 0.5f * std::cos(0.1f)};
	// 0.1 rad is about 5.7 degrees, inside the 10 degree limit. The raw look has x = 0.0499, and
	// smoothing must leave the result short of that by more than 0.001.
	const Vector3 turned = Run().movement.lookDirection;
	EXPECT_GT(turned.x, 0.0f);
	EXPECT_LT(turned.x, frame.look.x - 1e-3f);
}

TEST_F(PlayerControlStepTest, AimAssistBendsAHeldAimTowardTheFocusedTarget)
{
	const Vector3 position(0.0f, 0.0f, 0.0f);
	// The target lies 20 degrees off the aim.
	const Vector3 targetAt(std::sin(20.0f * 3.14159265f / 180.0f), 0.0f, std::cos(20.0f * 3.14159265f / 180.0f));
	const Vector3 aim(0.0f, 0.0f, 1.0f);
	const AimAssistConfiguration config = LinearAssist();

	// 20 degrees off within a working angle of 80 gives strength 1 - 20 / 80 = 0.75, so x goes
	// three quarters of the way from the aim to the target.
	const Vector3 wide = PlayerControlStep::GetAssistedDirection(aim, position, targetAt, {80.0f, 1.0f}, config);
	EXPECT_NEAR(wide.x, targetAt.x * 0.75f, 1e-4f);
	const Vector3 none = PlayerControlStep::GetAssistedDirection(aim, position, targetAt, {0.0f, 1.0f}, config);
	EXPECT_NEAR(none.x, targetAt.x, 1e-4f) << "a zero working angle counts as full strength";

	// The debug switch uses 40 degrees whatever the weapon says: half strength at 20 degrees.
	PointTarget& target = Target(targetAt);
	step.useDebugAimAssist = true;
	step.debugAimAssistIntensity = 1.0f;
	frame.weaponAimAssist = {80.0f, 1.0f};
	frame.focusTarget = &target;
	frame.pressFire = true;
	frame.look = {0.0f, 1.0f};
	// 1 - 20 / 40 = 0.5. The result is a plain blend and isn't normalized again: z becomes about
	// 0.97, halfway between 1 and 0.94.
	const Vector3 assisted = Run().movement.lookDirection;
	EXPECT_NEAR(assisted.x, targetAt.x * 0.5f, 1e-4f);
	EXPECT_NEAR(assisted.z, 1.0f + (targetAt.z - 1.0f) * 0.5f, 1e-4f);

	step.OnFireTap(frame.sceneTime, &target);
	EXPECT_NEAR(Run().movement.lookDirection.x, 0.0f, 1e-5f) << "no assistance while a tap is pending";
}

TEST_F(PlayerControlStepTest, MeleeAttacksOnATapAndOnEveryFrameOfALongHold)
{
	step.OnMeleeTap(nullptr);
	// The tap is used up by the one step that reports it, so the second run finds nothing.
	EXPECT_TRUE(Run().meleeAttack);
	EXPECT_FALSE(Run().meleeAttack);

	frame.look = {0.0f, 1.0f};
	frame.melee = true;
	// The hold limit matches that of fire: 12 frames (0.1875 s) are too few, and the 13th attacks.
	EXPECT_FALSE(Run(12).meleeAttack);
	EXPECT_TRUE(Run().meleeAttack);
	EXPECT_TRUE(Run().meleeAttack);
	frame.melee = false;
	EXPECT_FALSE(Run().meleeAttack);
}

} // namespace
} // namespace Zarnok
