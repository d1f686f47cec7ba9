#include "platform/math/Bounds.h"

#include <utility>

namespace platform::math
{

bool Bounds::IntersectRay(const Ray& ray) const
{
	float distance = 0.0f;
	return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
	// Slab test: clip the ray's parameter range [0, inf) against the three pairs of faces.
	const Vector3 min = Min();
	const Vector3 max = Max();
	const float origins[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
	const float directions[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
	const float mins[3] = {min.x, min.y, min.z};
	const float maxes[3] = {max.x, max.y, max.z};
	float enter = 0.0f;
	float exit = Mathf::Infinity;
	for (int axis = 0; axis < 3; ++axis)
	{
		if (directions[axis] == 0.0f)
		{
			// Parallel to this slab: inside it for the whole ray or never.
			if (origins[axis] < mins[axis] || origins[axis] > maxes[axis])
			{
				return false;
			}
			continue;
		}
		float slabEnter = (mins[axis] - origins[axis]) / directions[axis];
		float slabExit = (maxes[axis] - origins[axis]) / directions[axis];
		if (slabEnter > slabExit)
		{
			std::swap(slabEnter, slabExit);
		}
		enter = Mathf::Max(enter, slabEnter);
		exit = Mathf::Min(exit, slabExit);
		if (enter > exit)
		{
			return false;
		}
	}
	distance = enter;
	return true;
}

} // namespace platform::math
