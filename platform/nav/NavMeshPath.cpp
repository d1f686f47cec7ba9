/*
 * Copies a path's corners into a caller's buffer, cut off at its size, and resets a path while
 * keeping its storage.
 */
#include "platform/nav/NavMeshPath.h"

#include <algorithm>

namespace platform::nav
{

int NavMeshPath::GetCornersNonAlloc(std::span<math::Vector3> out) const
{
	const std::size_t count = std::min(out.size(), corners.size());
	std::copy_n(corners.begin(), count, out.begin());
	return static_cast<int>(count);
}

void NavMeshPath::ClearCorners()
{
	corners.clear();
	status = NavMeshPathStatus::PathInvalid;
}

} // namespace platform::nav
