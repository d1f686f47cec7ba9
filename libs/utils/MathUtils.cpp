/*
 * Computes headings, turns, curve points, lengths and circle intersections from the arguments
 * alone, keeping no state between calls. The absolute heading functions reduce 3D input to (x, z)
 * and end in the Vector2 overload, which fixes the sign. PositionOnRectangle builds on
 * GetOctantIndex, whose octant widths it sets from the rectangle's corner. SectorCircleCollision
 * chains several pieces: CirclesIntersect supplies sample points, which are turned into headings
 * and compared with the sector's facing through ShortestRotationAngle.
 */
#include "libs/utils/MathUtils.h"

#include "libs/utils/FloatExtensions.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace OlvernLib::Utilities
{

using platform::math::Mathf;
using Float = OlvernLib::Extensions::FloatExtensions;

namespace
{

constexpr float TwoPi = 6.2831855f;
constexpr float DegToRad = MathUtils::Pi / 180.0f;
/// Below this length a vector does not normalise and a sector-to-circle distance counts as zero.
constexpr float MinLength = 0.00001f;

// The cross product supplies the side that an unsigned angle lacks. Zero counts as positive, so
// exactly opposite directions give 180, not -180.
float SignedByCross(float theta, float cross)
{
	return cross >= 0.0f ? theta : -theta;
}

platform::math::Vector3 NormalizedOrZero(platform::math::Vector3 v)
{
	const float length = v.Magnitude();
	return length > MinLength ? v / length : platform::math::Vector3{};
}

platform::math::Vector2 Unwritten()
{
	return {-1.0f, -1.0f};
}

// One slice of the heading circle between an axis and a corner boundary. Widths are alpha beside
// the forward and backward axes and 90 - alpha beside the sideways ones, so each quadrant adds up
// to 90.
struct Octant
{
	int index;
	bool wideNextToAxisBefore; // width 90 - alpha
	bool legFromLower;         // legAngle = angle - lower, else upper - angle
};

// Visiting order of the octants from -180 upwards.
constexpr std::array<Octant, 8> OctantOrder{{{4, false, true},
                                             {5, true, false},
                                             {6, true, true},
                                             {7, false, false},
                                             {0, false, true},
                                             {1, true, false},
                                             {2, true, true},
                                             {3, false, false}}};

} // namespace

float MathUtils::CylindricSpiralLength(float R, float H)
{
	const float rise = H / TwoPi;
	return TwoPi * std::sqrt(R * R + rise * rise);
}

std::vector<int> MathUtils::GetRangeList(int min, int max)
{
	// Counting in long long keeps max - min + 1 from overflowing int. 3 and 6 give 4 values; 0 and
	// -1 give none, which GetIndexesList relies on for an empty collection.
	const long long count = static_cast<long long>(max) - min + 1;
	if (count < 0)
	{
		throw std::length_error("GetRangeList: max is below min - 1");
	}
	std::vector<int> range(static_cast<size_t>(count));
	std::iota(range.begin(), range.end(), min);
	return range;
}

float MathUtils::ShortestRotationAngle(float from, float to)
{
	// Both headings move to 0..360 so that plain subtraction gives the two ways round: -170 to 170
	// becomes 190 to 170, forward 340 and backward 20, hence -20.
	const float f = from < 0.0f ? from + 360.0f : from;
	const float t = to < 0.0f ? to + 360.0f : to;
	if (f == t || (f == 0.0f && t == 360.0f) || (f == 360.0f && t == 0.0f))
	{
		return 0.0f;
	}
	float forward = 0.0f;
	float backward = 0.0f;
	if (f < t)
	{
		forward = t - f;
		backward = f + (360.0f - t);
		if (t <= 0.0f)
		{
			std::swap(forward, backward);
		}
	}
	else
	{
		forward = (360.0f - f) + t;
		backward = f - t;
	}
	return forward <= backward ? forward : -backward;
}

int MathUtils::ShortestRotationDirection(float from, float to)
{
	const float angle = ShortestRotationAngle(from, to);
	return angle > 0.0f ? 1 : (angle < 0.0f ? -1 : 0);
}

float MathUtils::AbsoluteSignedAngleXZ(Vector2 direction)
{
	const float theta = Vector2::Angle(Vector2::Up(), direction);
	// Straight back has x == 0 and takes the negative branch, giving -180.
	return direction.x > 0.0f ? theta : -theta;
}

float MathUtils::AbsoluteSignedAngleXZ(Vector3 direction)
{
	return AbsoluteSignedAngleXZ(Vector2{direction.x, direction.z});
}

float MathUtils::AbsoluteSignedAngleXZ(Vector3 origin, Vector3 position)
{
	return AbsoluteSignedAngleXZ(position - origin);
}

float MathUtils::AbsoluteSignedAngleXZ(const Transform& transform)
{
	return AbsoluteSignedAngleXZ(transform.Forward());
}

float MathUtils::RelativeSignedAngleXZ(const Transform& origin, Vector3 position)
{
	const Vector3 forward = origin.Forward();
	const Vector3 offset = position - origin.Position();
	const Vector2 f{forward.x, forward.z};
	const Vector2 v{offset.x, offset.z};
	// The cross product is positive when position lies to the left: forward (0, 1) and offset (-1,
	// 0) give 1, hence +90. Absolute headings have the opposite sense and grow towards +X.
	return SignedByCross(Vector2::Angle(v, f), f.x * v.y - f.y * v.x);
}

float MathUtils::RelativeSignedAngleXZ(Vector3 origin, Vector3 positionA, Vector3 positionB)
{
	const Vector3 da = positionA - origin;
	const Vector3 db = positionB - origin;
	const Vector2 a{da.x, da.z};
	const Vector2 b{db.x, db.z};
	return SignedByCross(Vector2::Angle(a, b), a.x * b.y - a.y * b.x);
}

float MathUtils::RelativeUnsignedAngleXZ(Vector3 directionA, Vector3 directionB)
{
	return Vector2::Angle({directionA.x, directionA.z}, {directionB.x, directionB.z});
}

int MathUtils::GetOctantIndex(float angle, float alpha)
{
	float legAngle = 0.0f;
	return GetOctantIndex(angle, legAngle, alpha);
}

int MathUtils::GetOctantIndex(float angle, float& legAngle, float alpha)
{
	float lower = -180.0f;
	for (const Octant& octant : OctantOrder)
	{
		const float upper = lower + (octant.wideNextToAxisBefore ? 90.0f - alpha : alpha);
		// Both ends are inclusive and upper becomes the next lower, so neighbours share a boundary
		// without a gap and the earlier one wins. With alpha 45, heading 60 lands in octant 1
		// (45..90) with legAngle 90 - 60 = 30. NaN fails these comparisons and falls through to
		// -1.
		if (lower <= angle && angle <= upper)
		{
			legAngle = octant.legFromLower ? angle - lower : upper - angle;
			return octant.index;
		}
		lower = upper;
	}
	legAngle = 0.0f;
	return -1;
}

MathUtils::Vector3 MathUtils::PositionOnCircle3D(float degrees, float radius)
{
	const float radians = degrees * DegToRad;
	return {radius * std::sin(radians), 0.0f, radius * std::cos(radians)};
}

MathUtils::Vector3 MathUtils::PositionOnCircle3D(Vector3 origin, float degrees, float radius)
{
	return origin + PositionOnCircle3D(degrees, radius);
}

MathUtils::Vector2 MathUtils::PositionOnCircle2D(float degrees, float radius)
{
	const float radians = degrees * DegToRad;
	return {radius * std::sin(radians), radius * std::cos(radians)};
}

MathUtils::Vector2 MathUtils::PositionOnCircle2D(Vector2 origin, float degrees, float radius)
{
	return origin + PositionOnCircle2D(degrees, radius);
}

MathUtils::Vector3 MathUtils::PositionOnCylindricSpiral(Vector3 origin, float radius, float height, float t,
                                                        bool clockwise, float initialAngle)
{
	const float turn = clockwise ? 1.0f : -1.0f;
	// The sum counts half turns, hence / 180 and * 2. Clockwise, initialAngle 90 with t = 0.25
	// gives 0.5 + 0.5 = 1, so the point lies at z = -radius from the axis.
	const float radians = (initialAngle / 180.0f + turn * t * 2.0f) * Pi;
	return origin + Vector3{radius * std::sin(radians), height * t, radius * std::cos(radians)};
}

MathUtils::Vector2 MathUtils::PositionOnRectangle(Vector2 rectCenter, Vector2 rectSize, float angle)
{
	const float w = rectSize.x / 2.0f;
	const float h = rectSize.y / 2.0f;
	if (Float::Approximately(angle, 0.0f))
	{
		return rectCenter + Vector2{0.0f, h};
	}
	if (Float::Approximately(angle, 90.0f))
	{
		return rectCenter + Vector2{w, 0.0f};
	}
	if (Float::Approximately(angle, -90.0f))
	{
		return rectCenter - Vector2{w, 0.0f};
	}
	if (Float::ApproximatelyAny(angle, -180.0f, 180.0f))
	{
		return rectCenter - Vector2{0.0f, h};
	}
	float legAngle = 0.0f;
	// Passing the corner's heading as alpha puts octant boundaries on the corners, so an octant
	// never spans two sides. For a 4 x 2 rectangle alpha is about 63.4; heading 45 is octant 0
	// with legAngle 45, so the point is h = 1 up and tan(45) = 1 across. Keep angle within
	// -180..180, as the signs below depend on a real octant.
	const int octant = GetOctantIndex(angle, legAngle, AbsoluteSignedAngleXZ(Vector2{w, h}));
	const bool sideEdge = octant == 1 || octant == 2 || octant == 5 || octant == 6;
	const Vector2 mainAxis = sideEdge ? Vector2{1.0f, 0.0f} : Vector2{0.0f, 1.0f};
	const Vector2 sideAxis = sideEdge ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
	const float distance = sideEdge ? w : h;
	const float mainSign = (octant == 0 || octant == 1 || octant == 2 || octant == 7) ? 1.0f : -1.0f;
	const float sideSign = (octant == 0 || octant == 1 || octant == 3 || octant == 6) ? 1.0f : -1.0f;
	return rectCenter + mainAxis * (distance * mainSign) +
	       sideAxis * (distance * sideSign * std::tan(legAngle * 0.017453292f));
}

MathUtils::Vector3 MathUtils::PositionOnQuadCurve(Vector3 startPos, Vector3 arcPos, Vector3 endPos, float t)
{
	const float u = 1.0f - t;
	return startPos * (u * u) + arcPos * (2.0f * t * u) + endPos * (t * t);
}

MathUtils::Vector3 MathUtils::PositionOnQuadCurveClamped(Vector3 startPos, Vector3 arcPos, Vector3 endPos, float t)
{
	return PositionOnQuadCurve(startPos, arcPos, endPos, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

MathUtils::Vector3 MathUtils::LookPositionOnQuad(Vector3 /*startPos*/, Vector3 arcPos, Vector3 endPos, float t)
{
	// This point lies on the curve's tangent at t. At t = 1 it equals endPos, as does the curve
	// point, so the two give no direction there.
	return arcPos + (endPos - arcPos) * t;
}

float MathUtils::QuadCurveLengthSlow(Vector3 startPos, Vector3 arcPos, Vector3 endPos, int divCount)
{
	float length = 0.0f;
	Vector3 previous = startPos;
	for (int k = 1; k <= divCount; ++k)
	{
		const Vector3 point =
			PositionOnQuadCurve(startPos, arcPos, endPos, static_cast<float>(k) / static_cast<float>(divCount));
		// Chords cut the bends, so the sum stays at or below the true length and nears it as
		// divCount grows.
		length += Vector3::Distance(previous, point);
		previous = point;
	}
	return length;
}

MathUtils::Vector3 MathUtils::Project(Vector3 position, Vector3 A, Vector3 B)
{
	// n is a unit vector or zero, so the test below catches A and B no more than MinLength apart.
	// Dividing by nn later cancels rounding left by the normalisation.
	const Vector3 n = NormalizedOrZero(B - A);
	const float nn = Vector3::Dot(n, n);
	if (nn < Mathf::Epsilon)
	{
		return A;
	}
	return A + n * (Vector3::Dot(position - A, n) / nn);
}

int MathUtils::CirclesIntersect(Vector2 originA, float radiusA, Vector2 originB, float radiusB, Vector2& intersect0,
                                Vector2& intersect1)
{
	intersect0 = Unwritten();
	intersect1 = Unwritten();
	const Vector2 d = originB - originA;
	const float D = d.Magnitude();
	const float S = radiusA + radiusB;
	if (D > S)
	{
		return -1;
	}
	if (Float::Approximately(D, S))
	{
		intersect0 = originA + d * Mathf::Clamp01(radiusA / S);
		return 1;
	}
	if (D < std::fabs(radiusA - radiusB))
	{
		return 0;
	}
	// a is the signed distance from A to the chord through both crossings; q is half that chord
	// over D, ready to multiply d turned by 90 degrees. Radius 5 circles at (0, 0) and (6, 0) give
	// a = 3 and half chord 4, so the points are (3, -4) and (3, 4).
	const float a = (radiusA * radiusA - radiusB * radiusB + D * D) / (2.0f * D);
	const Vector2 P = originA + d * (a / D);
	const float q = std::sqrt(radiusA * radiusA - a * a) / D;
	intersect0 = {P.x + d.y * q, P.y - d.x * q};
	intersect1 = {P.x - d.y * q, P.y + d.x * q};
	return 2;
}

bool MathUtils::SectorCircleCollision(Vector2 sectorOrigin, float sectorRadius, float sectorFacing, float sectorSpan,
                                      Vector2 circleOrigin, float circleRadius, int& samplePointsCount,
                                      Vector2& samplePoint0, Vector2& samplePoint1, Vector2& samplePoint2)
{
	samplePointsCount = -1;
	samplePoint2 = Unwritten();
	const int n = CirclesIntersect(sectorOrigin, sectorRadius, circleOrigin, circleRadius, samplePoint0, samplePoint1);
	if (n == -1)
	{
		return false;
	}
	const Vector2 toCircle = circleOrigin - sectorOrigin;
	const float D = toCircle.Magnitude();
	if (D <= MinLength)
	{
		// The circle covers the sector's apex.
		samplePointsCount = 0;
		return true;
	}
	if (sectorRadius > D)
	{
		// The circle's centre lies within sectorRadius, so the samples come from the arc through
		// that centre and replace those of the first call. samplePoint2 is the circle's far point
		// on the centre's heading: with the centre 4 away and radius 1, it is 5 from the origin.
		CirclesIntersect(sectorOrigin, D, circleOrigin, circleRadius, samplePoint0, samplePoint1);
		samplePoint2 = sectorOrigin + toCircle * (circleRadius / D + 1.0f);
		samplePointsCount = 3;
	}
	else
	{
		samplePointsCount = n;
		if (n < 1)
		{
			return false;
		}
	}
	const std::array<Vector2, 3> points{samplePoint0, samplePoint1, samplePoint2};
	for (int i = 0; i < samplePointsCount; ++i)
	{
		// Comparing by shortest turn keeps sectors across the -180/180 seam whole: facing 170 with
		// span 40 accepts heading -175, which is 15 away. One sample inside is enough.
		const float heading = AbsoluteSignedAngleXZ(points[static_cast<size_t>(i)] - sectorOrigin);
		if (std::fabs(ShortestRotationAngle(sectorFacing, heading)) <= sectorSpan * 0.5f)
		{
			return true;
		}
	}
	return false;
}

bool MathUtils::SectorCircleCollision(Vector2 sectorOrigin, float sectorRadius, float sectorFacing, float sectorSpan,
                                      Vector2 circleOrigin, float circleRadius)
{
	int count = 0;
	Vector2 p0;
	Vector2 p1;
	Vector2 p2;
	return SectorCircleCollision(sectorOrigin, sectorRadius, sectorFacing, sectorSpan, circleOrigin, circleRadius,
	                             count, p0, p1, p2);
}

} // namespace OlvernLib::Utilities
