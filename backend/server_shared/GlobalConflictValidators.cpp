/*
 * Checks a global conflict configuration by walking its map, teams, stages, donations, points of
 * interest and quests, and records what it finds as error messages. GlobalConflictValidatorDummy
 * owns the individual validators and passes the same state and the same message collection through
 * them in turn. Their answers come from the error count of that shared collection, so one early
 * error makes later answers false too, and the messages rather than the return values tell which
 * check failed. An absent map or stage list surfaces as an exception from RequireMap or
 * RequireStages, which the runner turns into a message.
 */
#include "backend/server_shared/GlobalConflictValidators.h"

#include "backend/server_shared/ServerUtils.h"
#include "platform/runtime/Format.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace TavrikLib::ServerShared::GlobalConflict
{

using platform::runtime::Format;

namespace
{

// Turns an absent map into an exception, so callers can use the result without a check. The
// reference points into `state` and lives no longer than it does.
const MapState& RequireMap(const GlobalConflictState& state)
{
	if (!state.Map.has_value())
	{
		throw std::invalid_argument("The conflict has no map");
	}
	return *state.Map;
}

const std::vector<StageDef>& RequireStages(const GlobalConflictState& state)
{
	if (!state.Stages.has_value())
	{
		throw std::invalid_argument("The conflict has no stage list");
	}
	return *state.Stages;
}

// Returns the first stage of `type`, or null when there is none. The pointer refers to an element
// of `stages`, so it is valid only while that vector is alive and unmodified.
const StageDef* FindStage(const std::vector<StageDef>& stages, StageType type)
{
	const auto found =
		std::find_if(stages.begin(), stages.end(), [&](const StageDef& stage) { return stage.Id == type; });
	return found == stages.end() ? nullptr : &*found;
}

bool Contains(const std::vector<int32_t>& values, int32_t value)
{
	return std::find(values.begin(), values.end(), value) != values.end();
}

// Works for both donation levels and donation bonuses, since each has Team and Level. Order and
// duplicates are kept; callers that need unique levels pass the result through Distinct.
template <class Item>
std::vector<int32_t> TeamLevels(const std::vector<Item>& items, bool team)
{
	std::vector<int32_t> levels;
	for (const auto& item : items)
	{
		if (item.Team == team)
		{
			levels.push_back(item.Level);
		}
	}
	return levels;
}

// Keeps the first occurrence of each value, so {2, 1, 2} gives {2, 1} and messages built from the
// result follow the configuration's order.
std::vector<int32_t> Distinct(const std::vector<int32_t>& values)
{
	std::vector<int32_t> result;
	for (const int32_t value : values)
	{
		if (!Contains(result, value))
		{
			result.push_back(value);
		}
	}
	return result;
}

/// Adds `text` formatted with each level of `levels` that is missing from `others`.
void ReportMissing(const std::vector<int32_t>& levels, const std::vector<int32_t>& others, std::string_view text,
                   ValidatorMessageCollection& messages)
{
	for (const int32_t level : levels)
	{
		if (!Contains(others, level))
		{
			messages.Add(MessageLevel::Error, Format(text, level));
		}
	}
}

bool NoErrors(const ValidatorMessageCollection& messages)
{
	return messages.Errors() == 0;
}

} // namespace

void ValidatorMessageCollection::Add(MessageLevel level, std::string message)
{
	messages.push_back({level, std::move(message)});
}

int32_t ValidatorMessageCollection::CountByLevel(MessageLevel level) const
{
	return static_cast<int32_t>(std::count_if(messages.begin(), messages.end(),
	                                          [&](const ValidatorMesage& item) { return item.Level == level; }));
}

bool ValidateBasics::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	if (state.Id.empty())
	{
		messages.Add(MessageLevel::Error, "Conflict ID not set");
	}
	if (state.PrizePlaces <= 0)
	{
		messages.Add(MessageLevel::Error, "PrizePlaces must be greater than 0");
	}
	if (state.PrizesCount <= 0)
	{
		messages.Add(MessageLevel::Error, "PrizesCount must be greater than 0");
	}
	if (state.MaxPointsOfInterestAtNode <= 0)
	{
		messages.Add(MessageLevel::Error, "MaxPointsOfInterestAtNode must be greater than 0");
	}
	if (state.MaxSameTypePointsOfInterestAtNode <= 0)
	{
		messages.Add(MessageLevel::Error, "MaxSameTypePointsOfInterestAtNode must be greater than 0");
	}
	// Fetched only after the scalar checks: if the map is absent this throws, and the messages
	// added above are already in the collection.
	const MapState& map = RequireMap(state);
	if (map.TextureId.empty())
	{
		messages.Add(MessageLevel::Error, "Map ID not set");
	}
	for (const auto& node : map.Nodes)
	{
		// The limits are inclusive: a coordinate of 1 or -1 is accepted, 1.5 is reported.
		if (std::fabs(node.PositionX) > 1.0f || std::fabs(node.PositionY) > 1.0f)
		{
			messages.Add(MessageLevel::Error,
			             Format("{0} position ({1},{2}) is out of the map.", node.Id, node.PositionX, node.PositionY));
		}
	}
	for (const auto& node : map.Nodes)
	{
		// A base node may have zero WinPoints; a neutral or captured one may not.
		if (node.WinPoints == 0 && node.NodeStatus != NodeStatus::Base)
		{
			messages.Add(MessageLevel::Error, Format("{0} WinPoints = 0", node.Id));
		}
	}
	return NoErrors(messages);
}

bool ValidateBaseNodeForTeam::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	const MapState& map = RequireMap(state);
	for (const auto& node : map.Nodes)
	{
		if (node.NodeStatus == NodeStatus::Base && node.BaseForTeam.empty())
		{
			messages.Add(MessageLevel::Error, Format("Set BaseForTeam for Node#{0}.", node.Id));
		}
	}
	std::map<std::string, int32_t> baseCounts;
	for (const auto& team : state.Teams)
	{
		// emplace reports false in `second` when the team already has an entry. The exception ends
		// this validator, but errors already added for unnamed bases remain.
		if (!baseCounts.emplace(team, 0).second)
		{
			throw std::invalid_argument(Format("Team '{0}' is listed more than once", team));
		}
	}
	for (const auto& node : map.Nodes)
	{
		// A name that is not a listed team finds no entry and is passed over here; ValidateTeams
		// reports it.
		const auto found = baseCounts.find(node.BaseForTeam);
		if (found != baseCounts.end())
		{
			++found->second;
		}
	}
	for (const auto& team : state.Teams)
	{
		// at() cannot throw, because the loop above inserted an entry for each team.
		if (baseCounts.at(team) == 0)
		{
			messages.Add(MessageLevel::Error, team + " dont have base node (Node Status).");
		}
	}
	return NoErrors(messages);
}

bool ValidateTeams::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	if (state.Teams.empty())
	{
		messages.Add(MessageLevel::Error, "Conflict must have at least one team");
		// Stops here because without teams every non-empty BaseForTeam would be reported too. The
		// map has not been touched yet, so its absence does not throw on this path.
		return false;
	}
	for (const auto& node : RequireMap(state).Nodes)
	{
		const bool listed = std::find(state.Teams.begin(), state.Teams.end(), node.BaseForTeam) != state.Teams.end();
		// An empty BaseForTeam is accepted here; ValidateBaseNodeForTeam reports it on nodes whose
		// status is Base.
		if (!node.BaseForTeam.empty() && !listed)
		{
			messages.Add(MessageLevel::Error,
			             Format("Node#{0}.BaseForTeam has invalid value '{1}'.", node.Id, node.BaseForTeam));
		}
	}
	return NoErrors(messages);
}

bool ValidateDonationBonusLevels::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	// Without a donation stage both lists must be empty. Each is reported separately, and the
	// level matching further down is skipped.
	if (FindStage(RequireStages(state), StageType::Donation) == nullptr)
	{
		if (!state.DonationBonusLevels.empty())
		{
			messages.Add(MessageLevel::Error, "Conflict dont has 'donation' stage but defines donation levels. Remove "
			                                  "donations from conflict or switch on donation stage");
		}
		if (!state.DonationBonuses.empty())
		{
			messages.Add(MessageLevel::Error, "Conflict dont has 'donation' stage but defines donation bonuses. Remove "
			                                  "donations from conflict or switch on donation stage");
		}
		return NoErrors(messages);
	}
	// An empty list does not end the check: with no bonuses at all, each defined level is also
	// reported below as having none.
	if (state.DonationBonusLevels.empty())
	{
		messages.Add(MessageLevel::Error,
		             "No donation bonus levels defined. Switch off donation stage or define levels.");
	}
	if (state.DonationBonuses.empty())
	{
		messages.Add(MessageLevel::Error,
		             "No donation bonuses defined. Switch off donation stage or define dontion bonuses.");
	}
	const auto teamLevels = TeamLevels(state.DonationBonusLevels, true);
	const auto personalLevels = TeamLevels(state.DonationBonusLevels, false);
	// Several bonuses may share a level, so their levels are reduced to one each to avoid repeated
	// messages. For example, team levels {1, 2} and team bonuses at {1, 1, 3} compare as {1, 2}
	// and {1, 3}: level 2 has no bonuses, and level 3 has no definition.
	const auto teamBonusLevels = Distinct(TeamLevels(state.DonationBonuses, true));
	const auto personalBonusLevels = Distinct(TeamLevels(state.DonationBonuses, false));
	ReportMissing(teamLevels, teamBonusLevels, "Team donation level {0} dont has bonuses.", messages);
	ReportMissing(teamBonusLevels, teamLevels, "Team donation bonus for level {0} defined by has no level definition.",
	              messages);
	ReportMissing(personalLevels, personalBonusLevels, "Personal donation level {0} dont has bonuses.", messages);
	ReportMissing(personalBonusLevels, personalLevels,
	              "Personal donation bonus for level {0} defined by has no level definition.", messages);
	const auto zeroLevel = [](const auto& item) { return item.Level == 0; };
	if (std::any_of(state.DonationBonusLevels.begin(), state.DonationBonusLevels.end(), zeroLevel))
	{
		messages.Add(MessageLevel::Error, "Donation level can't have zero level. Start assign levels from 1.");
	}
	if (std::any_of(state.DonationBonuses.begin(), state.DonationBonuses.end(), zeroLevel))
	{
		messages.Add(MessageLevel::Error, "Donation bonus can't have zero level. Start assign levels from 1.");
	}
	return NoErrors(messages);
}

bool ValidateStages::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	static constexpr std::string_view RequiredStages = "Conflict must contain 'battle' and 'final' stages.";
	const auto& stages = RequireStages(state);
	// An empty list gets the same message as a missing battle or final stage; an absent list has
	// already thrown in RequireStages.
	if (stages.empty())
	{
		messages.Add(MessageLevel::Error, std::string(RequiredStages));
		return false;
	}
	const StageDef* donation = FindStage(stages, StageType::Donation);
	const StageDef* battle = FindStage(stages, StageType::Battle);
	const StageDef* finalStage = FindStage(stages, StageType::Final);
	if (battle == nullptr || finalStage == nullptr)
	{
		messages.Add(MessageLevel::Error, std::string(RequiredStages));
	}
	const std::pair<const StageDef*, std::string_view> checks[] = {
		{donation, "Donation stage period is invalid."},
		{battle, "Battle stage period is invalid."},
		{finalStage, "Final stage period is invalid."},
	};
	for (const auto& [stage, message] : checks)
	{
		// A null stage is skipped: donation is optional, and a missing battle or final stage was
		// reported above.
		if (stage != nullptr && stage->Period <= platform::runtime::TimeSpan::Zero())
		{
			messages.Add(MessageLevel::Error, std::string(message));
		}
	}
	return NoErrors(messages);
}

bool ValidatePointOfInterest::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	const auto& points = state.PointsOfInterest;
	// Each rule has its own pass over the points, so messages are grouped by rule rather than by
	// point.
	for (const auto& poi : points)
	{
		if (poi.Bonuses.empty())
		{
			messages.Add(MessageLevel::Error, poi.Id + " has no bonuses defined");
		}
	}
	for (const auto& poi : points)
	{
		if (poi.DeployCooldown <= platform::runtime::TimeSpan::Zero())
		{
			messages.Add(MessageLevel::Error, poi.Id + " deploy time can't be 0");
		}
	}
	for (const auto& poi : points)
	{
		if (poi.BonusTime <= platform::runtime::TimeSpan::Zero())
		{
			messages.Add(MessageLevel::Error, poi.Id + " deploy time can't be 0");
		}
	}
	// General levels count from 1, so a GeneralsCount of 0 requires no points. With a count of 3
	// and points for levels 1 and 3, only level 2 is reported.
	for (int32_t level = 1; level <= state.GeneralsCount; ++level)
	{
		const bool defined = std::any_of(points.begin(), points.end(),
		                                 [&](const PointOfInterest& poi) { return poi.GeneralLevel == level; });
		if (!defined)
		{
			messages.Add(MessageLevel::Error, Format("PointOfInterest for general lvl {0} not defined. Remove generals "
			                                         "or add PointOfInterest for each general level",
			                                         level));
		}
	}
	return NoErrors(messages);
}

bool ValidateQuests::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	const auto& quests = state.Quests;
	for (const auto& quest : quests)
	{
		if (quest.Id.empty())
		{
			messages.Add(MessageLevel::Error, "Quest has no name.");
		}
	}
	// Holds each level once in order of first appearance, so the weight messages follow the quest
	// list instead of the map's numeric order.
	std::vector<int32_t> levels;
	// The totals are 64-bit so that adding many int32 weights does not overflow.
	std::map<int32_t, int64_t> weights;
	for (const auto& quest : quests)
	{
		if (!Contains(levels, quest.QuestLevel))
		{
			levels.push_back(quest.QuestLevel);
		}
		weights[quest.QuestLevel] += quest.Weight;
	}
	for (const int32_t level : levels)
	{
		if (weights.at(level) == 0)
		{
			messages.Add(MessageLevel::Error, Format("Total weight of all quests t lvl {0} is 0.", level));
		}
	}
	// Dereferencing the minmax_element results needs a non-empty `levels`, which holds exactly
	// when there are quests.
	if (!quests.empty())
	{
		const auto [lowest, highest] = std::minmax_element(levels.begin(), levels.end());
		if (*lowest != 0)
		{
			messages.Add(MessageLevel::Error, "Quest level 0 must be minimum level");
		}
		// The highest level is known to exist, so the scan stops before it. Levels {0, 1, 3}
		// report 2 as missed; levels {1, 2} report only the wrong minimum, since the scan starts
		// at the lowest level present.
		for (int64_t level = *lowest; level < *highest; ++level)
		{
			if (!weights.contains(static_cast<int32_t>(level)))
			{
				messages.Add(MessageLevel::Error, Format("Quest level {0} is missed in the sequence.", level));
			}
		}
	}
	for (const auto& quest : quests)
	{
		if (quest.ClientType.empty())
		{
			messages.Add(MessageLevel::Error, Format("Quest {0}. Set quest Type.", quest.Id));
		}
		if (quest.ActiveTime <= platform::runtime::TimeSpan::Zero())
		{
			messages.Add(MessageLevel::Error, Format("Quest {0} active time can't be zero", quest.Id));
		}
		if (quest.DeployCooldown <= platform::runtime::TimeSpan::Zero())
		{
			messages.Add(MessageLevel::Error, Format("Quest {0} de[loy cooldown can't be zero", quest.Id));
		}
	}
	return NoErrors(messages);
}

// The order here is the order in which the validators run and their messages appear.
GlobalConflictValidatorDummy::GlobalConflictValidatorDummy()
{
	validators.push_back(std::make_unique<ValidateBasics>());
	validators.push_back(std::make_unique<ValidateBaseNodeForTeam>());
	validators.push_back(std::make_unique<ValidateTeams>());
	validators.push_back(std::make_unique<ValidateDonationBonusLevels>());
	validators.push_back(std::make_unique<ValidateStages>());
	validators.push_back(std::make_unique<ValidatePointOfInterest>());
	validators.push_back(std::make_unique<ValidateQuests>());
}

bool GlobalConflictValidatorDummy::IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages)
{
	bool result = true;
	for (const auto& validator : validators)
	{
		// The try block sits inside the loop so that one failing validator does not stop the rest.
		// With teams listed but no map, ValidateBasics, ValidateBaseNodeForTeam and ValidateTeams
		// each add a failure message, and the stage, donation, point and quest checks still run.
		try
		{
			// The call stands to the left of && so that it runs even when `result` is already
			// false; swapped, the first failure would suppress the later validators.
			result = validator->IsValid(state, messages) && result;
		}
		catch (...)
		{
			messages.Add(MessageLevel::Error, std::string(validator->Name()) + " validator failed with error " +
			                                      ExceptionExtensions::Flatten(std::current_exception()) + "\n");
			// The exception skipped the assignment above, so the failure has to be recorded here.
			result = false;
		}
	}
	return result;
}

} // namespace TavrikLib::ServerShared::GlobalConflict
