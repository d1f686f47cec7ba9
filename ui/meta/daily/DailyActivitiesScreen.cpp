/*
 * Drives the look of the tabs and their badges. DailyActivityToggleDisplay follows its toggle and
 * does the drawing, while DailyQuestsToggle and DailyRewardsToggle turn the state of their modules
 * into calls on it. Both resolve their module in Awake, listen while enabled and recount in full
 * on an event, which is why the event arguments go unused. Events raised while they are disabled
 * are missed, so OnEnable also refreshes once.
 */
#include "ui/meta/daily/DailyActivitiesScreen.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

void DailyActivityToggleDisplay::DisplayState(bool isOn)
{
	const platform::math::Color colour = graphicsColors.Evaluate(isOn ? 1.0f : 0.0f);
	for (const platform::core::Handle<platform::ui::Graphic>& graphic : graphics)
	{
		if (graphic)
		{
			graphic->SetColor(colour);
		}
	}
	if (page)
	{
		page->SetActive(isOn);
	}
}

void DailyActivityToggleDisplay::DisplayNotification(int32_t count)
{
	if (notificationText)
	{
		notificationText->SetText(count <= 0 ? "!" : std::to_string(count));
	}
	if (notificationPivot)
	{
		notificationPivot->SetActive(true);
	}
}

void DailyActivityToggleDisplay::ClearNotification()
{
	if (notificationPivot)
	{
		notificationPivot->SetActive(false);
	}
}

void DailyActivityToggleDisplay::Awake()
{
	if (!toggle)
	{
		return;
	}
	// Only the toggle's direct parent is searched for a group; without one there the toggle keeps
	// the group it has.
	if (platform::core::SceneObject* parent = toggle->Object().Parent())
	{
		if (auto* group = parent->GetComponent<platform::ui::ToggleGroup>())
		{
			toggle->SetGroup(group);
		}
	}
	// Listening starts after the group is set, so a change caused by joining it is not heard; the
	// direct call below then draws the state the toggle ended in.
	toggle->OnValueChanged().AddListener(BindMethod<&DailyActivityToggleDisplay::DisplayState>(this));
	DisplayState(toggle->IsOn());
}

// Pairs with Awake rather than OnDisable, so the tab keeps following its toggle while this
// component is disabled.
void DailyActivityToggleDisplay::OnDestroy()
{
	if (toggle)
	{
		toggle->OnValueChanged().RemoveListener(BindMethod<&DailyActivityToggleDisplay::DisplayState>(this));
	}
}

void DailyQuestsToggle::UpdateNotification()
{
	if (!display)
	{
		return;
	}
	// The order of the branches is the priority: with 2 rewards to claim, a roll not yet inspected
	// still shows "!", and "2" appears once it is inspected.
	if (dailyQuests == nullptr)
	{
		display->ClearNotification();
	}
	else if (!dailyQuests->QuestsInspected())
	{
		// Zero asks for the "!" here, so a real count of 0 must go to ClearNotification and not
		// through this call.
		display->DisplayNotification(0);
	}
	else if (const int32_t count = dailyQuests->GetCompleteUnclaimedQuestsCount(); count > 0)
	{
		display->DisplayNotification(count);
	}
	else
	{
		display->ClearNotification();
	}
}

void DailyQuestsToggle::Awake()
{
	dailyQuests = DependencyInjectionCore::ContainerHolder::Container().Resolve<M::DailyQuestsModule>();
}

void DailyQuestsToggle::OnEnable()
{
	if (dailyQuests != nullptr)
	{
		dailyQuests->onQuestsInspected.Subscribe(BindMethod<&DailyQuestsToggle::UpdateNotification>(this));
		dailyQuests->onRewardClaimed.Subscribe(BindMethod<&DailyQuestsToggle::OnRewardClaimed>(this));
	}
	UpdateNotification();
}

void DailyQuestsToggle::OnDisable()
{
	if (dailyQuests != nullptr)
	{
		dailyQuests->onQuestsInspected.Unsubscribe(BindMethod<&DailyQuestsToggle::UpdateNotification>(this));
		dailyQuests->onRewardClaimed.Unsubscribe(BindMethod<&DailyQuestsToggle::OnRewardClaimed>(this));
	}
}

void DailyQuestsToggle::OnRewardClaimed(std::string /*questId*/)
{
	UpdateNotification();
}

void DailyRewardsToggle::UpdateNotification()
{
	if (!display)
	{
		return;
	}
	// A missing module counts as 0 and hides the badge. Only counts above 0 are passed on, so this
	// tab does not show "!".
	const int32_t count = dailyRewards != nullptr ? dailyRewards->CountRewardsOfState(M::DailyRewardState::Available) : 0;
	if (count > 0)
	{
		display->DisplayNotification(count);
	}
	else
	{
		display->ClearNotification();
	}
}

void DailyRewardsToggle::Awake()
{
	dailyRewards = DependencyInjectionCore::ContainerHolder::Container().Resolve<M::DailyRewardsModule>();
}

void DailyRewardsToggle::OnEnable()
{
	if (dailyRewards != nullptr)
	{
		dailyRewards->onRewardStateChanged.Subscribe(BindMethod<&DailyRewardsToggle::OnRewardStateChanged>(this));
	}
	UpdateNotification();
}

void DailyRewardsToggle::OnDisable()
{
	if (dailyRewards != nullptr)
	{
		dailyRewards->onRewardStateChanged.Unsubscribe(BindMethod<&DailyRewardsToggle::OnRewardStateChanged>(this));
	}
}

void DailyRewardsToggle::OnRewardStateChanged(int32_t /*dayIndex*/, M::DailyRewardState /*state*/)
{
	UpdateNotification();
}

} // namespace Zarnok::UI
