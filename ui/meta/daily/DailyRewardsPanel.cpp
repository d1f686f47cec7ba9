/*
 * Drives the day cards already placed in widgets, where a card's position is its zero-based day.
 * Awake fills in the contents once, OnEnable draws the states and starts listening, and OnDisable
 * stops. A click on an available day sends a claim command, and the new look arrives separately
 * through onRewardStateChanged. Display errors are caught card by card and logged, so one bad day
 * does not stop the others.
 */
#include "ui/meta/daily/DailyRewardsPanel.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/daily/DailyRewardWidget.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

void DailyRewardsPanel::OnClickWidget(DailyRewardWidget* widget)
{
	const auto found = std::find_if(widgets.begin(), widgets.end(),
	                                [widget](const platform::core::Handle<DailyRewardWidget>& card)
	                                { return card.Get() == widget; });
	// The null test matters even after a successful search, because an empty slot in widgets would
	// match a null widget.
	if (widget == nullptr || found == widgets.end() || dailyRewards == nullptr)
	{
		return;
	}
	// The position gives the day: the third card is day index 2.
	const auto day = static_cast<int32_t>(found - widgets.begin());
	try
	{
		if (dailyRewards->GetRewardState(day) == M::DailyRewardState::Available)
		{
			SharedLogicCommand::DailyRewardsModule::TryClaimReward(day);
		}
	}
	catch (const std::exception& error)
	{
		platform::core::Log::Exception(error, "DailyRewardsPanel");
	}
}

void DailyRewardsPanel::OnRewardStateChanged(int32_t dayIndex, M::DailyRewardState state)
{
	// Days without a card are skipped here, but a claim still plays its sound below.
	if (dayIndex >= 0 && static_cast<std::size_t>(dayIndex) < widgets.size() && widgets[dayIndex])
	{
		ShowState(*widgets[dayIndex], state);
	}
	if (state == M::DailyRewardState::Claimed)
	{
		if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
		{
			audio->Play2D("ui_reward", 1.0f);
		}
	}
}

void DailyRewardsPanel::Awake()
{
	dailyRewards = DependencyInjectionCore::ContainerHolder::Container().Resolve<M::DailyRewardsModule>();
	for (std::size_t day = 0; day < widgets.size(); ++day)
	{
		if (widgets[day])
		{
			// Must precede DisplayContent, which does nothing until the definitions are resolved.
			widgets[day]->Initialize();
			try
			{
				widgets[day]->DisplayContent(static_cast<int32_t>(day));
			}
			catch (const std::exception& error)
			{
				platform::core::Log::Exception(error, "DailyRewardsPanel");
			}
		}
	}
}

void DailyRewardsPanel::OnEnable()
{
	if (dailyRewards == nullptr)
	{
		return;
	}
	dailyRewards->onRewardStateChanged.Subscribe(BindMethod<&DailyRewardsPanel::OnRewardStateChanged>(this));
	for (std::size_t day = 0; day < widgets.size(); ++day)
	{
		if (widgets[day])
		{
			widgets[day]->onClick.Add(BindMethod<&DailyRewardsPanel::OnClickWidget>(this));
			try
			{
				// Changes made while the panel was disabled were not heard, so each state is read
				// afresh.
				widgets[day]->DisplayState(dailyRewards->GetRewardState(static_cast<int32_t>(day)));
			}
			catch (const std::exception& error)
			{
				platform::core::Log::Exception(error, "DailyRewardsPanel");
			}
		}
	}
}

void DailyRewardsPanel::OnDisable()
{
	if (dailyRewards != nullptr)
	{
		dailyRewards->onRewardStateChanged.Unsubscribe(BindMethod<&DailyRewardsPanel::OnRewardStateChanged>(this));
	}
	for (const platform::core::Handle<DailyRewardWidget>& widget : widgets)
	{
		if (widget)
		{
			widget->onClick.Remove(BindMethod<&DailyRewardsPanel::OnClickWidget>(this));
		}
	}
}

// Keeps a display error from leaving OnRewardStateChanged, so the claim sound there still plays.
void DailyRewardsPanel::ShowState(DailyRewardWidget& widget, M::DailyRewardState state)
{
	try
	{
		widget.DisplayState(state);
	}
	catch (const std::exception& error)
	{
		platform::core::Log::Exception(error, "DailyRewardsPanel");
	}
}

} // namespace Zarnok::UI
