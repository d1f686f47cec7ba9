#pragma once

#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/WeightedChoice.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct DailyQuestDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class ItemsRoutingModule;
class ProgressionModule;

/// One quest of the day. Wire: a value record [id, progressPoints, isComplete, isClaimed]; nil in its place fails
/// the read.
struct DailyQuestState
{
	/// The DailyQuestDef id.
	std::optional<std::string> id;
	/// 0..TargetPoints.
	int32_t progressPoints = 0;
	bool isComplete = false;
	/// Only after isComplete.
	bool isClaimed = false;

	friend bool operator==(const DailyQuestState&, const DailyQuestState&) = default;
};
ZARNOK_WIRE_RECORD(DailyQuestState, ZARNOK_WIRE_KEY(0, id), ZARNOK_WIRE_KEY(1, progressPoints),
                   ZARNOK_WIRE_KEY(2, isComplete), ZARNOK_WIRE_KEY(3, isClaimed));
ZARNOK_WIRE_VALUE_RECORD(DailyQuestState);

/// Wire: [QuestsStates, LastStateRollTimestamp, QuestsInspected]; a new state is 93 90 00 c2.
struct DailyQuestsModuleState
{
	/// The day's quests in roll order: three drawn ones, then the CompleteAll one; empty before the first roll.
	std::optional<std::vector<DailyQuestState>> QuestsStates;
	/// 100 ns ticks of the last roll (its timestamp argument); 0 before the first.
	int64_t LastStateRollTimestamp = 0;
	/// The player opened the quest panel since the last roll.
	bool QuestsInspected = false;
};
ZARNOK_WIRE_RECORD(DailyQuestsModuleState, ZARNOK_WIRE_KEY(0, QuestsStates), ZARNOK_WIRE_KEY(1, LastStateRollTimestamp),
                   ZARNOK_WIRE_KEY(2, QuestsInspected));

/// The player's four daily quests: three drawn by weight from the quest table with a generator seeded from the
/// roll's timestamp, and one CompleteAll quest. A quest gathers progress up to its target; a complete quest's
/// reward is claimed once.
class DailyQuestsModule : public SharedLogicBase::SharedLogicModule<DailyQuestsModuleState>
{
public:
	/// Quests drawn from the general pool per roll.
	static constexpr int32_t GeneralQuestsCount = 3;

	explicit DailyQuestsModule(SharedLogicBase::ModuleContext& context);

	/// (quest id, points added, new progress).
	SharedLogicBase::ScheduledAction<std::string, int32_t, int32_t> onQuestScored;
	SharedLogicBase::ScheduledAction<std::string> onQuestCompleted;
	SharedLogicBase::ScheduledAction<std::string> onRewardClaimed;
	SharedLogicBase::ScheduledAction<> onQuestsRolled;
	SharedLogicBase::ScheduledAction<> onQuestsInspected;
	/// (currency, amount) when a claimed reward is a currency item.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneyGained;

	void OnDependenciesResolved() override;
	/// No quests, timestamp 0, not inspected.
	void MakeDefaultState() override;

	/// Command: replaces the quests by a new roll seeded with the low 32 bits of `timestamp` (100 ns ticks) and
	/// stores it as the roll time. At most one roll per UTC day: nothing happens unless the day of `timestamp` is
	/// later than that of the last roll and not later than the command's own day.
	///
	/// General pool: the non-CompleteAll quests, in definitions order, that were not in the previous roll and
	/// whose Extraction map, or MonsterHunt mob's map (its first MapMobDef), is unlocked; when fewer than
	/// GeneralQuestsCount qualify, the previous roll's quests are admitted again. Three weighted draws without
	/// repeats from it, then one from the CompleteAll quests. Throws, before any change, ArgumentOutOfRangeError
	/// "Looks like there are not enough DailyQuestDefs!" when a pool is still too small, and
	/// NoMatchingElementError for a MonsterHunt target without MapMobDef.
	void RollState(int64_t timestamp);
	/// Command: sets QuestsInspected and schedules onQuestsInspected.
	void RememberQuestsInspected();
	/// Command: adds progress to the current quest `id`, clamped to its target; completes it at the target. An id
	/// not among the quests, a complete quest or an amount that adds nothing does nothing. Throws KeyNotFoundError
	/// when a current quest's id has no definition.
	void TryScoreQuest(const std::optional<std::string>& id, int32_t amount);
	/// Command: grants the reward of a complete, unclaimed current quest and marks it claimed. An id not among the
	/// quests, an incomplete or claimed quest, or a reward its storage refuses does nothing. Throws
	/// KeyNotFoundError when the quest's id has no definition, and the errors of items routing (unknown item).
	void TryClaimReward(const std::optional<std::string>& id);

	/// The current quests (empty before the first roll).
	const std::vector<DailyQuestState>& QuestsStates() const;
	bool QuestsInspected() const { return State.QuestsInspected; }
	/// The time of the last roll; none when the stored ticks are no valid date.
	std::optional<platform::runtime::DateTime> LastRollDateTime() const;
	/// A copy of the first current quest with this id. Throws RuntimeError "There is no 'DailyQuestState' matching
	/// id '<id>'!" when none matches.
	DailyQuestState GetQuestState(const std::string& id) const;
	/// Current quests that are complete and not claimed.
	int32_t GetCompleteUnclaimedQuestsCount() const;

private:
	/// The quests admitted to the general draw, in definitions order.
	std::vector<const Zarnok::DailyQuestDef*> GeneralPool(bool admitPreviousRoll) const;
	bool IsPlayable(const Zarnok::DailyQuestDef& quest) const;
	bool WasRolledLast(const std::string& questId) const;
	/// Draws `count` quests without repeats; the pool must hold at least `count`.
	void Draw(SharedLogicBase::SubtractiveRandom& random, std::vector<const Zarnok::DailyQuestDef*> pool, int32_t count,
	          std::vector<DailyQuestState>& quests);
	DailyQuestState* FindQuest(const std::optional<std::string>& id);
	const Zarnok::DailyQuestDef& RequireDef(const std::string& id) const;

	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
	ProgressionModule* progression = nullptr;
	SharedLogicBase::WeightedChoice weightedChoice;
};

} // namespace TavrikLib::SharedLogic::Modules
