#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace platform::math
{

/// Plane of the points p with Dot(normal, p) + distance == 0; normal is unit length and points to the positive side.
/// distance is the signed distance from the plane to the origin along normal.
struct Plane
{
	Vector3 normal;
	float distance = 0.0f;

	Plane() = default;
	/// Normalises inNormal (a zero normal gives a degenerate plane that every query treats as parallel).
	Plane(Vector3 inNormal, float inDistance) : normal(inNormal.Normalized()), distance(inDistance) {}
	/// Plane through inPoint with normal inNormal (normalised).
	Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint))
	{
	}
	/// Plane through a, b and c; seen from the positive side they run clockwise (left-handed Cross(b - a, c - a)).
	Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

	/// Signed distance from the plane to point, positive on the side normal points to.
	float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
	/// True when point is strictly on the positive side.
	bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
	/// Intersects ray with the plane. enter receives the distance along the ray to the hit (negative when the
	/// plane is behind the origin; 0 when the ray is parallel). True only for a hit in front of the origin.
	bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace platform::math
