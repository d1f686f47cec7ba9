/*
 * Answers questions about a conflict's map and its points of interest without changing them. Node
 * queries build on GetNode and OwnedByTeam, while IsDeployable combines the team and general
 * checks with a time check. Time-based checks use the given moment, or the clock when there is
 * none.
 */
#include "backend/server_shared/GlobalConflictExtensions.h"

#include "platform/runtime/Format.h"

#include <stdexcept>

namespace TavrikLib::ServerShared::Sources::GlobalConflict
{

using platform::runtime::DateTime;

const Model::NodeState& GlobalConflictExtensions::GetNode(const Model::GlobalConflictState& conflict, int32_t id)
{
	if (conflict.Map.has_value())
	{
		for (const auto& node : conflict.Map->Nodes)
		{
			if (node.Id == id)
			{
				return node;
			}
		}
	}
	throw std::out_of_range(platform::runtime::Format("Node {0} not found in conflict '{1}'", id, conflict.Id));
}

// Goes one link out from each held node. Results are copies and are not deduplicated, so a node
// linked from two held nodes appears twice.
std::vector<Model::NodeState> GlobalConflictExtensions::GetReachableNodes(const Model::GlobalConflictState& conflict,
                                                                          std::string_view team, bool includeOwned)
{
	std::vector<Model::NodeState> result;
	if (!conflict.Map.has_value())
	{
		return result;
	}
	for (const auto& held : conflict.Map->Nodes)
	{
		if (!OwnedByTeam(held, team))
		{
			continue;
		}
		for (const int32_t linkedId : held.LinkedNodes)
		{
			// A linked id that is not on the map makes GetNode throw, which ends the whole query.
			const auto& linked = GetNode(conflict, linkedId);
			if (linked.NodeStatus != Model::NodeStatus::Base && (includeOwned || linked.Owner != team))
			{
				result.push_back(linked);
			}
		}
	}
	return result;
}

bool GlobalConflictExtensions::OwnedByTeam(const Model::NodeState& node, std::string_view team)
{
	return (node.NodeStatus == Model::NodeStatus::Base && node.BaseForTeam == team) || node.Owner == team;
}

bool GlobalConflictExtensions::IsGeneralPoi(const Model::PointOfInterest& poi)
{
	return poi.GeneralLevel > 0;
}

bool GlobalConflictExtensions::IsTeamValid(const Model::PointOfInterest& poi, const Model::PlayerState* player)
{
	// A point without an owner team suits everyone, even a null player.
	return poi.OwnerTeam.empty() || (player != nullptr && poi.OwnerTeam == player->TeamId);
}

bool GlobalConflictExtensions::IsGeneralValid(const Model::PointOfInterest& poi, const Model::PlayerState* player)
{
	// Levels must be equal, not merely high enough: a level 2 point rejects a level 3 player.
	return poi.GeneralLevel <= 0 || (player != nullptr && poi.GeneralLevel == player->GeneralLevel);
}

bool GlobalConflictExtensions::IsDeployed(const Model::PointOfInterest& poi, std::optional<DateTime> dt, int32_t onNode,
                                          const platform::runtime::IClock& clock)
{
	const DateTime reference = dt.value_or(clock.UtcNow());
	const bool deployed = poi.NodeId > 0 && poi.NextDeploy > DateTime::MinValue() && poi.NextDeploy > reference;
	// Zero for onNode means any node.
	return deployed && (onNode == 0 || onNode == poi.NodeId);
}

bool GlobalConflictExtensions::IsDeployable(const Model::PointOfInterest& poi, const Model::PlayerState* player,
                                            std::optional<DateTime> dt, const platform::runtime::IClock& clock)
{
	if (poi.Auto || !IsGeneralValid(poi, player) || !IsTeamValid(poi, player))
	{
		return false;
	}
	// With NextDeploy at 12:00, IsDeployed's time check holds at 11:59 and this one from 12:00 on,
	// so they never overlap for the same moment.
	return poi.NextDeploy <= dt.value_or(clock.UtcNow());
}

} // namespace TavrikLib::ServerShared::Sources::GlobalConflict
