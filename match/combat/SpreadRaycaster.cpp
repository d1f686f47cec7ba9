/*
 * Probes a flat fan of directions with single raycasts. The ray count is derived from the angles
 * first, then each index is turned into an offset from the centre and cast. One form gathers the
 * hits of the whole fan and the other stops at the first hit, but both walk the rays in the same
 * centre-outward order.
 */
#include "match/combat/SpreadRaycaster.h"

#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"

namespace Zarnok::SpreadRaycaster
{

using platform::math::Vector3;
using platform::physics::Physics;
using platform::physics::QueryTriggerInteraction;
using platform::physics::RaycastHit;

int RaysCount(float spreadAngle, float angleStep)
{
	// An odd count gives one centre ray and equal numbers on both sides: 60 degrees at step 5
	// gives 12, raised to 13, while 65 gives 13 and stays. A spread narrower than the step gives
	// 0, raised to the centre ray alone.
	const int count = static_cast<int>(spreadAngle / angleStep);
	return count % 2 == 0 ? count + 1 : count;
}

float RayOffset(int index, int raysCount, float spreadAngle)
{
	if (index == 0)
	{
		return 0.0f;
	}
	const float step = spreadAngle / static_cast<float>(raysCount);
	const int i = index - 1;
	// Indices pair up around the centre: 1 and 2 give +step and -step, 3 and 4 give twice that.
	// With 13 rays over 60 degrees the step is about 4.62, so the outermost rays lie near 27.7
	// degrees, inside the half angle of 30.
	const float offset = step * static_cast<float>(i / 2 + 1);
	return i % 2 == 0 ? offset : -offset;
}

std::optional<RaycastHit> ProcessRay(Vector3 origin, Vector3 startDir, float angleOffset, float distance,
                                     std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
	const Vector3 direction = platform::math::Quaternion::AngleAxis(angleOffset, Vector3::Up()) * startDir;
	return Physics::Raycast(origin, direction, distance, layerMask, triggers);
}

int SpreadRaycastAllRays(std::uint32_t layerMask, QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits,
                         Vector3 origin, Vector3 startDir, float spreadAngle, float angleStep, float distance)
{
	hits.clear();
	const int raysCount = RaysCount(spreadAngle, angleStep);
	for (int index = 0; index < raysCount; ++index)
	{
		const float offset = RayOffset(index, raysCount, spreadAngle);
		if (const auto hit = ProcessRay(origin, startDir, offset, distance, layerMask, triggers))
		{
			hits.push_back(*hit);
		}
	}
	// Rays that miss add nothing to hits, so comparing its size with this count tells whether the
	// whole fan was blocked.
	return raysCount;
}

bool SpreadRaycastAllRays(std::uint32_t layerMask, QueryTriggerInteraction triggers, SpreadRaycastsResult& result,
                          Vector3 origin, Vector3 startDir, float spreadAngle, float angleStep, float distance)
{
	SpreadRaycastAllRays(layerMask, triggers, result.Hits, origin, startDir, spreadAngle, angleStep, distance);
	result.RaysCount = static_cast<int>(spreadAngle / angleStep);
	return !result.Hits.empty();
}

std::optional<RaycastHit> SpreadRaycastUntilFirstHit(std::uint32_t layerMask, QueryTriggerInteraction triggers,
                                                     Vector3 origin, Vector3 startDir, float spreadAngle,
                                                     float angleStep, float distance)
{
	const int raysCount = RaysCount(spreadAngle, angleStep);
	for (int index = 0; index < raysCount; ++index)
	{
		const float offset = RayOffset(index, raysCount, spreadAngle);
		if (auto hit = ProcessRay(origin, startDir, offset, distance, layerMask, triggers))
		{
			// This is the hit closest to the centre direction, not the nearest in distance; at
			// equal offsets the positive side wins.
			return hit;
		}
	}
	return std::nullopt;
}

} // namespace Zarnok::SpreadRaycaster
