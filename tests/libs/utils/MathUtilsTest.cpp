/*
 * Checks angle, curve, circle and sector geometry against worked values. Angles are in degrees,
 * with 0 along +y in the plane or +z in space and +90 towards +x. Tables of rows drive the
 * functions with many special cases, and two helpers compare vectors by component. Circle and
 * sector calls also return points through output arguments, where {-1, -1} marks a point that does
 * not exist.
 */
#include "libs/utils/MathUtils.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace
{

using OlvernLib::Utilities::MathUtils;
using platform::math::Vector2;
using platform::math::Vector3;

// Absolute, not relative, since trigonometry leaves tiny remainders where the expected component
// is 0.
constexpr float Tolerance = 1e-4f;

void ExpectNear(Vector2 expected, Vector2 actual)
{
	EXPECT_NEAR(expected.x, actual.x, Tolerance);
	EXPECT_NEAR(expected.y, actual.y, Tolerance);
}

void ExpectNear(Vector3 expected, Vector3 actual)
{
	EXPECT_NEAR(expected.x, actual.x, Tolerance);
	EXPECT_NEAR(expected.y, actual.y, Tolerance);
	EXPECT_NEAR(expected.z, actual.z, Tolerance);
}

TEST(MathUtilsTest, ScalarsAndRanges)
{
	EXPECT_EQ(MathUtils::Min(3, -1, 2), -1);
	EXPECT_EQ(MathUtils::Max(3.0f, -1.0f, 7.0f), 7.0f);
	EXPECT_DOUBLE_EQ(MathUtils::InverseLerp(2.0, 4.0, 3.0), 0.5);
	EXPECT_DOUBLE_EQ(MathUtils::InverseLerp(2.0, 4.0, 9.0), 1.0);
	EXPECT_DOUBLE_EQ(MathUtils::InverseLerpUnclamped(2.0, 4.0, 0.0), -1.0);
	// Equal bounds divide by zero: 1 / 0 is infinite and clamps to 1, while 0 / 0 is NaN and
	// passes through the clamp.
	EXPECT_DOUBLE_EQ(MathUtils::InverseLerp(1.0, 1.0, 2.0), 1.0);
	EXPECT_TRUE(std::isnan(MathUtils::InverseLerp(1.0, 1.0, 1.0)));
	// The upper bound wins when the bounds are crossed.
	EXPECT_DOUBLE_EQ(MathUtils::Clamp(2.0, 3.0, 1.0), 1.0);
	EXPECT_FLOAT_EQ(MathUtils::SignedTo360(-90.0f), 270.0f);
	EXPECT_FLOAT_EQ(MathUtils::ArcLength(2.0f, 90.0f), MathUtils::Pi);
	EXPECT_NEAR(MathUtils::CylindricSpiralLength(1.0f, 0.0f), MathUtils::CircleLength(1.0f), Tolerance);
	EXPECT_EQ(MathUtils::GetRangeArray(3, 5), (std::vector<int>{3, 4, 5}));
	// Both bounds are included, so the count is last - first + 1: 0 for (5, 4), and -1 for (5, 3),
	// which throws.
	EXPECT_TRUE(MathUtils::GetRangeList(5, 4).empty());
	EXPECT_THROW(MathUtils::GetRangeList(5, 3), std::length_error);
}

struct RotationCase
{
	float from;
	float to;
	float angle;
	int direction;
};

TEST(MathUtilsTest, ShortestRotation)
{
	// Differences are brought into the range above -180 up to 180: -170 to 170 is 340, less 360 is
	// -20. A half turn comes out positive, and a full turn has direction 0.
	const RotationCase cases[] = {
		{350, 10, 20, 1}, {10, 350, -20, -1}, {0, 180, 180, 1}, {-90, 90, 180, 1},
		{0, 360, 0, 0},   {-10, 350, 0, 0},   {30, 30, 0, 0},   {-170, 170, -20, -1},
	};
	for (const RotationCase& c : cases)
	{
		EXPECT_FLOAT_EQ(MathUtils::ShortestRotationAngle(c.from, c.to), c.angle) << c.from << " -> " << c.to;
		EXPECT_EQ(MathUtils::ShortestRotationDirection(c.from, c.to), c.direction) << c.from << " -> " << c.to;
	}
}

TEST(MathUtilsTest, HeadingsIgnoreHeightAndZeroGivesZero)
{
	EXPECT_FLOAT_EQ(MathUtils::AbsoluteSignedAngleXZ(Vector3{1, 5, 0}), 90.0f);
	EXPECT_FLOAT_EQ(MathUtils::AbsoluteSignedAngleXZ(Vector3{-1, 0, 0}), -90.0f);
	// Straight back gives -180, yet a direction slightly towards +x gives nearly +180; the sign
	// jumps there.
	EXPECT_FLOAT_EQ(MathUtils::AbsoluteSignedAngleXZ(Vector3{0, 0, -1}), -180.0f);
	EXPECT_FLOAT_EQ(MathUtils::AbsoluteSignedAngleXZ(Vector3{0, 3, 0}), 0.0f);
	EXPECT_NEAR(MathUtils::AbsoluteSignedAngleXZ(Vector2{0.001f, -1}), 180.0f, 0.1f);
	EXPECT_FLOAT_EQ(MathUtils::AbsoluteSignedAngleXZ(Vector3{1, 0, 1}, Vector3{1, 0, 3}), 0.0f);
	// The relative angle has the opposite sense: -x, to the left of +z, is +90, although the
	// absolute heading of -x is -90.
	EXPECT_FLOAT_EQ(MathUtils::RelativeSignedAngleXZ(Vector3{}, Vector3{0, 0, 1}, Vector3{-1, 0, 0}), 90.0f);
	EXPECT_FLOAT_EQ(MathUtils::RelativeSignedAngleXZ(Vector3{}, Vector3{0, 0, 1}, Vector3{1, 0, 0}), -90.0f);
	EXPECT_FLOAT_EQ(MathUtils::RelativeUnsignedAngleXZ(Vector3{0, 0, 1}, Vector3{0, 9, -1}), 180.0f);
}

TEST(MathUtilsTest, TransformAnglesFollowForwardAndPosition)
{
	platform::core::HeadlessApp app;
	platform::core::Transform& transform = platform::core::SceneObject::Create("Viewer").GetTransform();
	transform.SetPosition({2, 0, 2});
	EXPECT_FLOAT_EQ(MathUtils::AbsoluteSignedAngleXZ(transform), 0.0f);
	EXPECT_NEAR(MathUtils::RelativeSignedAngleXZ(transform, {1, 0, 2}), 90.0f, Tolerance);
	EXPECT_NEAR(MathUtils::RelativeSignedAngleXZ(transform, {3, 0, 2}), -90.0f, Tolerance);
	transform.SetForward({1, 0, 0});
	EXPECT_NEAR(MathUtils::AbsoluteSignedAngleXZ(transform), 90.0f, Tolerance);
	EXPECT_NEAR(MathUtils::RelativeSignedAngleXZ(transform, {2, 0, 3}), 90.0f, Tolerance);
}

struct OctantCase
{
	float angle;
	// Angle within a quarter turn at which one octant meets the next.
	float alpha;
	int octant;
	// Distance in degrees from angle to the axis bordering its octant.
	float leg;
};

TEST(MathUtilsTest, OctantsAndLegAngles)
{
	// With alpha 30, 20 lies in octant 0 at 20 from the 0 axis, and 50 in octant 1 at 90 - 50 =
	// 40. An angle of 0 belongs to octant 7, and 200 or NaN gives -1 with leg 0.
	const OctantCase cases[] = {
		{0, 45, 7, 0},     {45, 45, 0, 45},  {90, 45, 1, 0},   {-90, 45, 5, 0},  {-180, 45, 4, 0},
		{180, 45, 3, 0},   {200, 45, -1, 0}, {20, 30, 0, 20},  {50, 30, 1, 40},  {-60, 45, 6, 30},
		{-170, 45, 4, 10}, {170, 45, 3, 10}, {-20, 45, 7, 20}, {NAN, 45, -1, 0},
	};
	for (const OctantCase& c : cases)
	{
		float leg = 99.0f;
		EXPECT_EQ(MathUtils::GetOctantIndex(c.angle, leg, c.alpha), c.octant) << c.angle;
		EXPECT_NEAR(leg, c.leg, Tolerance) << c.angle;
		EXPECT_EQ(MathUtils::GetOctantIndex(c.angle, c.alpha), c.octant) << c.angle;
	}
}

TEST(MathUtilsTest, RectangleBorderPoints)
{
	const Vector2 size{4, 2};
	// Half sizes are 2 and 1. At 45 the ray meets the top edge at x = 1 * tan 45 = 1, at 80 the
	// right edge at y = 2 * tan 10.
	const std::pair<float, Vector2> cases[] = {
		{0.0f, {0, 1}},      {90.0f, {2, 0}},   {-90.0f, {-2, 0}},
		{180.0f, {0, -1}},   {45.0f, {1, 1}},   {80.0f, {2, 2 * std::tan(10.0f * MathUtils::Pi / 180.0f)}},
		{270.0f, {0, -1}},   {-45.0f, {-1, 1}}, {135.0f, {1, -1}},
		{-135.0f, {-1, -1}},
	};
	for (const auto& [angle, expected] : cases)
	{
		SCOPED_TRACE(angle);
		ExpectNear(expected, MathUtils::PositionOnRectangle(Vector2{}, size, angle));
	}
	// Centre {11, 20} plus half the width of 6 gives x = 14.
	ExpectNear({14, 20}, MathUtils::PositionOnRectangle(platform::math::Rect(8, 19, 6, 2), 90.0f));
}

TEST(MathUtilsTest, CirclesSpiralsAndCurves)
{
	ExpectNear({2, 0}, MathUtils::PositionOnCircle2D(90, 2));
	ExpectNear({1, 3}, MathUtils::PositionOnCircle2D({1, 1}, 0, 2));
	ExpectNear({0, 0, 1}, MathUtils::PositionOnCircle3D(0));
	ExpectNear({-1, 2, 0}, MathUtils::PositionOnCircle3D({0, 2, 0}, -90));
	const Vector3 origin{5, 0, 5};
	// A quarter of the way round and up: height 4 * 0.25 = 1. The false argument reverses the
	// turn.
	ExpectNear(origin + Vector3{1, 1, 0}, MathUtils::PositionOnCylindricSpiral(origin, 1, 4, 0.25f));
	ExpectNear(origin + Vector3{-1, 1, 0}, MathUtils::PositionOnCylindricSpiral(origin, 1, 4, 0.25f, false));

	const Vector3 start{0, 0, 0};
	const Vector3 arc{1, 2, 0};
	const Vector3 end{2, 0, 0};
	// Weights at 0.5 are 0.25, 0.5 and 0.25: x = 0.5 * 1 + 0.25 * 2 = 1, y = 0.5 * 2 = 1.
	ExpectNear({1, 1, 0}, MathUtils::PositionOnQuadCurve(start, arc, end, 0.5f));
	ExpectNear(end, MathUtils::PositionOnQuadCurveClamped(start, arc, end, 3.0f));
	ExpectNear(start, MathUtils::PositionOnQuadCurveClamped(start, arc, end, -1.0f));
	ExpectNear({1.5f, 1, 0}, MathUtils::LookPositionOnQuad(start, arc, end, 0.5f));
	for (int divisions : {1, 2, 7})
	{
		// The control point lies on the line, so the chords add up to 2 whatever the division.
		EXPECT_NEAR(MathUtils::QuadCurveLengthSlow(start, {1, 0, 0}, end, divisions), 2.0f, Tolerance);
	}
	EXPECT_EQ(MathUtils::QuadCurveLengthSlow(start, arc, end, 0), 0.0f);
	EXPECT_GT(MathUtils::QuadCurveLengthSlow(start, arc, end, 16), MathUtils::QuadCurveLengthSlow(start, arc, end, 1));

	ExpectNear({3, 0, 0}, MathUtils::Project({3, 4, 0}, {0, 0, 0}, {10, 0, 0}));
	// A line of no length has no direction; its shared end is returned.
	ExpectNear({1, 1, 1}, MathUtils::Project({3, 4, 0}, {1, 1, 1}, {1, 1, 1}));
}

TEST(MathUtilsTest, CircleIntersections)
{
	Vector2 p0;
	Vector2 p1;
	// The result is the number of points, with 0 for one circle inside the other and -1 for
	// circles apart.
	EXPECT_EQ(MathUtils::CirclesIntersect({0, 0}, 1, {2, 0}, 1, p0, p1), 1);
	ExpectNear({1, 0}, p0);
	ExpectNear({-1, -1}, p1);
	EXPECT_EQ(MathUtils::CirclesIntersect({0, 0}, 1, {1, 0}, 1, p0, p1), 2);
	ExpectNear({0.5f, -0.8660254f}, p0);
	ExpectNear({0.5f, 0.8660254f}, p1);
	EXPECT_EQ(MathUtils::CirclesIntersect({0, 0}, 3, {0.5f, 0}, 1, p0, p1), 0);
	ExpectNear({-1, -1}, p0);
	ExpectNear({-1, -1}, p1);
	EXPECT_EQ(MathUtils::CirclesIntersect({0, 0}, 1, {5, 0}, 1, p0, p1), -1);
	ExpectNear({-1, -1}, p0);
	ExpectNear({-1, -1}, p1);
}

struct SectorCase
{
	const char* name;
	Vector2 circle;
	float circleRadius;
	float facing;
	float span;
	bool collides;
};

TEST(MathUtilsTest, SectorCircleCollision)
{
	// Sector at the origin with radius 5.
	const SectorCase cases[] = {
		{"crossing the arc inside the span", {0, 5.5f}, 1, 0, 60, true},
		{"within the radius, outside the span", {3, 0}, 0.5f, 0, 60, false},
		{"narrow sector aimed at a circle inside", {0, 3}, 1, 0, 1, true},
		{"apart", {0, 20}, 1, 0, 360, false},
		{"centred on the sector origin", {0, 0}, 1, 90, 10, true},
		{"large circle centred on the sector origin", {0, 0}, 10, 0, 10, true},
		{"contains the sector while centred beyond its radius", {0, 6}, 20, 0, 90, false},
		{"crossing the arc behind the sector", {0, -5.5f}, 1, 0, 60, false},
	};
	for (const SectorCase& c : cases)
	{
		int count = 7;
		Vector2 p0;
		Vector2 p1;
		Vector2 p2;
		const bool hit =
			MathUtils::SectorCircleCollision({0, 0}, 5, c.facing, c.span, c.circle, c.circleRadius, count, p0, p1, p2);
		EXPECT_EQ(hit, c.collides) << c.name;
		// The overload without outputs must agree with the full one.
		EXPECT_EQ(MathUtils::SectorCircleCollision({0, 0}, 5, c.facing, c.span, c.circle, c.circleRadius), c.collides)
			<< c.name;
		EXPECT_FALSE(std::isnan(p0.x) || std::isnan(p1.x) || std::isnan(p2.x)) << c.name;
	}
	int count = 0;
	Vector2 p0;
	Vector2 p1;
	Vector2 p2;
	MathUtils::SectorCircleCollision({0, 0}, 5, 0, 1, {0, 3}, 1, count, p0, p1, p2);
	EXPECT_EQ(count, 3);
	// The circle crosses the axis of the sector at 3 - 1 = 2 and 3 + 1 = 4; this is the far
	// crossing.
	ExpectNear({0, 4}, p2);
	MathUtils::SectorCircleCollision({0, 0}, 5, 0, 1, {0, 20}, 1, count, p0, p1, p2);
	EXPECT_EQ(count, -1);
	ExpectNear({-1, -1}, p2);
}

} // namespace
