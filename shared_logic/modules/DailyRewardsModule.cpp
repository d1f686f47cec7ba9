/*
 * Runs a reward calendar with one state per reward row. TryUnlockTodaysReward opens the first
 * locked day at most once per calendar day, and TryClaimReward pays an open day through Grant and
 * then marks it claimed. A day's index addresses both the stored list and the reward rows, so the
 * two must have equal length; MakeDefaultState and SetSerializedState see to that.
 * OnDependenciesResolved must run before an item reward can be granted.
 */
#include "shared_logic/modules/DailyRewardsModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/IRecipeUnlocker.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/RewardCount.h"

#include <algorithm>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{

DailyRewardsModule::DailyRewardsModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, onRewardStateChanged(context.ScheduledActionCaller)
	, onMoneyGained(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void DailyRewardsModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
}

void DailyRewardsModule::MakeDefaultState()
{
	// Value-initialised entries are 0, which is Locked, so no fill value is needed.
	State = DailyRewardModuleState{std::vector<DailyRewardState>(defs.DailyRewardDefs.size()), 0};
}

void DailyRewardsModule::SetSerializedState(std::span<const uint8_t> bytes)
{
	SharedLogicModule::SetSerializedState(bytes);
	// Five stored days with seven rows gain two Locked days at the end; with three rows the last
	// two days are dropped.
	Days().resize(defs.DailyRewardDefs.size(), DailyRewardState::Locked);
}

void DailyRewardsModule::TryUnlockTodaysReward()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	std::vector<DailyRewardState>& days = Days();
	// Days that are available but unclaimed do not hold back the next one; only the first Locked
	// entry matters.
	const auto firstLocked = std::find(days.begin(), days.end(), DailyRewardState::Locked);
	if (firstLocked == days.end())
	{
		return;
	}
	const int64_t now = CommandTimestamp().Ticks();
	// Compares calendar days, not elapsed time: an unlock at 23:50 allows the next at 00:10. After
	// three days away, still only one day opens.
	if (now / platform::runtime::TicksPerDay <= State.LastRewardUnlockTimestamp / platform::runtime::TicksPerDay)
	{
		return;
	}
	State.LastRewardUnlockTimestamp = now;
	*firstLocked = DailyRewardState::Available;
	onRewardStateChanged.Schedule(static_cast<int32_t>(firstLocked - days.begin()), DailyRewardState::Available);
}

void DailyRewardsModule::TryClaimReward(int32_t dayIndex)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Throws for an index outside the list, so the indexing further down needs no check of its
	// own.
	const DailyRewardState state = GetRewardState(dayIndex);
	if (state == DailyRewardState::Locked)
	{
		return;
	}
	if (state == DailyRewardState::Claimed)
	{
		// The index starts at 0 but the message counts from 1, so index 0 reads as day '1'.
		throw platform::runtime::RuntimeError("Rewards for day '" + std::to_string(dayIndex + 1) +
		                                      "' have been claimed already! Stop cheating >:(");
	}
	// Must come before the claimed mark: if the grant refuses or throws, the day stays Available.
	if (!Grant(dayIndex))
	{
		return;
	}
	Days()[static_cast<std::size_t>(dayIndex)] = DailyRewardState::Claimed;
	onRewardStateChanged.Schedule(dayIndex, DailyRewardState::Claimed);
}

DailyRewardState DailyRewardsModule::GetRewardState(int32_t dayIndex) const
{
	if (!State.RewardsStates || dayIndex < 0 || static_cast<std::size_t>(dayIndex) >= State.RewardsStates->size())
	{
		throw platform::runtime::IndexOutOfRangeError();
	}
	return (*State.RewardsStates)[static_cast<std::size_t>(dayIndex)];
}

bool DailyRewardsModule::AnyRewardsOfState(DailyRewardState state) const
{
	return CountRewardsOfState(state) > 0;
}

int32_t DailyRewardsModule::CountRewardsOfState(DailyRewardState state) const
{
	return State.RewardsStates
	           ? static_cast<int32_t>(std::count(State.RewardsStates->begin(), State.RewardsStates->end(), state))
	           : 0;
}

bool DailyRewardsModule::Grant(int32_t dayIndex)
{
	const Zarnok::DailyRewardDef& reward = defs.DailyRewardDefs.at(static_cast<std::size_t>(dayIndex));
	if (reward.Type == Zarnok::DailyRewardType::Recipe)
	{
		// Looked up at the time of the claim, so a missing unlocker shows only when a recipe is
		// claimed. ParamA is the recipe id here and the item id in the branch below.
		RequireModule<IRecipeUnlocker>(SharedLogic()).UnlockRecipeId(reward.ParamA);
	}
	else if (reward.Type == Zarnok::DailyRewardType::Item)
	{
		const int32_t count = RewardCount(reward.ParamB);
		if (!itemsRouting->AddItem(ItemData{reward.ParamA, count}).Success)
		{
			// Leaves before the money action, so a refused currency reward is not announced.
			return false;
		}
		for (const Zarnok::CurrencyDef& currency : defs.CurrencyDefs)
		{
			if (currency.ItemId == reward.ParamA)
			{
				onMoneyGained.Schedule(currency.CurrencyType, count);
				break;
			}
		}
	}
	return true;
}

std::vector<DailyRewardState>& DailyRewardsModule::Days()
{
	// Creates an empty list when the state has none, so callers can always write through the
	// reference.
	return State.RewardsStates ? *State.RewardsStates : State.RewardsStates.emplace();
}

} // namespace TavrikLib::SharedLogic::Modules
