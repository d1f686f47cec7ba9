/*
 * Solves |m + t * dir| = radius for t, with cheap rejections placed before the square root.
 */
#include "libs/utils/GeometryUtils.h"

#include <cmath>

bool GeometryUtils::TestLineCircle2D(platform::math::Vector2 origin, platform::math::Vector2 dir, float distance,
                                     platform::math::Vector2 circleCenter, float radius, float& t1, float& t2)
{
	t1 = 0.0f;
	t2 = 0.0f;
	const platform::math::Vector2 m = origin - circleCenter;
	const float c = platform::math::Vector2::Dot(m, m);
	if (c > distance * distance)
	{
		return false;
	}
	const float b = platform::math::Vector2::Dot(dir, m);
	const float outside = c - radius * radius;
	if (b > 0.0f && outside > 0.0f)
	{
		return false;
	}
	// This reduced form relies on dir having unit length. Centre 5 ahead, radius 3: b = -5,
	// outside = 16, disc = 9, giving t1 = 2, t2 = 8.
	const float disc = b * b - outside;
	if (disc < 0.0f)
	{
		return false;
	}
	const float root = std::sqrt(disc);
	t1 = -b - root;
	t2 = -b + root;
	return t1 < distance;
}
