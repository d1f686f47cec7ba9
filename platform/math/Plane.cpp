/*
 * Finds how far along a ray it crosses a plane.
 */
#include "platform/math/Plane.h"

namespace platform::math
{

bool Plane::Raycast(const Ray& ray, float& enter) const
{
	const float approach = Vector3::Dot(ray.direction, normal);
	if (Mathf::Approximately(approach, 0.0f))
	{
		enter = 0.0f;
		return false;
	}
	// An origin 6 above with approach -2 gives 3.
	enter = -GetDistanceToPoint(ray.origin) / approach;
	return enter > 0.0f;
}

} // namespace platform::math
