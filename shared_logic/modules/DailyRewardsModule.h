#pragma once

#include "platform/runtime/Enum.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zarnok
{
class Definitions;
}

namespace TavrikLib::SharedLogic::Modules
{

class ItemsRoutingModule;

/// One calendar day; moves Locked -> Available -> Claimed only.
enum class DailyRewardState : uint8_t
{
	Locked = 0,
	Available = 1,
	Claimed = 2,
};
ZARNOK_DESCRIBE_ENUM(DailyRewardState, Locked, Available, Claimed);

/// Wire: [RewardsStates, LastRewardUnlockTimestamp]; with three reward rows a new state is 92 93 00 00 00 00.
struct DailyRewardModuleState
{
	/// One entry per reward row, day 0 first.
	std::optional<std::vector<DailyRewardState>> RewardsStates;
	/// 100 ns ticks of the command time of the last unlock; 0 before the first.
	int64_t LastRewardUnlockTimestamp = 0;
};
ZARNOK_WIRE_RECORD(DailyRewardModuleState, ZARNOK_WIRE_KEY(0, RewardsStates),
                   ZARNOK_WIRE_KEY(1, LastRewardUnlockTimestamp));

/// The login calendar: each launch on a later UTC date than the last unlock makes the next locked reward
/// available (one per launch), and the player claims available rewards, each once. The list follows the reward
/// rows: a stored list is cut or extended (Locked) to their number when it is loaded.
class DailyRewardsModule : public SharedLogicBase::SharedLogicModule<DailyRewardModuleState>
{
public:
	explicit DailyRewardsModule(SharedLogicBase::ModuleContext& context);

	/// (day index, new state).
	SharedLogicBase::ScheduledAction<int32_t, DailyRewardState> onRewardStateChanged;
	/// (currency, amount) when a claimed reward is a currency item.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneyGained;

	void OnDependenciesResolved() override;
	/// One Locked entry per reward row; timestamp 0, so the first launch unlocks day 0.
	void MakeDefaultState() override;
	/// Decodes, then fits the list to the reward rows (a removed row's day is dropped, an added row's day is
	/// Locked).
	void SetSerializedState(std::span<const uint8_t> bytes) override;

	/// Command: when some day is locked and the command's UTC date is later than the last unlock's, stores the
	/// command time and makes the first locked day Available. At most one day per command.
	void TryUnlockTodaysReward();
	/// Command: grants an Available day's reward and marks it Claimed; a Locked day does nothing, and
	/// neither does a day whose item its storage refuses (it stays Available for a later claim). Throws
	/// IndexOutOfRangeError outside the list, RuntimeError "Rewards for day '<day + 1>' have been claimed already!
	/// Stop cheating >:(" for a Claimed day, and the grant's own errors (unknown item, no recipe storage); the
	/// state is then unchanged.
	void TryClaimReward(int32_t dayIndex);

	/// The state of the day. Throws IndexOutOfRangeError outside the list.
	DailyRewardState GetRewardState(int32_t dayIndex) const;
	bool AnyRewardsOfState(DailyRewardState state) const;
	int32_t CountRewardsOfState(DailyRewardState state) const;

private:
	/// Grants the reward row of the day; false when the item's storage refused it (nothing was granted).
	bool Grant(int32_t dayIndex);
	std::vector<DailyRewardState>& Days();

	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
