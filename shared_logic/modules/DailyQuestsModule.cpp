/*
 * Rolls a set of daily quests, gathers progress on them and pays out their rewards. RollState
 * filters the definitions into two pools, draws from them with a generator seeded by the timestamp
 * and replaces the stored list; TryScoreQuest and TryClaimReward then move a stored quest from
 * open to complete to claimed. Stored quests hold only an id and progress, so targets and rewards
 * are read from the definitions at each use. The previous list also serves as the filter for the
 * next roll, so it must stay in place until the pools are built. Items routing and progression are
 * set in OnDependenciesResolved, which must run before rolling or claiming.
 */
#include "shared_logic/modules/DailyQuestsModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SubtractiveRandom.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/ProgressionModule.h"

#include <algorithm>

namespace TavrikLib::SharedLogic::Modules
{

namespace
{

constexpr std::string_view NotEnoughQuestsText = "Looks like there are not enough DailyQuestDefs!";

// Number of whole days since tick 0. With 864,000,000,000 ticks of 100 ns to a day, tick
// 863,999,999,999 is still day 0 and the next one is day 1. Division rounds toward zero, so -1
// would also be day 0; RollState turns negative values away before calling this.
int64_t DayOf(int64_t ticks)
{
	return ticks / platform::runtime::TicksPerDay;
}

} // namespace

DailyQuestsModule::DailyQuestsModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, onQuestScored(context.ScheduledActionCaller)
	, onQuestCompleted(context.ScheduledActionCaller)
	, onRewardClaimed(context.ScheduledActionCaller)
	, onQuestsRolled(context.ScheduledActionCaller)
	, onQuestsInspected(context.ScheduledActionCaller)
	, onMoneyGained(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void DailyQuestsModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	progression = &RequireModule<ProgressionModule>(SharedLogic());
}

void DailyQuestsModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.QuestsStates.emplace().reserve(GeneralQuestsCount + 1);
}

void DailyQuestsModule::RollState(int64_t timestamp)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// With the last roll on day 100 and the command on day 102, timestamps of days 101 and 102 are
	// accepted, while those of days 100 and 103 are ignored.
	if (timestamp < 0 || DayOf(timestamp) <= DayOf(State.LastStateRollTimestamp) ||
	    DayOf(timestamp) > DayOf(CommandTimestamp().Ticks()))
	{
		return;
	}
	std::vector<const Zarnok::DailyQuestDef*> generalPool = GeneralPool(false);
	if (generalPool.size() < GeneralQuestsCount)
	{
		// With five playable general quests, three of them in the last roll, only two are left, so
		// the pool is rebuilt with all five. Quests on locked maps stay out even then.
		generalPool = GeneralPool(true);
	}
	std::vector<const Zarnok::DailyQuestDef*> completeAllPool;
	for (const Zarnok::DailyQuestDef& quest : defs.DailyQuestDefs)
	{
		if (quest.Type == Zarnok::DailyQuestType::CompleteAll)
		{
			completeAllPool.push_back(&quest);
		}
	}
	if (generalPool.size() < GeneralQuestsCount || completeAllPool.empty())
	{
		throw platform::runtime::ArgumentOutOfRangeError(NotEnoughQuestsText);
	}

	// The same timestamp, definitions and state give the same quests. The order of the pools and
	// of the draws is therefore part of the result.
	SharedLogicBase::SubtractiveRandom random = SharedLogicBase::SubtractiveRandom::FromTimestamp(timestamp);
	std::vector<DailyQuestState> quests;
	quests.reserve(GeneralQuestsCount + 1);
	// Both calls advance one generator, so swapping them would change which quests come out.
	Draw(random, std::move(generalPool), GeneralQuestsCount, quests);
	Draw(random, std::move(completeAllPool), 1, quests);

	// The new list is built aside and moved in only after all draws, so an exception on the way
	// leaves the old roll intact.
	State.QuestsStates = std::move(quests);
	State.LastStateRollTimestamp = timestamp;
	State.QuestsInspected = false;
	onQuestsRolled.Schedule();
}

void DailyQuestsModule::RememberQuestsInspected()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	State.QuestsInspected = true;
	onQuestsInspected.Schedule();
}

void DailyQuestsModule::TryScoreQuest(const std::optional<std::string>& id, int32_t amount)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	DailyQuestState* quest = FindQuest(id);
	if (quest == nullptr)
	{
		return;
	}
	// FindQuest returns null for a missing id, so dereferencing id is valid from here on. The
	// definition is fetched before the completion test, so even a complete quest throws when its
	// definition is gone.
	const int32_t target = RequireDef(*id).TargetPoints;
	if (quest->isComplete)
	{
		return;
	}
	// Clamp(progress + amount, progress, target) on the exact sum: a huge amount cannot wrap below the progress.
	const int32_t progress = quest->progressPoints;
	const int64_t sum = int64_t{progress} + amount;
	// With progress 7 and target 10, an amount of 5 gives 12 and is cut to 10, while an amount of
	// -3 gives 4 and is held at 7.
	const int32_t updated = sum < progress ? progress : (sum > target ? target : static_cast<int32_t>(sum));
	// Also keeps progress from falling when the definition's target is now lower: progress 12 with
	// target 10 would be cut to 10, so nothing is written.
	if (updated <= progress)
	{
		return;
	}
	quest->progressPoints = updated;
	// Reports the points really gained, after clamping: going from 7 to 10 reports 3 even if the
	// amount was 5.
	onQuestScored.Schedule(*id, updated - progress, updated);
	if (updated >= target)
	{
		quest->isComplete = true;
		onQuestCompleted.Schedule(*id);
	}
}

void DailyQuestsModule::TryClaimReward(const std::optional<std::string>& id)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	DailyQuestState* quest = FindQuest(id);
	if (quest == nullptr)
	{
		return;
	}
	const Zarnok::DailyQuestDef& def = RequireDef(*id);
	if (quest->isClaimed || !quest->isComplete)
	{
		return;
	}
	// The grant comes before the claimed mark, so a refused or throwing grant leaves the quest
	// claimable later.
	if (!itemsRouting->AddItem(ItemData{def.RewardId, def.RewardAmount}).Success)
	{
		return;
	}
	quest->isClaimed = true;
	onRewardClaimed.Schedule(*id);
	// The reward has already been added above; this only finds out whether it was a currency, to
	// announce it once.
	for (const Zarnok::CurrencyDef& currency : defs.CurrencyDefs)
	{
		if (currency.ItemId == def.RewardId)
		{
			onMoneyGained.Schedule(currency.CurrencyType, def.RewardAmount);
			break;
		}
	}
}

const std::vector<DailyQuestState>& DailyQuestsModule::QuestsStates() const
{
	// Static, so the returned reference stays valid when the state holds no list.
	static const std::vector<DailyQuestState> none;
	return State.QuestsStates ? *State.QuestsStates : none;
}

std::optional<platform::runtime::DateTime> DailyQuestsModule::LastRollDateTime() const
{
	return platform::runtime::DateTime::FromTicks(State.LastStateRollTimestamp);
}

DailyQuestState DailyQuestsModule::GetQuestState(const std::string& id) const
{
	for (const DailyQuestState& quest : QuestsStates())
	{
		if (quest.id == id)
		{
			return quest;
		}
	}
	throw platform::runtime::RuntimeError("There is no 'DailyQuestState' matching id '" + id + "'!");
}

int32_t DailyQuestsModule::GetCompleteUnclaimedQuestsCount() const
{
	const std::vector<DailyQuestState>& quests = QuestsStates();
	return static_cast<int32_t>(std::count_if(quests.begin(), quests.end(),
	                                          [](const DailyQuestState& quest)
	                                          { return quest.isComplete && !quest.isClaimed; }));
}

std::vector<const Zarnok::DailyQuestDef*> DailyQuestsModule::GeneralPool(bool admitPreviousRoll) const
{
	std::vector<const Zarnok::DailyQuestDef*> pool;
	for (const Zarnok::DailyQuestDef& quest : defs.DailyQuestDefs)
	{
		// The previous-roll test runs before IsPlayable, so a quest it rejects never reaches the
		// map lookup, which can throw.
		if (quest.Type != Zarnok::DailyQuestType::CompleteAll && (admitPreviousRoll || !WasRolledLast(quest.Id)) &&
		    IsPlayable(quest))
		{
			pool.push_back(&quest);
		}
	}
	return pool;
}

// Only Extraction and MonsterHunt quests with a target depend on a map; a quest of another type,
// or without a target, is always playable.
bool DailyQuestsModule::IsPlayable(const Zarnok::DailyQuestDef& quest) const
{
	if (quest.TargetId.empty())
	{
		return true;
	}
	if (quest.Type == Zarnok::DailyQuestType::Extraction)
	{
		return !progression->GetMapLockState(quest.TargetId);
	}
	if (quest.Type == Zarnok::DailyQuestType::MonsterHunt)
	{
		// The target is a mob id here, not a map id. If several rows name the mob, the first one
		// alone decides which map must be unlocked.
		const auto mob = std::find_if(defs.MapMobDefs.begin(), defs.MapMobDefs.end(),
		                              [&](const Zarnok::MapMobDef& row) { return row.MobId == quest.TargetId; });
		if (mob == defs.MapMobDefs.end())
		{
			throw platform::runtime::NoMatchingElementError();
		}
		return !progression->GetMapLockState(mob->MapId);
	}
	return true;
}

bool DailyQuestsModule::WasRolledLast(const std::string& questId) const
{
	const std::vector<DailyQuestState>& previous = QuestsStates();
	return std::any_of(previous.begin(), previous.end(),
	                   [&](const DailyQuestState& quest) { return quest.id == questId; });
}

// Takes the pool by value because each draw removes its pick from it.
void DailyQuestsModule::Draw(SharedLogicBase::SubtractiveRandom& random, std::vector<const Zarnok::DailyQuestDef*> pool,
                             int32_t count, std::vector<DailyQuestState>& quests)
{
	for (int32_t draw = 0; draw < count; ++draw)
	{
		// Choose yields an index into the pool. Picking index 1 from weights 5, 3, 2 leaves 5, 2
		// for the next draw, so no quest can come twice.
		const auto chosen = static_cast<std::ptrdiff_t>(
			weightedChoice.Choose(random, pool, [](const Zarnok::DailyQuestDef* quest) { return quest->Weight; }));
		// The id has to be copied before the erase below, which shifts later entries onto this
		// index.
		quests.push_back(DailyQuestState{pool[static_cast<std::size_t>(chosen)]->Id, 0, false, false});
		pool.erase(pool.begin() + chosen);
	}
}

DailyQuestState* DailyQuestsModule::FindQuest(const std::optional<std::string>& id)
{
	if (!id || !State.QuestsStates)
	{
		return nullptr;
	}
	const auto quest = std::find_if(State.QuestsStates->begin(), State.QuestsStates->end(),
	                                [&](const DailyQuestState& state) { return state.id == id; });
	// Points into the stored list, so it must not be kept across a roll, which replaces that list.
	return quest != State.QuestsStates->end() ? &*quest : nullptr;
}

const Zarnok::DailyQuestDef& DailyQuestsModule::RequireDef(const std::string& id) const
{
	// The dictionary stores pointers to definitions, so Find gives a pointer to a pointer: null
	// means no such key, and a hit is dereferenced twice.
	const Zarnok::DailyQuestDef* const* def = defs.DailyQuestDefDict.Find(id);
	if (def == nullptr)
	{
		throw platform::runtime::KeyNotFoundError();
	}
	return **def;
}

} // namespace TavrikLib::SharedLogic::Modules
