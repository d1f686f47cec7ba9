/*
 * Derives the player's rank from State.RankPoints and the rank table, pays out rank rewards and
 * tracks unlocked maps. The current rank is not stored: each query scans the definitions, so the
 * table needs no particular order. A claim makes two passes over the same reward rows, first a
 * check that changes no state of this module, then the grant, and records the rank last. Item
 * rewards go through itemsRouting, which is bound in OnDependenciesResolved, so that call must
 * come before a claim.
 */
#include "shared_logic/modules/ProgressionModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/IRecipeUnlocker.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/RewardCount.h"

#include <algorithm>
#include <stdexcept>

namespace TavrikLib::SharedLogic::Modules
{

namespace
{

// Both the list and its entries are optional: an absent list holds no id, and an entry without a
// value is unequal to every id.
bool Contains(const std::optional<std::vector<std::optional<std::string>>>& list, const std::string& id)
{
	return list && std::find(list->begin(), list->end(), id) != list->end();
}

} // namespace

ProgressionModule::ProgressionModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, onRankPointsGained(context.ScheduledActionCaller)
	, onRankChanged(context.ScheduledActionCaller)
	, onRankRewardsClaimed(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void ProgressionModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	// Fails now for an empty rank table rather than at the first gain.
	MaxRankPoints();
}

void ProgressionModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	// The accessor creates the list even when no map is unlocked by default, so a new state
	// carries an empty list rather than an absent one.
	std::vector<std::optional<std::string>>& maps = UnlockedMaps();
	for (const Zarnok::MapDef& map : defs.MapDefs)
	{
		if (map.IsUnlockedByDefault)
		{
			maps.push_back(map.Id);
		}
	}
	if (!maps.empty())
	{
		State.PrefferedMapId = maps.front();
	}
	State.ClaimedRanksRewardsIds.emplace();
}

void ProgressionModule::AddRankPoints_DEV(int32_t amount)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	AddRankPoints(amount);
}

void ProgressionModule::TryClaimRewards(const std::optional<std::string>& rankId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	const std::string id = rankId.value_or(std::string());
	// Tested before the rank is looked up, so a claimed rank that has since left the definitions
	// is still reported as claimed, not as missing.
	if (GetRewardClaimState(id))
	{
		throw platform::runtime::RuntimeError("Rewards for rank '" + id +
		                                      "' have been claimed already! Stop cheating >:(");
	}
	if (!GetRankAchievementState(id))
	{
		return;
	}
	const std::vector<const Zarnok::RankRewardDef*> rewards = RewardsOf(id);
	// A refused item ends the claim with a plain return, which undoes nothing, so the refusal has
	// to be found before the first row is granted.
	if (!CanGrantRewards(rewards))
	{
		return;
	}
	for (const Zarnok::RankRewardDef* reward : rewards)
	{
		GrantReward(*reward);
	}
	// Written only after every grant went through. GetRewardClaimState reads this list, so from
	// here on a second claim of the rank throws.
	ClaimedRanks().push_back(id);
	onRankRewardsClaimed.Schedule(id);
}

void ProgressionModule::RememberMapSelection(const std::optional<std::string>& mapId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	State.PrefferedMapId = mapId;
}

void ProgressionModule::AddRankPoints(int32_t amount)
{
	// Taken before the points are written, since the rank is computed from them and the old one
	// could not be recovered afterwards.
	const std::optional<std::string> rankBefore = GetCurrentRankId();
	const int32_t points = State.RankPoints;
	const int32_t max = MaxRankPoints();
	// Clamp(points + amount, points, max) on the exact sum, so a huge amount cannot wrap below the total. The lower
	// bound wins over the upper one, which only matters for a total above a lowered maximum.
	const int64_t sum = int64_t{points} + amount;
	// With a maximum of 100: 90 + 30 gives 120 and is stored as 100; 90 - 5 gives 85 and stays 90;
	// 120 + 0 comes down to 100, while 120 - 5 stays 120. The cast is exact because sum then lies
	// between points and max.
	State.RankPoints = sum < points ? points : (sum > max ? max : static_cast<int32_t>(sum));
	onRankPointsGained.Schedule(State.RankPoints, amount);
	const std::optional<std::string> rankAfter = GetCurrentRankId();
	// A change is always upward: a total brought down to the maximum still reaches the top rank.
	// Passing several ranks in one gain raises a single event, for the last one reached.
	if (rankAfter != rankBefore)
	{
		onRankChanged.Schedule(rankAfter.value_or(std::string()));
	}
}

void ProgressionModule::UnlockMap(const std::string& mapId)
{
	if (!Contains(State.UnlockedMapIds, mapId))
	{
		UnlockedMaps().push_back(mapId);
	}
}

int32_t ProgressionModule::MaxRankPoints() const
{
	if (defs.RankDefs.empty())
	{
		throw std::logic_error("The rank table is empty");
	}
	// Starts from the first row rather than 0, so the result is always a value found in the table,
	// even if all of them are negative.
	int32_t max = defs.RankDefs.front().RequiredPoints;
	for (const Zarnok::RankDef& rank : defs.RankDefs)
	{
		max = std::max(max, rank.RequiredPoints);
	}
	return max;
}

std::optional<std::string> ProgressionModule::GetCurrentRankId() const
{
	return GetRankId(State.RankPoints);
}

std::optional<std::string> ProgressionModule::GetRankId(int32_t points) const
{
	// Descending, stable: of equal RequiredPoints the first in the definitions is the one met first.
	const Zarnok::RankDef* best = nullptr;
	// For ranks A 0, B 100 and C 100 at 150 points, A is taken first, B replaces it, and C does
	// not because 100 > 100 is false; the result is B.
	for (const Zarnok::RankDef& rank : defs.RankDefs)
	{
		if (points >= rank.RequiredPoints && (best == nullptr || rank.RequiredPoints > best->RequiredPoints))
		{
			best = &rank;
		}
	}
	return best != nullptr ? std::optional<std::string>(best->Id) : std::nullopt;
}

std::optional<std::string> ProgressionModule::GetNextRankId(const std::string& fromRankId) const
{
	const auto from = std::find_if(defs.RankDefs.begin(), defs.RankDefs.end(),
	                               [&](const Zarnok::RankDef& rank) { return rank.Id == fromRankId; });
	if (from == defs.RankDefs.end())
	{
		throw platform::runtime::NoMatchingElementError();
	}
	// Ascending, stable: the lowest RequiredPoints above the rank's, the first in the definitions on a tie.
	const Zarnok::RankDef* next = nullptr;
	// The comparison with the starting rank is strict, so a rank tied with it is not a next rank:
	// with requirements 0, 100 and 100, either of the last two gives none.
	for (const Zarnok::RankDef& rank : defs.RankDefs)
	{
		if (rank.RequiredPoints > from->RequiredPoints &&
		    (next == nullptr || rank.RequiredPoints < next->RequiredPoints))
		{
			next = &rank;
		}
	}
	return next != nullptr ? std::optional<std::string>(next->Id) : std::nullopt;
}

bool ProgressionModule::GetRankAchievementState(const std::string& rankId) const
{
	return GetRankAchievementState(RequireRank(rankId));
}

bool ProgressionModule::GetRankAchievementState(const Zarnok::RankDef& rankDef) const
{
	return State.RankPoints >= rankDef.RequiredPoints;
}

bool ProgressionModule::GetRewardClaimState(const std::string& rankId) const
{
	return Contains(State.ClaimedRanksRewardsIds, rankId);
}

int32_t ProgressionModule::GetAvailableRewardsCount() const
{
	int32_t count = 0;
	for (const Zarnok::RankRewardDef& reward : defs.RankRewardDefs)
	{
		// A reward row naming an undefined rank is left out of the count. RequireRank would throw
		// here and make the whole query fail for one such row.
		const Zarnok::RankDef* const* rank = defs.RankDefDict.Find(reward.RankId);
		if (rank != nullptr && GetRankAchievementState(**rank) && !GetRewardClaimState(reward.RankId))
		{
			++count;
		}
	}
	return count;
}

int32_t ProgressionModule::GetUnachievedRanksCount() const
{
	return static_cast<int32_t>(std::count_if(defs.RankDefs.begin(), defs.RankDefs.end(),
	                                          [&](const Zarnok::RankDef& rank)
	                                          { return rank.RequiredPoints > State.RankPoints; }));
}

bool ProgressionModule::GetMapLockState(const std::string& mapId) const
{
	return !Contains(State.UnlockedMapIds, mapId);
}

const Zarnok::RankDef& ProgressionModule::RequireRank(const std::string& rankId) const
{
	// The dictionary holds pointers to the definitions, so the outer pointer tells whether the id
	// was found and the second dereference reaches the rank itself.
	const Zarnok::RankDef* const* rank = defs.RankDefDict.Find(rankId);
	if (rank == nullptr)
	{
		throw platform::runtime::RuntimeError("Missing 'RankDef' matching id '" + rankId + "'!");
	}
	return **rank;
}

bool ProgressionModule::CanGrantRewards(const std::vector<const Zarnok::RankRewardDef*>& rewards) const
{
	// Each row is judged against the storage as it is now, without the rows before it. With room
	// for 3, two rows of 2 of the same item both pass, and the second AddItem is what fails.
	for (const Zarnok::RankRewardDef* reward : rewards)
	{
		switch (reward->RewardType)
		{
			case Zarnok::RankRewardType::Item:
				if (!itemsRouting->ItemCanBeAdded(ItemData{reward->RewardParamA, RewardCount(reward->RewardParamB)}))
				{
					return false;
				}
				break;
			case Zarnok::RankRewardType::Recipe:
				// Called for the lookup alone: a missing unlocker has to surface here, before
				// GrantReward has handed out an item from an earlier row.
				RequireModule<IRecipeUnlocker>(SharedLogic());
				break;
			case Zarnok::RankRewardType::Map:
				break;
			default:
				// Rejecting unknown types here is what lets GrantReward go without a default case;
				// a new reward type needs a case in both switches.
				throw platform::runtime::RuntimeError(
					"You forgot to implement reward claiming logic for 'RankRewardType." +
					std::to_string(static_cast<int32_t>(reward->RewardType)) + "'!");
		}
	}
	return true;
}

void ProgressionModule::GrantReward(const Zarnok::RankRewardDef& reward)
{
	switch (reward.RewardType)
	{
		case Zarnok::RankRewardType::Recipe:
			RequireModule<IRecipeUnlocker>(SharedLogic()).UnlockRecipeId(reward.RewardParamA);
			break;
		case Zarnok::RankRewardType::Map:
			UnlockMap(reward.RewardParamA);
			break;
		case Zarnok::RankRewardType::Item:
			// Checked by CanGrantRewards; only two rows of one item can together overflow its storage, and the
			// error then undoes the whole claim.
			if (!itemsRouting->AddItem(ItemData{reward.RewardParamA, RewardCount(reward.RewardParamB)}).Success)
			{
				throw platform::runtime::RuntimeError("Rank reward item '" + reward.RewardParamA +
				                                      "' does not fit its storage");
			}
			break;
	}
}

std::vector<const Zarnok::RankRewardDef*> ProgressionModule::RewardsOf(const std::string& rankId) const
{
	// The pointers refer to rows inside defs.RankRewardDefs and are valid only while that table
	// stays unchanged. Their order is the order in which rewards are granted.
	std::vector<const Zarnok::RankRewardDef*> rewards;
	for (const Zarnok::RankRewardDef& reward : defs.RankRewardDefs)
	{
		if (reward.RankId == rankId)
		{
			rewards.push_back(&reward);
		}
	}
	return rewards;
}

std::vector<std::optional<std::string>>& ProgressionModule::UnlockedMaps()
{
	// The list may be absent, so writers go through this accessor, which creates it on first use;
	// the const queries read the optional directly and leave it absent.
	return State.UnlockedMapIds ? *State.UnlockedMapIds : State.UnlockedMapIds.emplace();
}

std::vector<std::optional<std::string>>& ProgressionModule::ClaimedRanks()
{
	return State.ClaimedRanksRewardsIds ? *State.ClaimedRanksRewardsIds : State.ClaimedRanksRewardsIds.emplace();
}

} // namespace TavrikLib::SharedLogic::Modules
