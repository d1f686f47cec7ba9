/*
 * Checks rotations mostly by what they do to vectors or through SameRotation, not part by part,
 * because a quaternion and its negation are the same turn. Angles are in degrees in a frame with
 * +x right, +y up and +z forward, and Euler angles apply roll, then pitch, then heading. The tests
 * build rotations from angles, axes or directions, take them apart again and blend them.
 * Degenerate input such as a zero vector is expected to give the identity.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace platform::math
{
namespace
{

using testing::Near;
using testing::SameRotation;

struct TurnCase
{
	Quaternion Rotation;
	Vector3 Input;
	Vector3 Expected;
	const char* Name;
};

// Shared by the two table tests. The case name tells which row failed, since each row reports the
// same source line.
void ExpectTurns(const TurnCase& c)
{
	EXPECT_TRUE(Near(c.Rotation * c.Input, c.Expected, 1e-5f)) << c.Name;
}

TEST(Quaternion, HeadingNinetyIsPlusXAndPositiveYawIsClockwiseFromAbove)
{
	// A quarter turn sends one axis exactly onto another, so a wrong sign lands on the opposite
	// axis, far outside the 1e-5 tolerance.
	const TurnCase cases[] = {
		{Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3::Forward(), Vector3::Right(), "heading 90 faces +x"},
		{Quaternion::Euler(0.0f, -90.0f, 0.0f), Vector3::Forward(), Vector3::Left(), "heading -90 faces -x"},
		{Quaternion::Euler(0.0f, 180.0f, 0.0f), Vector3::Forward(), Vector3::Back(), "heading 180 faces -z"},
		{Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3::Right(), Vector3::Back(), "yaw turns +x to -z"},
		{Quaternion::AngleAxis(90.0f, Vector3::Up()), Vector3::Forward(), Vector3::Right(), "axis form agrees"},
		{Quaternion::Euler(90.0f, 0.0f, 0.0f), Vector3::Forward(), Vector3::Down(), "positive pitch looks down"},
		{Quaternion::Euler(0.0f, 0.0f, 90.0f), Vector3::Right(), Vector3::Up(), "positive roll lifts +x"},
		{Quaternion::Identity(), Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f), "identity"},
	};
	for (const TurnCase& c : cases)
	{
		ExpectTurns(c);
	}
	EXPECT_EQ(Quaternion().w, 0.0f); // the default is not a rotation
}

// Traced for the first row: pitch 90 takes forward to down, and heading then leaves down alone.
// With heading first, forward would go to right, which pitch leaves alone.
TEST(Quaternion, EulerAppliesZThenXThenY)
{
	// Each case gives a different answer under any other order.
	const TurnCase cases[] = {
		{Quaternion::Euler(90.0f, 90.0f, 0.0f), Vector3::Forward(), Vector3::Down(), "x before y"},
		{Quaternion::Euler(0.0f, 90.0f, 90.0f), Vector3::Up(), Vector3::Forward(), "z before y"},
		{Quaternion::Euler(90.0f, 0.0f, 90.0f), Vector3::Right(), Vector3::Forward(), "z before x"},
	};
	for (const TurnCase& c : cases)
	{
		ExpectTurns(c);
	}
	for (const Vector3 euler : {Vector3(10.0f, 20.0f, 30.0f), Vector3(-70.0f, 135.0f, 200.0f)})
	{
		// The rightmost factor acts on a vector first, so this product reads roll, pitch, heading
		// from right to left.
		const Quaternion composed = Quaternion::AngleAxis(euler.y, Vector3::Up()) *
		                            Quaternion::AngleAxis(euler.x, Vector3::Right()) *
		                            Quaternion::AngleAxis(euler.z, Vector3::Forward());
		EXPECT_TRUE(SameRotation(Quaternion::Euler(euler), composed));
	}
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360)
{
	struct Case
	{
		Vector3 Input;
		Vector3 Expected;
	};
	// Different angles can describe one rotation, so the expected values are the canonical ones:
	// heading and roll wrap into [0, 360) and pitch comes back within 90 degrees of level. Pitch
	// 120 looks down and back, which is heading 180 with pitch 60, but upside down, hence roll
	// 180.
	const Case cases[] = {
		{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
		{{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
		{{-10.0f, -20.0f, -30.0f}, {350.0f, 340.0f, 330.0f}},
		{{80.0f, 370.0f, -45.0f}, {80.0f, 10.0f, 315.0f}},
		{{300.0f, 200.0f, 100.0f}, {300.0f, 200.0f, 100.0f}},
		{{0.0f, 90.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
		{{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}}, // pitch past vertical flips heading and roll
	};
	for (const Case& c : cases)
	{
		const Vector3 angles = Quaternion::Euler(c.Input).EulerAngles();
		EXPECT_TRUE(Near(angles, c.Expected, 2e-3f)) << ::testing::PrintToString(c.Input);
	}
	// A tiny negative heading must wrap below 360, never to 360 itself.
	const float heading = Quaternion::Euler(0.0f, -1e-5f, 0.0f).EulerAngles().y;
	// Floats near 360 lie about 3e-5 apart, so -1e-5 + 360 rounds to exactly 360; a single
	// addition is not enough to keep the range half open.
	EXPECT_GE(heading, 0.0f);
	EXPECT_LT(heading, 360.0f);
}

TEST(Quaternion, EulerAnglesRebuildTheSameRotationEverywhereIncludingGimbalLock)
{
	// Steps of 30, 45 and 60 degrees over [-180, 180]; x passes through the locks at -90 and 90.
	for (int xStep = -6; xStep <= 6; ++xStep)
	{
		for (int yStep = -4; yStep <= 4; ++yStep)
		{
			for (int zStep = -3; zStep <= 3; ++zStep)
			{
				const float x = 30.0f * static_cast<float>(xStep);
				const float y = 45.0f * static_cast<float>(yStep);
				const float z = 60.0f * static_cast<float>(zStep);
				const Quaternion rotation = Quaternion::Euler(x, y, z);
				const Vector3 angles = rotation.EulerAngles();
				for (const float angle : {angles.x, angles.y, angles.z})
				{
					ASSERT_GE(angle, 0.0f);
					ASSERT_LT(angle, 360.0f);
				}
				// At a lock, heading and roll turn about the same line and only their combination
				// is fixed. The angles may therefore differ from the input, so the rebuilt
				// rotation is compared instead.
				ASSERT_TRUE(SameRotation(Quaternion::Euler(angles), rotation, 2e-4f)) << x << ", " << y << ", " << z;
			}
		}
	}
}

TEST(Quaternion, LookRotationTurnsForwardAndKeepsUpAbove)
{
	struct Case
	{
		Vector3 Forward;
		Vector3 Up;
	};
	// Forward need not be unit length, nor up perpendicular to it: (1, 1, 1) is about 55 degrees
	// from world up, so the turned up can only lean towards the given one.
	const Case cases[] = {
		{Vector3::Forward(), Vector3::Up()},       {Vector3::Right(), Vector3::Up()},
		{Vector3::Back(), Vector3::Up()},          {{1.0f, 1.0f, 1.0f}, Vector3::Up()},
		{{0.0f, -2.0f, 5.0f}, Vector3::Up()},      {Vector3::Forward(), Vector3::Right()},
		{{3.0f, 0.0f, -4.0f}, {0.2f, 1.0f, 0.1f}},
	};
	for (const Case& c : cases)
	{
		const Quaternion rotation = Quaternion::LookRotation(c.Forward, c.Up);
		const Vector3 unitForward = c.Forward.Normalized();
		const Vector3 turnedUp = rotation * Vector3::Up();
		EXPECT_TRUE(Near(rotation * Vector3::Forward(), unitForward)) << ::testing::PrintToString(c.Forward);
		EXPECT_NEAR(Vector3::Dot(turnedUp, unitForward), 0.0f, 1e-5f);
		// Up stays in the plane of up and forward, on the side of up.
		EXPECT_NEAR(Vector3::Dot(turnedUp, Vector3::Cross(c.Up, unitForward).Normalized()), 0.0f, 1e-5f);
		// Rules out the upside-down answer, which would pass both perpendicular checks above.
		EXPECT_GT(Vector3::Dot(turnedUp, c.Up), 0.0f);
		EXPECT_NEAR(Quaternion::Dot(rotation, rotation), 1.0f, 1e-5f);
	}
	EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0.0f, 90.0f, 0.0f)));
	EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
	// Up parallel to forward: forward still wins.
	EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo)
{
	struct Case
	{
		Vector3 From;
		Vector3 To;
	};
	// The last four pairs are exactly opposite, where the cross product is zero and gives no axis.
	// A half turn about any perpendicular axis is right there, so only the landing direction and
	// the angle are checked.
	const Case cases[] = {
		{Vector3::Forward(), Vector3::Right()},    {Vector3::Up(), Vector3::Forward()},
		{{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 2.0f}}, {{2.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
		{Vector3::Forward(), Vector3::Back()},     {Vector3::Right(), Vector3::Left()},
		{Vector3::Up(), Vector3::Down()},          {{1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}},
	};
	for (const Case& c : cases)
	{
		const Quaternion rotation = Quaternion::FromToRotation(c.From, c.To);
		EXPECT_TRUE(Near(rotation * c.From.Normalized(), c.To.Normalized()))
			<< ::testing::PrintToString(c.From) << " to " << ::testing::PrintToString(c.To);
		EXPECT_NEAR(Quaternion::Dot(rotation, rotation), 1.0f, 1e-5f);
		// The turn must be the shortest one: extra twist about the target direction would still
		// land on it, but with a larger angle.
		EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), rotation), Vector3::Angle(c.From, c.To), 1e-2f);
	}
	EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity()));
}

TEST(Quaternion, SlerpHitsEndpointsAndMidpoint)
{
	const Quaternion start = Quaternion::Identity();
	const Quaternion end = Quaternion::Euler(0.0f, 90.0f, 0.0f);
	EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 0.0f), start));
	EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 1.0f), end));
	EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f)));
	EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 0.25f), Quaternion::Euler(0.0f, 22.5f, 0.0f)));
	EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 3.0f), end)); // t clamped
	EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(start, end, 2.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f)));
	// -end is the same rotation; the shorter arc is taken either way.
	const Quaternion negatedEnd(-end.x, -end.y, -end.z, -end.w);
	// Without flipping the sign of one end, the blend would run the long way, 270 degrees, and its
	// midpoint would be heading -135 instead of 45.
	EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, negatedEnd, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f)));
	EXPECT_TRUE(SameRotation(Quaternion::Lerp(start, end, 0.0f), start));
	EXPECT_TRUE(SameRotation(Quaternion::Lerp(start, end, 1.0f), end));
	EXPECT_TRUE(SameRotation(Quaternion::Lerp(start, negatedEnd, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f)));
	EXPECT_TRUE(SameRotation(Quaternion::Lerp(start, end, -2.0f), start));
	// Nearly equal rotations take the straight path and stay unit length.
	const Quaternion halfway = Quaternion::Slerp(start, Quaternion::Euler(0.0f, 0.5f, 0.0f), 0.5f);
	EXPECT_NEAR(Quaternion::Dot(halfway, halfway), 1.0f, 1e-6f);
	EXPECT_TRUE(SameRotation(halfway, Quaternion::Euler(0.0f, 0.25f, 0.0f)));
}

TEST(Quaternion, AngleRotateTowardsAndInverse)
{
	const Quaternion from = Quaternion::Euler(0.0f, 0.0f, 0.0f);
	const Quaternion to = Quaternion::Euler(0.0f, 90.0f, 0.0f);
	EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
	// Negating the parts gives a dot product near -1; its sign must be dropped or the angle would
	// read 360 rather than 0.
	EXPECT_EQ(Quaternion::Angle(to, Quaternion(-to.x, -to.y, -to.z, -to.w)), 0.0f);
	EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0.0f, 30.0f, 0.0f)));
	// The step is a limit, not an amount: 200 exceeds the 90 degrees that remain, so the turn
	// stops at the target.
	EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200.0f), to));

	const Quaternion rotation = Quaternion::Euler(25.0f, -60.0f, 140.0f);
	const Vector3 point(1.0f, -2.0f, 3.0f);
	EXPECT_TRUE(SameRotation(rotation * Quaternion::Inverse(rotation), Quaternion::Identity()));
	EXPECT_TRUE(Near(Quaternion::Inverse(rotation) * (rotation * point), point));
	const Quaternion other = Quaternion::AngleAxis(33.0f, {1.0f, 1.0f, 0.0f});
	// Applying a product equals applying the right factor first and the left one after it.
	EXPECT_TRUE(Near((rotation * other) * point, rotation * (other * point)));
	EXPECT_TRUE(rotation == Quaternion::Euler(25.0f, -60.0f, 140.0f));
	EXPECT_FALSE(rotation == other);
}

TEST(Quaternion, NormalizedHandlesZeroAndScale)
{
	EXPECT_TRUE(SameRotation(Quaternion().Normalized(), Quaternion::Identity()));
	// The length is sqrt(8), so each 2 becomes 0.7071, the sine and cosine of 45, which is half of
	// the 90 degree turn.
	const Quaternion scaled(0.0f, 2.0f, 0.0f, 2.0f);
	const Quaternion unit = scaled.Normalized();
	EXPECT_NEAR(Quaternion::Dot(unit, unit), 1.0f, 1e-6f);
	EXPECT_TRUE(SameRotation(unit, Quaternion::AngleAxis(90.0f, Vector3::Up())));
	EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity()));
	EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90.0f, {0.0f, 7.0f, 0.0f}), Quaternion::Euler(0.0f, 90.0f, 0.0f)));
}

} // namespace
} // namespace platform::math
