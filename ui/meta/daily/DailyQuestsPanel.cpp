/*
 * Keeps a list of quest cards in step with the quests module while the panel is enabled. Awake
 * resolves the services and builds the pool, OnEnable creates the cards and subscribes, and
 * OnDisable undoes both. Two maps tie cards to quest ids, one for each direction: module events
 * find their card by id, and a click finds its quest by card. A click only sends a claim command;
 * the card takes its claimed look when the module raises onRewardClaimed.
 */
#include "ui/meta/daily/DailyQuestsPanel.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CopyFonts.h"
#include "ui/meta/daily/DailyQuestWidget.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

std::span<DailyQuestWidget* const> DailyQuestsPanel::Widgets() const
{
	// Without a pool the span is empty, so callers can loop over it without a check.
	return pool != nullptr ? pool->ActiveObjects() : std::span<DailyQuestWidget* const>{};
}

DailyQuestWidget* DailyQuestsPanel::WidgetOf(const std::string& questId) const
{
	const auto found = widgetsInstances.find(questId);
	return found != widgetsInstances.end() ? found->second : nullptr;
}

void DailyQuestsPanel::OnClickClaim(DailyQuestWidget* widget)
{
	const auto found = widgetsIds.find(widget);
	if (found == widgetsIds.end() || dailyQuests == nullptr)
	{
		return;
	}
	// The module is asked instead of the card, so the decision rests on the quest's current state
	// and not on what was last drawn.
	const M::DailyQuestState quest = dailyQuests->GetQuestState(found->second);
	if (quest.isComplete && !quest.isClaimed)
	{
		SharedLogicCommand::DailyQuestsModule::TryClaimReward(found->second);
	}
}

void DailyQuestsPanel::Awake()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	dailyQuests = container.Resolve<M::DailyQuestsModule>();
	definitions = container.Resolve<Zarnok::Definitions>();
	// With either handle unset there is no pool, and CreateWidgets then returns at once.
	if (widgetTemplate && widgetsParent)
	{
		pool = std::make_unique<OlvernLib::UI::ChildComponentPool<DailyQuestWidget>>(*widgetTemplate,
		                                                                              widgetsParent->GetTransform());
	}
}

void DailyQuestsPanel::OnEnable()
{
	// Cards are made before subscribing, so the handlers below find the maps already filled.
	CreateWidgets();
	if (dailyQuests == nullptr)
	{
		return;
	}
	dailyQuests->onQuestScored.Subscribe(BindMethod<&DailyQuestsPanel::OnQuestScored>(this));
	dailyQuests->onQuestsRolled.Subscribe(BindMethod<&DailyQuestsPanel::OnQuestsRolled>(this));
	dailyQuests->onRewardClaimed.Subscribe(BindMethod<&DailyQuestsPanel::OnRewardClaimed>(this));
	if (!dailyQuests->QuestsInspected())
	{
		SharedLogicCommand::DailyQuestsModule::RememberQuestsInspected();
	}
}

void DailyQuestsPanel::OnDisable()
{
	if (dailyQuests != nullptr)
	{
		dailyQuests->onQuestScored.Unsubscribe(BindMethod<&DailyQuestsPanel::OnQuestScored>(this));
		dailyQuests->onQuestsRolled.Unsubscribe(BindMethod<&DailyQuestsPanel::OnQuestsRolled>(this));
		dailyQuests->onRewardClaimed.Unsubscribe(BindMethod<&DailyQuestsPanel::OnRewardClaimed>(this));
	}
	// Comes after unsubscribing, so the panel has stopped listening to the module by the time its
	// cards go.
	ReleaseWidgets();
}

void DailyQuestsPanel::CreateWidgets()
{
	if (pool == nullptr || dailyQuests == nullptr || definitions == nullptr)
	{
		return;
	}
	for (const M::DailyQuestState& quest : dailyQuests->QuestsStates())
	{
		// The id is optional. A quest without one is treated like an id the definitions lack: it
		// is logged and skipped before a card is taken from the pool, so it leaves no blank card.
		const Zarnok::DailyQuestDef* const* def = quest.id ? definitions->DailyQuestDefDict.Find(*quest.id) : nullptr;
		if (def == nullptr)
		{
			platform::core::Log::Error("DailyQuestsPanel: the quest '" + quest.id.value_or("") +
			                           "' is not in the definitions");
			continue;
		}
		DailyQuestWidget& widget = pool->GetObject();
		CopyFonts(widgetTemplate->Object(), widget.Object());
		widget.Inject();
		// A failure to apply the design is logged here, and the card still gets its progress,
		// content and click handler.
		try
		{
			// Completion is tested first, so an incomplete quest is InProgress whatever isClaimed
			// says.
			widget.DisplayState(!quest.isComplete ? DailyQuestWidgetState::InProgress
			                    : quest.isClaimed ? DailyQuestWidgetState::RewardClaimed
			                                      : DailyQuestWidgetState::RewardAvailable);
		}
		catch (const std::exception& error)
		{
			platform::core::Log::Exception(error, "DailyQuestsPanel");
		}
		if (quest.isComplete)
		{
			widget.DisplayProgressCompleted();
		}
		else
		{
			widget.DisplayProgress(quest.progressPoints, **def);
		}
		widget.DisplayContent(**def);
		widget.onClickClaim.Add(BindMethod<&DailyQuestsPanel::OnClickClaim>(this));
		// A pooled card may sit anywhere among its siblings. Moving each one to the end in turn
		// leaves the cards in the order of QuestsStates.
		widget.GetTransform().SetAsLastSibling();
		// Both maps are filled here and cleared together in ReleaseWidgets. Their card pointers
		// are borrowed from the pool.
		widgetsInstances[*quest.id] = &widget;
		widgetsIds[&widget] = *quest.id;
	}
}

void DailyQuestsPanel::ReleaseWidgets()
{
	if (pool != nullptr)
	{
		// CreateWidgets adds the click handler on each use of a card, so it is taken off as the
		// card goes back; a reused card then starts without it.
		pool->ReturnAllToPool([this](DailyQuestWidget& widget)
		                      { widget.onClickClaim.Remove(BindMethod<&DailyQuestsPanel::OnClickClaim>(this)); });
	}
	widgetsInstances.clear();
	widgetsIds.clear();
}

void DailyQuestsPanel::OnQuestScored(std::string questId, int32_t /*pointsGained*/, int32_t pointsUpdated)
{
	DailyQuestWidget* widget = WidgetOf(questId);
	const Zarnok::DailyQuestDef* const* def = definitions != nullptr ? definitions->DailyQuestDefDict.Find(questId)
	                                                                 : nullptr;
	if (widget == nullptr || def == nullptr)
	{
		return;
	}
	// The module pointer needs no test here, since OnEnable subscribes this handler only when the
	// module exists.
	if (dailyQuests->GetQuestState(questId).isComplete)
	{
		widget->DisplayProgressCompleted();
		// A quest completed while shown can be claimed at once.
		widget->DisplayState(DailyQuestWidgetState::RewardAvailable);
	}
	else
	{
		widget->DisplayProgress(pointsUpdated, **def);
	}
}

void DailyQuestsPanel::OnQuestsRolled()
{
	// The old cards go back first, so the pool can hand them out again and the maps hold only the
	// new roll.
	ReleaseWidgets();
	CreateWidgets();
}

void DailyQuestsPanel::OnRewardClaimed(std::string questId)
{
	if (DailyQuestWidget* widget = WidgetOf(questId))
	{
		widget->DisplayState(DailyQuestWidgetState::RewardClaimed);
	}
	// The sound does not depend on the card: it plays even when the claimed quest has none.
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D("ui_reward", 1.0f);
	}
}

} // namespace Zarnok::UI
