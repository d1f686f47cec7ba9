#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct RankDef;
struct RankRewardDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class ItemsRoutingModule;

/// Wire: [RankPoints, UnlockedMapIds, PrefferedMapId, ClaimedRanksRewardsIds] (the spelling is the system's).
struct ProgressionModuleState
{
	/// Rank points gathered; only grows, and never past MaxRankPoints through the module's own operations.
	int32_t RankPoints = 0;
	/// Ids of the unlocked maps, in unlock order; no id twice.
	std::optional<std::vector<std::optional<std::string>>> UnlockedMapIds;
	/// The map last chosen for matchmaking.
	std::optional<std::string> PrefferedMapId;
	/// Ids of the ranks whose rewards were claimed, in claim order; no id twice.
	std::optional<std::vector<std::optional<std::string>>> ClaimedRanksRewardsIds;
};
ZARNOK_WIRE_RECORD(ProgressionModuleState, ZARNOK_WIRE_KEY(0, RankPoints), ZARNOK_WIRE_KEY(1, UnlockedMapIds),
                   ZARNOK_WIRE_KEY(2, PrefferedMapId), ZARNOK_WIRE_KEY(3, ClaimedRanksRewardsIds));

/// The player's rank (points that only grow, up to the largest RequiredPoints of the rank table), the rewards of
/// each reached rank (claimed once per rank), the unlocked maps and the map chosen for matchmaking.
///
/// Rank order: ranks sorted by RequiredPoints, a stable sort, so of two ranks with equal points the one first in
/// the definitions wins.
class ProgressionModule : public SharedLogicBase::SharedLogicModule<ProgressionModuleState>
{
public:
	explicit ProgressionModule(SharedLogicBase::ModuleContext& context);

	/// (new total, amount asked for); raised on every AddRankPoints, also when nothing changed.
	SharedLogicBase::ScheduledAction<int32_t, int32_t> onRankPointsGained;
	/// (new rank id) when AddRankPoints moved the current rank.
	SharedLogicBase::ScheduledAction<std::string> onRankChanged;
	/// (rank id) after a successful claim.
	SharedLogicBase::ScheduledAction<std::string> onRankRewardsClaimed;

	/// Throws std::logic_error for an empty rank table.
	void OnDependenciesResolved() override;
	/// 0 points; the maps unlocked by default (definitions order), the first of them preferred (none when no map
	/// is); nothing claimed.
	void MakeDefaultState() override;

	/// Development command: AddRankPoints(amount).
	void AddRankPoints_DEV(int32_t amount);
	/// Command: grants every reward row of a reached rank, in definitions order, and records the rank as claimed
	/// (also a rank without reward rows). A rank not reached yet, or an item reward its storage refuses, does
	/// nothing. Throws, before any change: RuntimeError "Missing 'RankDef' matching id '<id>'!" for an unknown
	/// rank; RuntimeError "Rewards for rank '<id>' have been claimed already! Stop cheating >:(" for a claimed one;
	/// RuntimeError "You forgot to implement reward claiming logic for 'RankRewardType.<n>'!" for a reward type
	/// without a rule; the errors of items routing (unknown item, negative count) and of the recipe unlocker.
	void TryClaimRewards(const std::optional<std::string>& rankId);
	/// Command: stores the map as preferred, unchecked.
	void RememberMapSelection(const std::optional<std::string>& mapId);

	/// Adds rank points, clamped to [RankPoints, MaxRankPoints]: a negative amount changes nothing, and a total
	/// above MaxRankPoints (the table shrank) comes down to it. Schedules onRankPointsGained(total, amount) always
	/// and onRankChanged(id) when the current rank changed. Called by the match results module.
	void AddRankPoints(int32_t amount);
	/// Appends the map to the unlocked maps; an unlocked map changes nothing.
	void UnlockMap(const std::string& mapId);

	int32_t CurrentRankPoints() const { return State.RankPoints; }
	/// The largest RequiredPoints of this core's rank table. Throws std::logic_error for an empty table.
	int32_t MaxRankPoints() const;
	/// GetRankId(RankPoints).
	std::optional<std::string> GetCurrentRankId() const;
	/// Id of the highest rank whose RequiredPoints `points` reaches; none when it reaches no rank.
	std::optional<std::string> GetRankId(int32_t points) const;
	/// Id of the first rank (ascending order) whose RequiredPoints exceed those of `fromRankId`; none at the top.
	/// Throws NoMatchingElementError for an id without rank.
	std::optional<std::string> GetNextRankId(const std::string& fromRankId) const;
	/// Whether RankPoints reach the rank. Throws RuntimeError "Missing 'RankDef' matching id '<id>'!" for an id
	/// without rank.
	bool GetRankAchievementState(const std::string& rankId) const;
	/// Whether RankPoints reach rankDef.RequiredPoints.
	bool GetRankAchievementState(const Zarnok::RankDef& rankDef) const;
	/// Whether the rank's rewards were claimed.
	bool GetRewardClaimState(const std::string& rankId) const;
	/// Reward rows of reached, unclaimed ranks (a rank with two rows counts twice).
	int32_t GetAvailableRewardsCount() const;
	/// Ranks whose RequiredPoints are above RankPoints.
	int32_t GetUnachievedRanksCount() const;
	const std::optional<std::string>& PrefferedMapId() const { return State.PrefferedMapId; }
	/// True when the map is locked (not unlocked; also for an id that no map has).
	bool GetMapLockState(const std::string& mapId) const;

private:
	const Zarnok::RankDef& RequireRank(const std::string& rankId) const;
	/// Checks every reward row of the rank before anything is granted; false when a storage refuses an item.
	bool CanGrantRewards(const std::vector<const Zarnok::RankRewardDef*>& rewards) const;
	void GrantReward(const Zarnok::RankRewardDef& reward);
	std::vector<const Zarnok::RankRewardDef*> RewardsOf(const std::string& rankId) const;
	std::vector<std::optional<std::string>>& UnlockedMaps();
	std::vector<std::optional<std::string>>& ClaimedRanks();

	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
