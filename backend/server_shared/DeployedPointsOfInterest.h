#pragma once

#include "backend/server_shared/GlobalConflictState.h"
#include "platform/runtime/Clock.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace TavrikLib::ServerShared::GlobalConflict
{

/// Thread-safe registry of deployed points of interest, in insertion order. Every member takes the one lock.
class DeployedPointsOfInterest
{
public:
	/// `utcClock` gives the current UTC time for skipping expired points; it must outlive the registry and be safe
	/// from the threads that add.
	explicit DeployedPointsOfInterest(const platform::runtime::IClock& utcClock) : clock(utcClock) {}

	/// Appends `poi`; nothing for std::nullopt. With `skipExpired`, a point whose NextDeploy is earlier than now is
	/// not added.
	void AddDeployed(const std::optional<PointOfInterest>& poi, bool skipExpired);
	/// The first point with this Id and OwnerTeam, or std::nullopt.
	std::optional<PointOfInterest> GetTeamPoi(std::string_view poiId, std::string_view team) const;
	/// Whether GetTeamPoi finds one.
	bool HasTeamPoi(std::string_view poiId, std::string_view team) const;
	/// A copy of the points owned by `team`, in insertion order.
	std::vector<PointOfInterest> GetTeamPois(std::string_view team) const;
	/// The number of registered points.
	int32_t Count() const;

private:
	const platform::runtime::IClock& clock;
	mutable std::mutex sync;
	std::vector<PointOfInterest> points;
};

} // namespace TavrikLib::ServerShared::GlobalConflict
