/*
 * Ages the points each LateUpdate, drops expired ones, adds the current position in front and
 * passes the list to SetPositions.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform::render
{

void TrailRenderer::Clear()
{
	points.clear();
	ages.clear();
	SetPositions(points);
}

void TrailRenderer::LateUpdate()
{
	const float delta = core::Time::DeltaTime();
	std::size_t kept = 0;
	for (std::size_t i = 0; i < points.size(); ++i)
	{
		ages[i] += delta;
		if (ages[i] <= time)
		{
			// Survivors move down in order, both arrays alike: ages 1, 4, 6 with time 5 keep two
			// points.
			points[kept] = points[i];
			ages[kept] = ages[i];
			++kept;
		}
	}
	points.resize(kept);
	ages.resize(kept);
	const math::Vector3 here = GetTransform().Position();
	if (emitting && (points.empty() || (here - points.front()).Magnitude() >= minVertexDistance))
	{
		points.insert(points.begin(), here);
		ages.insert(ages.begin(), 0.0f);
	}
	SetPositions(points);
}

} // namespace platform::render
