/*
 * Keeps the points in a vector behind one mutex. Queries scan it from the front and return copies,
 * so a result stays valid when a later add reallocates the vector.
 */
#include "backend/server_shared/DeployedPointsOfInterest.h"

#include <algorithm>

namespace TavrikLib::ServerShared::GlobalConflict
{

void DeployedPointsOfInterest::AddDeployed(const std::optional<PointOfInterest>& poi, bool skipExpired)
{
	if (!poi.has_value())
	{
		return;
	}
	// The comparison is strict, so a point whose NextDeploy equals the current time is still
	// added.
	if (skipExpired && poi->NextDeploy < clock.UtcNow())
	{
		return;
	}
	std::lock_guard lock(sync);
	points.push_back(*poi);
}

std::optional<PointOfInterest> DeployedPointsOfInterest::GetTeamPoi(std::string_view poiId, std::string_view team) const
{
	std::lock_guard lock(sync);
	// Adding does not merge duplicates; the earliest added match wins.
	const auto found =
		std::find_if(points.begin(), points.end(),
	                 [&](const PointOfInterest& point) { return point.Id == poiId && point.OwnerTeam == team; });
	if (found == points.end())
	{
		return std::nullopt;
	}
	return *found;
}

bool DeployedPointsOfInterest::HasTeamPoi(std::string_view poiId, std::string_view team) const
{
	// GetTeamPoi takes the lock. Locking here as well would lock the non-recursive mutex twice.
	return GetTeamPoi(poiId, team).has_value();
}

std::vector<PointOfInterest> DeployedPointsOfInterest::GetTeamPois(std::string_view team) const
{
	std::lock_guard lock(sync);
	std::vector<PointOfInterest> result;
	std::copy_if(points.begin(), points.end(), std::back_inserter(result),
	             [&](const PointOfInterest& point) { return point.OwnerTeam == team; });
	return result;
}

int32_t DeployedPointsOfInterest::Count() const
{
	std::lock_guard lock(sync);
	return static_cast<int32_t>(points.size());
}

} // namespace TavrikLib::ServerShared::GlobalConflict
