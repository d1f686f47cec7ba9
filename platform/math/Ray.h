#pragma once

#include "platform/math/Vector3.h"

namespace platform::math
{

/// Half-line from origin along direction. The constructor normalises direction, so GetPoint takes distances in
/// world units; a (near) zero direction becomes the zero vector and every point is the origin.
struct Ray
{
	Vector3 origin;
	Vector3 direction;

	Ray() = default;
	Ray(Vector3 inOrigin, Vector3 inDirection) : origin(inOrigin), direction(inDirection.Normalized()) {}

	/// origin + direction * distance.
	constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace platform::math
