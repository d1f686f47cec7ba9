/*
 * Checks vector arithmetic against values worked out by hand, including input where floating point
 * easily goes wrong: tiny, huge, parallel and zero vectors. Angles are in degrees, and their sign
 * follows the left-handed axes set by the cross product. The damping test is the stateful one: it
 * feeds position and velocity back in step after step and checks each step, not just the end.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Mathf.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace platform::math
{
namespace
{

TEST(Vector3, CrossFollowsTheLeftHandedFrame)
{
	EXPECT_TRUE(testing::Near(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward(), 0.0f));
	EXPECT_TRUE(testing::Near(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right(), 0.0f));
	EXPECT_TRUE(testing::Near(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up(), 0.0f));
	EXPECT_TRUE(testing::Near(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back(), 0.0f));
}

TEST(Vector3, AngleIsZeroWhenTheRootIsBelow1e15)
{
	struct Case
	{
		Vector3 From;
		Vector3 To;
		float Expected;
	};
	// The root is that of the two squared lengths multiplied: for 1e-8 the squares are 1e-16,
	// their product 1e-32 and the root 1e-16. With 1e19 each square is 1e38 and still fits a
	// float, but the product 1e76 does not; an infinite root would turn the cosine into 0 and the
	// angle into 90.
	const Case cases[] = {
		{Vector3::Right(), Vector3::Up(), 90.0f},
		{Vector3::Forward(), Vector3::Back(), 180.0f},
		{{1.0f, 1.0f, 0.0f}, Vector3::Right(), 45.0f},
		{{2.0f, 3.0f, 4.0f}, {2.0f, 3.0f, 4.0f}, 0.0f},
		{Vector3::Zero(), Vector3::Right(), 0.0f},
		{{1e-8f, 0.0f, 0.0f}, {0.0f, 1e-8f, 0.0f}, 0.0f},  // root 1e-16: below the threshold
		{{1e-7f, 0.0f, 0.0f}, {0.0f, 1e-7f, 0.0f}, 90.0f}, // root 1e-14: measured
		{{1e19f, 0.0f, 0.0f}, {1e19f, 0.0f, 0.0f}, 0.0f},  // squared lengths multiply past float range
		{{1e19f, 0.0f, 0.0f}, {-1e19f, 0.0f, 0.0f}, 180.0f},
	};
	for (const Case& c : cases)
	{
		EXPECT_NEAR(Vector3::Angle(c.From, c.To), c.Expected, 1e-3f)
			<< ::testing::PrintToString(c.From) << " to " << ::testing::PrintToString(c.To);
	}
}

TEST(Vector3, AngleOfParallelVectorsStaysFinite)
{
	// Rounding pushes some cosines of parallel vectors past 1; unclamped, acos would give NaN.
	for (const float a : {0.1f, 0.3f, 0.7f, 1.3f, 3.7f})
	{
		for (const float k : {0.3f, 1.0f, 3.0f, 7.0f, 1e3f})
		{
			const Vector3 u(a, 2.0f * a + 0.1f, -0.3f * a);
			// The cosine is flat near 1: one float step below it already means about 0.02 degrees,
			// which is why the tolerance is this wide.
			EXPECT_NEAR(Vector3::Angle(u, u * k), 0.0f, 0.05f) << a << " times " << k;
			EXPECT_NEAR(Vector3::Angle(u, u * -k), 180.0f, 0.05f) << a << " times " << -k;
		}
	}
}

TEST(Vector3, SignedAngleIsPositiveForAPositiveTurnAboutTheAxis)
{
	// Forward cross right is up, and the expected sign is that of its dot product with the axis: 1
	// for up, -1 for down, 5 for (0, 5, 1).
	EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
	EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f);
	EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f);
	// The axis only picks the sign; it need not be perpendicular or unit.
	EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), {0.0f, 5.0f, 1.0f}), 90.0f);
}

TEST(Vector3, ProjectionsAndReflection)
{
	const Vector3 v(3.0f, 4.0f, 5.0f);
	// The axis length cancels out: (8 / 4) * 2 = 4. A zero axis has no direction, so below nothing
	// is projected onto it and nothing is removed for its plane.
	EXPECT_TRUE(testing::Near(Vector3::Project(v, {0.0f, 2.0f, 0.0f}), Vector3(0.0f, 4.0f, 0.0f)));
	EXPECT_TRUE(testing::Near(Vector3::Project(v, Vector3::Zero()), Vector3::Zero(), 0.0f));
	EXPECT_TRUE(testing::Near(Vector3::ProjectOnPlane(v, {0.0f, 3.0f, 0.0f}), Vector3(3.0f, 0.0f, 5.0f)));
	EXPECT_TRUE(testing::Near(Vector3::ProjectOnPlane(v, Vector3::Zero()), v, 0.0f));
	EXPECT_TRUE(testing::Near(Vector3::Reflect({1.0f, -2.0f, 3.0f}, Vector3::Up()), Vector3(1.0f, 2.0f, 3.0f)));
	EXPECT_TRUE(testing::Near(Vector3::ClampMagnitude({0.0f, 0.0f, 10.0f}, 2.0f), Vector3(0.0f, 0.0f, 2.0f)));
	EXPECT_TRUE(testing::Near(Vector3::Scale(v, {2.0f, 0.5f, -1.0f}), Vector3(6.0f, 2.0f, -5.0f), 0.0f));
	EXPECT_TRUE(testing::Near(Vector3::Min(v, {4.0f, 1.0f, 5.0f}), Vector3(3.0f, 1.0f, 5.0f), 0.0f));
	EXPECT_TRUE(testing::Near(Vector3::Max(v, {4.0f, 1.0f, 5.0f}), Vector3(4.0f, 4.0f, 5.0f), 0.0f));
}

TEST(Vector3, ConvertsToAndFromVector2)
{
	EXPECT_TRUE(testing::Near(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f), 0.0f));
	EXPECT_TRUE(testing::Near(Vector3(Vector2(1.0f, 2.0f), 3.0f), Vector3(1.0f, 2.0f, 3.0f), 0.0f));
	EXPECT_TRUE(testing::Near(static_cast<Vector2>(Vector3(1.0f, 2.0f, 3.0f)), Vector2(1.0f, 2.0f), 0.0f));
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot)
{
	const Vector3 target(4.0f, -2.0f, 8.0f);
	struct Case
	{
		float DeltaTime;
		Vector3 InitialVelocity;
	};
	// The last case arrives fast: the spring alone would pass the target.
	const Case cases[] = {{1.0f / 60.0f, Vector3::Zero()}, {0.5f, Vector3::Zero()}, {0.1f, target * 20.0f}};
	// In the last case the first step alone, at the starting speed, would cover 20 * 0.1 = 2 times
	// the whole way.
	for (const Case& c : cases)
	{
		Vector3 position = Vector3::Zero();
		Vector3 velocity = c.InitialVelocity;
		float remaining = Vector3::Distance(position, target);
		for (int step = 0; step < 600; ++step)
		{
			position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, c.DeltaTime);
			const float next = Vector3::Distance(position, target);
			// Equality is allowed because the distance stops shrinking once the position has
			// arrived.
			ASSERT_LE(next, remaining) << "moved away at step " << step;
			// Still on the start side of the target along the approach direction.
			ASSERT_GE(Vector3::Dot(target - position, target), -1e-4f) << "overshot at step " << step;
			remaining = next;
		}
		EXPECT_TRUE(testing::Near(position, target, 1e-4f)) << "dt " << c.DeltaTime;
	}
	// No time passes, so neither position nor velocity may change; movement divided by the time
	// step would be 0 / 0 here.
	Vector3 velocity(1.0f, 0.0f, 0.0f);
	EXPECT_TRUE(
		testing::Near(Vector3::SmoothDamp(Vector3::One(), target, velocity, 0.3f, 10.0f, 0.0f), Vector3::One(), 0.0f));
	EXPECT_TRUE(testing::Near(velocity, Vector3(1.0f, 0.0f, 0.0f), 0.0f));
}

} // namespace
} // namespace platform::math
