#pragma once

#include "backend/server_shared/GlobalConflictState.h"
#include "platform/runtime/Clock.h"

#include <optional>
#include <string_view>
#include <vector>

namespace TavrikLib::ServerShared::Sources::GlobalConflict
{

namespace Model = TavrikLib::ServerShared::GlobalConflict;

/// Predicates and lookups over a conflict's nodes and points of interest. Stateless.
struct GlobalConflictExtensions
{
	/// The first node of the map with this Id. Throws std::out_of_range when the map is absent or has no such node.
	static const Model::NodeState& GetNode(const Model::GlobalConflictState& conflict, int32_t id);
	/// Nodes linked from the nodes `team` holds (owned, or its base), in map order and then link order, without
	/// bases and, unless `includeOwned`, without nodes the team owns. Not de-duplicated. Throws like GetNode for a
	/// link to a missing node.
	static std::vector<Model::NodeState> GetReachableNodes(const Model::GlobalConflictState& conflict,
	                                                       std::string_view team, bool includeOwned);
	/// The team's base, or a node the team owns.
	static bool OwnedByTeam(const Model::NodeState& node, std::string_view team);
	/// GeneralLevel > 0.
	static bool IsGeneralPoi(const Model::PointOfInterest& poi);
	/// Any team may use it, or `player` (may be null) belongs to its OwnerTeam.
	static bool IsTeamValid(const Model::PointOfInterest& poi, const Model::PlayerState* player);
	/// Not a general's point, or `player` (may be null) has its GeneralLevel.
	static bool IsGeneralValid(const Model::PointOfInterest& poi, const Model::PlayerState* player);
	/// On a node, with a NextDeploy later than both the smallest date-time and the reference time (`dt`, or the
	/// clock's UTC time), and on `onNode` unless it is 0.
	static bool IsDeployed(const Model::PointOfInterest& poi, std::optional<platform::runtime::DateTime> dt,
	                       int32_t onNode, const platform::runtime::IClock& clock);
	/// Not Auto, valid for the player's general level and team, and NextDeploy at or before the reference time
	/// (`dt`, or the clock's UTC time). `player` may be null.
	static bool IsDeployable(const Model::PointOfInterest& poi, const Model::PlayerState* player,
	                         std::optional<platform::runtime::DateTime> dt, const platform::runtime::IClock& clock);
};

} // namespace TavrikLib::ServerShared::Sources::GlobalConflict
