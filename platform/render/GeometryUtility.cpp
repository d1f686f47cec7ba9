#include "platform/render/GeometryUtility.h"

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace platform::render::GeometryUtility
{
namespace
{

math::Plane PlaneFrom(math::Vector4 coefficients)
{
	const math::Vector3 normal(coefficients.x, coefficients.y, coefficients.z);
	const float length = normal.Magnitude();
	if (length <= 0.0f)
	{
		return math::Plane();
	}
	math::Plane plane;
	plane.normal = normal / length;
	plane.distance = coefficients.w / length;
	return plane;
}

math::Vector4 Add(math::Vector4 a, math::Vector4 b)
{
	return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

math::Vector4 Subtract(math::Vector4 a, math::Vector4 b)
{
	return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

} // namespace

std::array<math::Plane, 6> CalculateFrustumPlanes(const Camera& camera)
{
	return CalculateFrustumPlanes(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

std::array<math::Plane, 6> CalculateFrustumPlanes(const math::Matrix4x4& worldToClip)
{
	// A clip-space point is inside when -w <= x, y, z <= w; each inequality is a plane in world space.
	const math::Vector4 x = worldToClip.GetRow(0);
	const math::Vector4 y = worldToClip.GetRow(1);
	const math::Vector4 z = worldToClip.GetRow(2);
	const math::Vector4 w = worldToClip.GetRow(3);
	return {PlaneFrom(Add(w, x)),      PlaneFrom(Subtract(w, x)), PlaneFrom(Add(w, y)),
	        PlaneFrom(Subtract(w, y)), PlaneFrom(Add(w, z)),      PlaneFrom(Subtract(w, z))};
}

bool TestPlanesAABB(std::span<const math::Plane> planes, const math::Bounds& bounds)
{
	for (const math::Plane& plane : planes)
	{
		// The box corner farthest along the normal; when even it is outside, the whole box is.
		const math::Vector3 extents = bounds.extents;
		const float reach = math::Mathf::Abs(plane.normal.x) * extents.x +
		                    math::Mathf::Abs(plane.normal.y) * extents.y + math::Mathf::Abs(plane.normal.z) * extents.z;
		if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f)
		{
			return false;
		}
	}
	return true;
}

} // namespace platform::render::GeometryUtility
