#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zarnok
{

/// The hits of one fan of rays.
struct SpreadRaycastsResult
{
	std::vector<platform::physics::RaycastHit> Hits;
	int RaysCount = 0;
};

/// Casts fans of physics rays about the world vertical: the centre ray first, then +s, -s, +2s, -2s and so on,
/// where the ray count is spreadAngle / angleStep truncated and made odd, and s = spreadAngle / ray count.
/// Stateless; main thread only.
namespace SpreadRaycaster
{

/// The ray count of a fan. [Limit: angleStep > 0]
int RaysCount(float spreadAngle, float angleStep);
/// Degrees off the start direction of ray index (0 the centre) of a fan of raysCount rays over spreadAngle.
float RayOffset(int index, int raysCount, float spreadAngle);

/// startDir turned by angleOffset degrees about the world vertical, cast from origin up to distance.
std::optional<platform::physics::RaycastHit> ProcessRay(platform::math::Vector3 origin,
                                                        platform::math::Vector3 startDir, float angleOffset,
                                                        float distance, std::uint32_t layerMask,
                                                        platform::physics::QueryTriggerInteraction triggers);
/// Every hit of the fan, in ray order, into the cleared hits; returns the ray count.
int SpreadRaycastAllRays(std::uint32_t layerMask, platform::physics::QueryTriggerInteraction triggers,
                         std::vector<platform::physics::RaycastHit>& hits, platform::math::Vector3 origin,
                         platform::math::Vector3 startDir, float spreadAngle, float angleStep, float distance);
/// The same fan into result; RaysCount = spreadAngle / angleStep truncated. True when something was hit.
bool SpreadRaycastAllRays(std::uint32_t layerMask, platform::physics::QueryTriggerInteraction triggers,
                          SpreadRaycastsResult& result, platform::math::Vector3 origin,
                          platform::math::Vector3 startDir, float spreadAngle, float angleStep, float distance);
/// The first hit in ray order; none when no ray hits.
std::optional<platform::physics::RaycastHit>
SpreadRaycastUntilFirstHit(std::uint32_t layerMask, platform::physics::QueryTriggerInteraction triggers,
                           platform::math::Vector3 origin, platform::math::Vector3 startDir, float spreadAngle,
                           float angleStep, float distance);

} // namespace SpreadRaycaster

} // namespace Zarnok
