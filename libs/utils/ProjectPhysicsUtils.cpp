/*
 * Casts rays that pass over chosen transforms. RaycastIgnoreOwner repeats a single-hit cast,
 * restarting just beyond the owner each time, while RaycastWithIgnoreList makes one cast for many
 * hits and keeps the nearest that isn't listed. RaycastWithIgnoredTransform wraps its one
 * transform in a list and uses the latter. The hit and transform buffers are static and shared by
 * all calls, so these two methods must not run on several threads at once.
 */
#include "libs/utils/ProjectPhysicsUtils.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace Project::Utils
{

using platform::physics::Physics;

namespace
{

std::array<PhysicsUtils::RaycastHit, PhysicsUtils::HitsBufferSize>& HitsBuffer()
{
	static std::array<PhysicsUtils::RaycastHit, PhysicsUtils::HitsBufferSize> buffer;
	return buffer;
}

std::vector<const PhysicsUtils::Transform*>& TransformsBuffer()
{
	static std::vector<const PhysicsUtils::Transform*> buffer;
	return buffer;
}

const PhysicsUtils::Transform* TransformOf(const PhysicsUtils::RaycastHit& hit)
{
	// A hit without a collider counts as a null transform, so it is passed over when the owner or
	// a list entry is null.
	return hit.collider != nullptr ? &hit.collider->GetTransform() : nullptr;
}

} // namespace

bool PhysicsUtils::RaycastIgnoreOwner(Vector3 start, Vector3 direction, RaycastHit& hit, float distance,
                                      std::uint32_t mask, QueryTriggerInteraction triggerInteraction,
                                      const Transform* owner)
{
	// A budget that is used up hits nothing; the check also ends the walk when the owner's hit does not advance it.
	while (distance > 0.0f)
	{
		const auto found = Physics::Raycast(start, direction, distance, mask, triggerInteraction);
		if (!found)
		{
			return false;
		}
		if (TransformOf(*found) != owner)
		{
			// The caller's hit is written only on success here; RaycastWithIgnoreList resets it
			// even when nothing is found.
			hit = *found;
			return true;
		}
		// The distance must shrink before start moves, as it is measured from the old start. With
		// 10 to go and the owner hit at 2, 8 remain and, for a unit direction, the next cast
		// starts at 2.01, just past the surface.
		distance -= Vector3::Distance(start, found->point);
		start = found->point + direction * 0.01f;
	}
	return false;
}

bool PhysicsUtils::RaycastWithIgnoredTransform(Vector3 start, Vector3 direction, RaycastHit& hit, float distance,
                                               std::uint32_t mask, QueryTriggerInteraction triggerInteraction,
                                               const Transform* ignoredTransform)
{
	std::vector<const Transform*>& ignored = TransformsBuffer();
	// Clearing keeps the vector's capacity, so later calls need no new allocation.
	ignored.clear();
	ignored.push_back(ignoredTransform);
	return RaycastWithIgnoreList(start, direction, hit, distance, mask, triggerInteraction, ignored);
}

bool PhysicsUtils::RaycastWithIgnoreList(Vector3 start, Vector3 direction, RaycastHit& hit, float distance,
                                         std::uint32_t mask, QueryTriggerInteraction triggerInteraction,
                                         std::span<const Transform* const> ignoreList)
{
	auto& buffer = HitsBuffer();
	const int count = Physics::RaycastNonAlloc(start, direction, distance, mask, triggerInteraction, buffer);
	hit = RaycastHit{};
	bool found = false;
	float best = std::numeric_limits<float>::max();
	// Entries from count onwards may be left over from earlier casts and must not be read.
	for (int i = 0; i < count; ++i)
	{
		const RaycastHit& candidate = buffer[static_cast<std::size_t>(i)];
		const float squared = (candidate.point - start).SqrMagnitude();
		// Squared distances order the hits just as well without a square root. The hits are not
		// assumed to be sorted, and of two equally near ones the later wins.
		if (squared > best ||
		    std::find(ignoreList.begin(), ignoreList.end(), TransformOf(candidate)) != ignoreList.end())
		{
			continue;
		}
		hit = candidate;
		best = squared;
		found = true;
	}
	return found;
}

} // namespace Project::Utils
