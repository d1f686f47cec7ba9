/*
 * Turns crafting, disassembling and quest-completion events into daily-quest commands. Start
 * resolves the modules, subscribes to them, then rolls and scores once; OnDestroy takes the
 * subscriptions back. Item events go through TryScoreQuests, which picks quests by the type TypeOf
 * reads from the definitions, while a completed quest leads to CheckCompleteAll. Quest state is
 * read straight from the module but changed through SharedLogicCommand.
 */
#include "ui/meta/daily/MetaDailyQuestsManager.h"

#include "backend/client/SharedTime.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CraftModule.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shared_logic/modules/DisassemblingModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

void MetaDailyQuestsManager::TryRerollQuests()
{
	// Both stay null until Start unless SetClock was called, so an early call does nothing.
	if (dailyQuests == nullptr || clock == nullptr)
	{
		return;
	}
	const platform::runtime::DateTime now = clock->Now();
	const std::optional<platform::runtime::DateTime> lastRoll = dailyQuests->LastRollDateTime();
	// Whole days are compared, not elapsed hours: a roll at 23:50 allows another at 00:05, while
	// one at 00:05 blocks the rest of that day. A clock that reads an earlier day does not roll.
	if (!lastRoll || now.CalendarDay() > lastRoll->CalendarDay())
	{
		SharedLogicCommand::DailyQuestsModule::RollState(now.Ticks());
	}
}

void MetaDailyQuestsManager::CheckCompleteAll()
{
	if (dailyQuests == nullptr)
	{
		return;
	}
	std::optional<std::string> completeAllId;
	int32_t completeAllPoints = 0;
	int32_t completed = 0;
	for (const M::DailyQuestState& quest : dailyQuests->QuestsStates())
	{
		const Zarnok::DailyQuestType* type = TypeOf(quest.id);
		// The complete-all quest is kept out of the count even when complete, or it would count
		// towards itself. A quest whose type is unknown still counts once complete.
		if (type != nullptr && *type == Zarnok::DailyQuestType::CompleteAll)
		{
			completeAllId = quest.id;
			completeAllPoints = quest.progressPoints;
		}
		else if (quest.isComplete)
		{
			++completed;
		}
	}
	// A roll always adds one complete-all quest; a profile that never rolled has none to score.
	if (completeAllId && completed - completeAllPoints > 0)
	{
		// Only the difference is sent: with three other quests complete and 1 point already
		// scored, this sends 2. At a difference of 0 nothing is sent, so the check can be repeated
		// freely.
		SharedLogicCommand::DailyQuestsModule::TryScoreQuest(completeAllId, completed - completeAllPoints);
	}
}

void MetaDailyQuestsManager::TryScoreQuests(Zarnok::DailyQuestType type, int32_t points)
{
	if (dailyQuests == nullptr)
	{
		return;
	}
	// The commands change the module's list while it is walked.
	dailyQuestsStatesBuffer.assign(dailyQuests->QuestsStates().begin(), dailyQuests->QuestsStates().end());
	for (const M::DailyQuestState& quest : dailyQuestsStatesBuffer)
	{
		const Zarnok::DailyQuestType* questType = TypeOf(quest.id);
		if (questType != nullptr && *questType == type)
		{
			SharedLogicCommand::DailyQuestsModule::TryScoreQuest(quest.id, points);
		}
	}
}

void MetaDailyQuestsManager::OnQuestCompleted(std::string questId)
{
	const Zarnok::DailyQuestType* type = TypeOf(questId);
	// Completing the complete-all quest does not change the number of other quests complete, so it
	// needs no new check. An id without a known type does get one.
	if (type == nullptr || *type != Zarnok::DailyQuestType::CompleteAll)
	{
		CheckCompleteAll();
	}
}

void MetaDailyQuestsManager::OnItemCrafted(std::string /*allocatedId*/)
{
	TryScoreQuests(Zarnok::DailyQuestType::Craft, 1);
}

void MetaDailyQuestsManager::OnItemDisassembled(std::string /*allocatedId*/, std::string /*defId*/,
                                                std::vector<M::ItemData> /*items*/)
{
	TryScoreQuests(Zarnok::DailyQuestType::Scrap, 1);
}

void MetaDailyQuestsManager::Awake()
{
	dailyQuestsStatesBuffer.reserve(4);
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<MetaDailyQuestsManager>(
		platform::core::Handle<MetaDailyQuestsManager>(this));
}

void MetaDailyQuestsManager::Start()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	dailyQuests = container.Resolve<M::DailyQuestsModule>();
	craft = container.Resolve<M::CraftModule>();
	disassembling = container.Resolve<M::DisassemblingModule>();
	definitions = container.Resolve<Zarnok::Definitions>();
	// A clock set before Start is kept.
	if (clock == nullptr)
	{
		clock = container.Resolve<TavrikLib::Backend::SharedTime>();
	}
	if (dailyQuests != nullptr)
	{
		dailyQuests->onQuestCompleted.Subscribe(BindMethod<&MetaDailyQuestsManager::OnQuestCompleted>(this));
	}
	if (craft != nullptr)
	{
		craft->OnItemCrafted.Subscribe(BindMethod<&MetaDailyQuestsManager::OnItemCrafted>(this));
	}
	if (disassembling != nullptr)
	{
		disassembling->OnItemDisassembled.Subscribe(BindMethod<&MetaDailyQuestsManager::OnItemDisassembled>(this));
	}
	// Runs after the subscriptions, so completions raised from here on are heard. The roll goes
	// before the check so that the check is made for the current day's set.
	TryRerollQuests();
	CheckCompleteAll();
}

void MetaDailyQuestsManager::OnDestroy()
{
	// The modules are shared and can outlive this component, so a subscription left behind would
	// call a destroyed object. Each delegate is bound afresh and must name the same method and
	// object as in Start.
	if (dailyQuests != nullptr)
	{
		dailyQuests->onQuestCompleted.Unsubscribe(BindMethod<&MetaDailyQuestsManager::OnQuestCompleted>(this));
	}
	if (craft != nullptr)
	{
		craft->OnItemCrafted.Unsubscribe(BindMethod<&MetaDailyQuestsManager::OnItemCrafted>(this));
	}
	if (disassembling != nullptr)
	{
		disassembling->OnItemDisassembled.Unsubscribe(BindMethod<&MetaDailyQuestsManager::OnItemDisassembled>(this));
	}
	DependencyInjectionCore::ContainerHolder::Container().UnregisterInstance<MetaDailyQuestsManager>(this);
}

const Zarnok::DailyQuestType* MetaDailyQuestsManager::TypeOf(const std::optional<std::string>& questId) const
{
	if (definitions == nullptr || !questId)
	{
		return nullptr;
	}
	// Find gives a pointer to the stored definition pointer, or null for an unknown id. The result
	// points into the definitions and is not owned by the caller.
	const Zarnok::DailyQuestDef* const* def = definitions->DailyQuestDefDict.Find(*questId);
	return def != nullptr ? &(*def)->Type : nullptr;
}

} // namespace Zarnok::UI
