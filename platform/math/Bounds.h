#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace platform::math
{

/// Axis-aligned box: centre and extents (half the size along each axis). Faces count as inside: Contains and
/// Intersects are inclusive. Equality compares centre and extents as vectors (approximately).
struct Bounds
{
	Vector3 center;
	Vector3 extents;

	constexpr Bounds() = default;
	/// Note the second argument is the full size, as an engine takes it; extents become size / 2.
	constexpr Bounds(Vector3 inCenter, Vector3 size) : center(inCenter), extents(size * 0.5f) {}

	constexpr Vector3 Size() const { return extents * 2.0f; }
	constexpr void SetSize(Vector3 value) { extents = value * 0.5f; }
	constexpr Vector3 Min() const { return center - extents; }
	constexpr Vector3 Max() const { return center + extents; }
	/// Makes the box span min..max. [Limit: min <= max per component]
	constexpr void SetMinMax(Vector3 min, Vector3 max)
	{
		extents = (max - min) * 0.5f;
		center = min + extents;
	}

	/// Grows the box just enough to hold point.
	constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
	/// Grows the box just enough to hold other.
	constexpr void Encapsulate(const Bounds& other)
	{
		SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
	}

	/// True when point is inside or on a face.
	constexpr bool Contains(Vector3 point) const
	{
		const Vector3 min = Min();
		const Vector3 max = Max();
		return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
		       point.z <= max.z;
	}
	/// True when the boxes share a point; touching faces count.
	constexpr bool Intersects(const Bounds& other) const
	{
		const Vector3 min = Min();
		const Vector3 max = Max();
		const Vector3 otherMin = other.Min();
		const Vector3 otherMax = other.Max();
		return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
		       min.z <= otherMax.z && max.z >= otherMin.z;
	}
	/// The point of the box nearest to point (point itself when inside).
	constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Max(Min(), Vector3::Min(point, Max())); }
	/// True when ray meets the box at or after its origin.
	bool IntersectRay(const Ray& ray) const;
	/// As IntersectRay(ray), and distance receives the distance along the ray to the first point of the box (0 when
	/// the origin is inside); distance is left unchanged on a miss.
	bool IntersectRay(const Ray& ray, float& distance) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b)
{
	return a.center == b.center && a.extents == b.extents;
}

} // namespace platform::math
