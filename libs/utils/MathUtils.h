#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform::core
{
class Transform;
}

namespace OlvernLib::Utilities
{

/// Stateless scalar, angle, curve and intersection helpers. Angles are degrees; a heading is measured from +Z
/// (+Y on a 2D vector) towards +X, in -180..180. 2D vectors on the ground plane hold (x, z).
struct MathUtils
{
	using Vector2 = platform::math::Vector2;
	using Vector3 = platform::math::Vector3;
	using Rect = platform::math::Rect;
	using Transform = platform::core::Transform;

	/// Smallest / largest of three.
	static constexpr float Min(float a, float b, float c) { return Pick(Pick(a, b, true), c, true); }
	static constexpr int Min(int a, int b, int c) { return Pick(Pick(a, b, true), c, true); }
	static constexpr float Max(float a, float b, float c) { return Pick(Pick(a, b, false), c, false); }
	static constexpr int Max(int a, int b, int c) { return Pick(Pick(a, b, false), c, false); }
	/// a when a <= b (Min) or a >= b (Max), else b.
	static constexpr double Min(double a, double b) { return a <= b ? a : b; }
	static constexpr double Max(double a, double b) { return a >= b ? a : b; }
	/// (value - a) / (b - a) clamped to 0..1; a == b gives a clamped infinity, or NaN when value == a.
	static constexpr double InverseLerp(double a, double b, double value)
	{
		return Clamp01(InverseLerpUnclamped(a, b, value));
	}
	/// (value - a) / (b - a), no guard for a == b.
	static constexpr double InverseLerpUnclamped(double a, double b, double value) { return (value - a) / (b - a); }
	/// 1 when value >= 1, 0 when value <= 0, else value (NaN stays NaN).
	static constexpr double Clamp01(double value) { return value >= 1.0 ? 1.0 : (value <= 0.0 ? 0.0 : value); }
	/// max when value >= max, else min when value <= min, else value: max wins when min > max.
	static constexpr double Clamp(double value, double min, double max)
	{
		return value >= max ? max : (value <= min ? min : value);
	}
	static constexpr float Radians(float degrees) { return degrees * 0.017453292f; }
	/// A negative angle plus 360; others unchanged.
	static constexpr float SignedTo360(float signedAngle)
	{
		return signedAngle < 0.0f ? signedAngle + 360.0f : signedAngle;
	}
	static constexpr float CircleLength(float radius) { return radius * 6.2831855f; }
	static constexpr float ArcLength(float radius, float degrees) { return degrees * Pi / 180.0f * radius; }
	/// Length of one turn of a helix of radius R rising H per turn.
	static float CylindricSpiralLength(float R, float H);
	/// min, min + 1, ..., max; empty when max == min - 1. Throws std::length_error when max < min - 1.
	static std::vector<int> GetRangeList(int min, int max);
	static std::vector<int> GetRangeArray(int min, int max) { return GetRangeList(min, max); }

	/// Signed shortest turn from heading from to heading to (inputs -360..360), -180..180; a half turn gives +180.
	static float ShortestRotationAngle(float from, float to);
	/// Sign of ShortestRotationAngle: 1, -1 or 0.
	static int ShortestRotationDirection(float from, float to);
	/// Heading of position - origin on the ground plane.
	static float AbsoluteSignedAngleXZ(Vector3 origin, Vector3 position);
	/// Heading of (direction.x, direction.z); the zero vector gives 0.
	static float AbsoluteSignedAngleXZ(Vector3 direction);
	/// Heading of (direction.x, direction.y).
	static float AbsoluteSignedAngleXZ(Vector2 direction);
	/// Heading of the transform's forward direction.
	static float AbsoluteSignedAngleXZ(const Transform& transform);
	/// Signed ground-plane angle from the transform's forward to position, positive to the left.
	static float RelativeSignedAngleXZ(const Transform& origin, Vector3 position);
	/// Signed ground-plane angle from positionA - origin to positionB - origin, positive to the left.
	static float RelativeSignedAngleXZ(Vector3 origin, Vector3 positionA, Vector3 positionB);
	/// Unsigned ground-plane angle between two directions, 0..180.
	static float RelativeUnsignedAngleXZ(Vector3 directionA, Vector3 directionB);
	/// Octant 0..7 of a heading (octants next to the forward and backward axes are alpha wide); -1 outside
	/// -180..180 or NaN. A boundary heading belongs to the octant visited first (4, 5, 6, 7, 0, 1, 2, 3).
	static int GetOctantIndex(float angle, float alpha = 45.0f);
	/// The same; legAngle receives the angle between the heading and the axis the octant touches (0 for -1).
	static int GetOctantIndex(float angle, float& legAngle, float alpha = 45.0f);

	/// (radius sin d, 0, radius cos d), optionally offset by origin.
	static Vector3 PositionOnCircle3D(float degrees, float radius = 1.0f);
	static Vector3 PositionOnCircle3D(Vector3 origin, float degrees, float radius = 1.0f);
	/// (radius sin d, radius cos d), optionally offset by origin.
	static Vector2 PositionOnCircle2D(float degrees, float radius);
	static Vector2 PositionOnCircle2D(Vector2 origin, float degrees, float radius);
	/// Helix point around the vertical axis through origin: t = 1 is one turn rising by height.
	static Vector3 PositionOnCylindricSpiral(Vector3 origin, float radius, float height, float t, bool clockwise = true,
	                                         float initialAngle = 0.0f);
	/// Where a ray from the rectangle's centre at heading angle meets its border.
	static Vector2 PositionOnRectangle(Vector2 rectCenter, Vector2 rectSize, float angle);
	static Vector2 PositionOnRectangle(Rect rect, float angle)
	{
		return PositionOnRectangle(rect.Center(), rect.Size(), angle);
	}
	/// Quadratic Bezier point; t is not clamped.
	static Vector3 PositionOnQuadCurve(Vector3 startPos, Vector3 arcPos, Vector3 endPos, float t);
	/// Quadratic Bezier point with t clamped to 0..1.
	static Vector3 PositionOnQuadCurveClamped(Vector3 startPos, Vector3 arcPos, Vector3 endPos, float t);
	/// arc + (end - arc) t, the point the curve heads towards at t; startPos is unused.
	static Vector3 LookPositionOnQuad(Vector3 startPos, Vector3 arcPos, Vector3 endPos, float t);
	/// Polyline length of the curve over divCount segments; 0 when divCount < 1.
	static float QuadCurveLengthSlow(Vector3 startPos, Vector3 arcPos, Vector3 endPos, int divCount);
	/// Orthogonal projection of position onto the line AB; A when A and B coincide.
	static Vector3 Project(Vector3 position, Vector3 A, Vector3 B);

	/// -1 apart, 0 one inside the other, 1 touching (intersect0), 2 crossing (both). Unwritten outputs are (-1, -1).
	static int CirclesIntersect(Vector2 originA, float radiusA, Vector2 originB, float radiusB, Vector2& intersect0,
	                            Vector2& intersect1);
	/// True when the circle reaches into the sector of headings within sectorSpan / 2 of sectorFacing. A circle
	/// centred on the sector origin always collides (samplePointsCount 0).
	static bool SectorCircleCollision(Vector2 sectorOrigin, float sectorRadius, float sectorFacing, float sectorSpan,
	                                  Vector2 circleOrigin, float circleRadius, int& samplePointsCount,
	                                  Vector2& samplePoint0, Vector2& samplePoint1, Vector2& samplePoint2);
	static bool SectorCircleCollision(Vector2 sectorOrigin, float sectorRadius, float sectorFacing, float sectorSpan,
	                                  Vector2 circleOrigin, float circleRadius);

	static constexpr float Pi = 3.1415927f;

private:
	template <typename T>
	static constexpr T Pick(T a, T b, bool smaller)
	{
		return smaller ? (a < b ? a : b) : (a > b ? a : b);
	}
};

} // namespace OlvernLib::Utilities
