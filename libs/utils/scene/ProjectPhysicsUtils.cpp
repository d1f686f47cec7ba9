/*
 * Finds the first thing a ray hits that the caller has not asked to skip, by two routes. One walks
 * along the ray and casts again from just past each hit on the owner; the other gathers the hits
 * of one cast and picks the nearest acceptable one. The second route keeps its hits and its
 * one-entry ignore list in function-local statics that the next call overwrites, so the chosen hit
 * is copied out to the caller.
 */
#include "libs/utils/scene/ProjectPhysicsUtils.h"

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

// A hit without a collider gives nullptr, so a null owner or a null entry in an ignore list
// matches such hits.
const PhysicsUtils::Transform* TransformOf(const PhysicsUtils::RaycastHit& hit)
{
	return hit.collider != nullptr ? &hit.collider->GetTransform() : nullptr;
}

/// The nearest hit whose transform is not ignored (of equally near ones, the later); false with a cleared hit.
bool Nearest(std::span<const PhysicsUtils::RaycastHit> hits, PhysicsUtils::Vector3 start,
             std::span<const PhysicsUtils::Transform* const> ignoreList, PhysicsUtils::RaycastHit& hit)
{
	hit = PhysicsUtils::RaycastHit{};
	bool found = false;
	float best = std::numeric_limits<float>::max();
	for (const PhysicsUtils::RaycastHit& candidate : hits)
	{
		// Squared distances sort like distances and need no root: hits 3 and 2 units away give 9
		// and 4, so the second replaces the first.
		const float squared = (candidate.point - start).SqrMagnitude();
		// The cheap distance test comes first, so the ignore list is searched only for candidates
		// that could still win.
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
			hit = *found;
			return true;
		}
		// For a unit direction, a budget of 10 and the owner hit 4 units ahead, 6 remain and the
		// next cast starts at 4.01. Without the small step it could hit the same surface again.
		distance -= Vector3::Distance(start, found->point);
		start = found->point + direction * 0.01f;
	}
	// On failure hit keeps what the caller passed in, unlike the ignore-list casts, which clear
	// it.
	return false;
}

bool PhysicsUtils::RaycastWithIgnoredTransform(Vector3 start, Vector3 direction, RaycastHit& hit, float distance,
                                               std::uint32_t mask, QueryTriggerInteraction triggerInteraction,
                                               const Transform* ignoredTransform)
{
	std::vector<const Transform*>& ignored = TransformsBuffer();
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
	// A count below 20 shows the set is complete. Exactly 20 is ambiguous, so it takes the
	// allocating search too.
	if (count < HitsBufferSize)
	{
		return Nearest(std::span(buffer).first(static_cast<std::size_t>(count)), start, ignoreList, hit);
	}
	// The buffer fills in no distance order, so a full one may have left out the nearest hit.
	const std::vector<RaycastHit> all = Physics::RaycastAll(start, direction, distance, mask, triggerInteraction);
	return Nearest(all, start, ignoreList, hit);
}

} // namespace Project::Utils
