#pragma once

#include "platform/math/Vector2.h"

/// 2D ray tests on the ground plane.
struct GeometryUtils
{
	/// Ray from origin along the unit direction dir against the circle: t1 and t2 are where it enters and leaves
	/// (t1 negative when origin is inside). False (t1 = t2 = 0 when rejected early) when the circle's centre is
	/// farther than distance from origin whatever its radius (callers pad distance by the radius to count circles
	/// that only reach into range), when origin is outside and the ray points away, when the ray misses, or when
	/// t1 >= distance.
	static bool TestLineCircle2D(platform::math::Vector2 origin, platform::math::Vector2 dir, float distance,
	                             platform::math::Vector2 circleCenter, float radius, float& t1, float& t2);
};
