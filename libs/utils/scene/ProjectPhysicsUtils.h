#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <span>

namespace platform::core
{
class Transform;
}

namespace Project::Utils
{

/// Ray casts that skip given transforms, through shared buffers (20 hits). Main thread only, not re-entrant.
struct PhysicsUtils
{
	using Vector3 = platform::math::Vector3;
	using RaycastHit = platform::physics::RaycastHit;
	using Transform = platform::core::Transform;
	using QueryTriggerInteraction = platform::physics::QueryTriggerInteraction;

	static constexpr int HitsBufferSize = 20;

	/// Casts again past every hit on owner (the budget shrinks by the distance to that hit; the restart is 0.01
	/// beyond it); true with the first hit on anything else.
	static bool RaycastIgnoreOwner(Vector3 start, Vector3 direction, RaycastHit& hit, float distance,
	                               std::uint32_t mask, QueryTriggerInteraction triggerInteraction,
	                               const Transform* owner);
	/// RaycastWithIgnoreList with ignoredTransform alone.
	static bool RaycastWithIgnoredTransform(Vector3 start, Vector3 direction, RaycastHit& hit, float distance,
	                                        std::uint32_t mask, QueryTriggerInteraction triggerInteraction,
	                                        const Transform* ignoredTransform);
	/// The nearest hit whose transform is not in ignoreList (of equally near ones, the later in the buffer); false
	/// with a cleared hit when none. Up to 20 hits are read without allocating; a ray with more hits is searched
	/// whole, so the nearest is never lost.
	static bool RaycastWithIgnoreList(Vector3 start, Vector3 direction, RaycastHit& hit, float distance,
	                                  std::uint32_t mask, QueryTriggerInteraction triggerInteraction,
	                                  std::span<const Transform* const> ignoreList);
};

} // namespace Project::Utils
