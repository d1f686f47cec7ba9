/*
 * Writes the hint of the daily quests and daily rewards: how many rewards can be claimed, else the
 * time left in the day or, for rewards, a closing text. DailyHint keeps the clock, the target and
 * the last span, and the derived hints choose the mode and text in UpdateMode. The text is
 * rewritten on enabling, on the module's event, and from Update when the minute changes or the day
 * ends.
 */
#include "ui/meta/daily/DailyHints.h"

#include "backend/client/SharedTime.h"
#include "libs/utils/ColorUtils.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;
using platform::runtime::TimeSpan;

void DailyHint::Awake()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	clock = container.Resolve<TavrikLib::Backend::ITimeProvider>();
	// SharedTime is asked for only when no ITimeProvider is found. If both are missing, the clock
	// stays null and the countdown does not move.
	if (clock == nullptr)
	{
		clock = container.Resolve<TavrikLib::Backend::SharedTime>();
	}
}

void DailyHint::OnEnable()
{
	RestartCountdown();
}

void DailyHint::Update()
{
	if (!IsCountingDown() || clock == nullptr)
	{
		return;
	}
	const TimeSpan span = target - clock->Now();
	if (span <= TimeSpan::Zero())
	{
		// The target moves to the next midnight before UpdateMode runs, so the new text is not
		// built from the span that has run out.
		RestartCountdown();
		UpdateMode();
		return;
	}
	// The text shows hours and minutes only, so it is not rebuilt each frame: going from 5:12:40
	// to 5:12:39 writes nothing, going from 5:12:00 to 5:11:59 does.
	if (span.Days() != timeSpan.Days() || span.Hours() != timeSpan.Hours() || span.Minutes() != timeSpan.Minutes())
	{
		// Stored first, because UpdateMode reaches Countdown, which formats timeSpan and does not
		// read the clock.
		timeSpan = span;
		UpdateMode();
	}
}

void DailyHint::RestartCountdown()
{
	if (clock == nullptr)
	{
		return;
	}
	const platform::runtime::DateTime now = clock->Now();
	// The next midnight by the clock's own time: at 21:30 the span is 2 h 30 min. On the last date
	// DateTime can hold, adding a day fails and the maximum value is used.
	target = now.Date().TryAdd(TimeSpan::FromWholeDays(1)).value_or(platform::runtime::DateTime::MaxValue());
	timeSpan = target - now;
}

std::string DailyHint::Highlighted(const std::string& key, const std::string& value) const
{
	// The value is coloured before it is put into the sentence, so the highlight covers the value
	// alone. Without localization the bare key is returned and the value is dropped.
	const std::string coloured = OlvernLib::Utilities::ColorUtils::Format(value, hintHighlightColor);
	return localization != nullptr ? localization->FormatWith(key, coloured) : key;
}

std::string DailyHint::Countdown() const
{
	return localization != nullptr ? localization->FormatWith("TimeFormat", timeSpan.Hours(), timeSpan.Minutes())
	                               : "TimeFormat";
}

std::string DailyHint::Text(const std::string& key) const
{
	return localization != nullptr ? localization->Get(key) : key;
}

void DailyHint::Write(const std::string& text)
{
	if (hintText)
	{
		hintText->SetText(text);
	}
}

void DailyQuestsHint::Awake()
{
	DailyHint::Awake();
	dailyQuests = DependencyInjectionCore::ContainerHolder::Container().Resolve<M::DailyQuestsModule>();
}

void DailyQuestsHint::OnEnable()
{
	// Must come before UpdateMode, which may format the span this call sets.
	DailyHint::OnEnable();
	if (dailyQuests != nullptr)
	{
		dailyQuests->onRewardClaimed.Subscribe(BindMethod<&DailyQuestsHint::OnRewardClaimed>(this));
	}
	UpdateMode();
}

void DailyQuestsHint::OnDisable()
{
	if (dailyQuests != nullptr)
	{
		dailyQuests->onRewardClaimed.Unsubscribe(BindMethod<&DailyQuestsHint::OnRewardClaimed>(this));
	}
}

void DailyQuestsHint::UpdateMode()
{
	// A missing module counts as nothing to claim, so the hint shows the countdown.
	const int32_t available = dailyQuests != nullptr ? dailyQuests->GetCompleteUnclaimedQuestsCount() : 0;
	hintMode = available > 0 ? HintMode::AnyAvailable : HintMode::AwaitingRefresh;
	Write(hintMode == HintMode::AnyAvailable ? Highlighted("HintMode_AnyAvailable", std::to_string(available))
	                                         : Highlighted("HintMode_AwaitingRefresh", Countdown()));
}

void DailyQuestsHint::OnRewardClaimed(std::string /*questId*/)
{
	UpdateMode();
}

void DailyRewardsHint::Awake()
{
	DailyHint::Awake();
	dailyRewards = DependencyInjectionCore::ContainerHolder::Container().Resolve<M::DailyRewardsModule>();
}

void DailyRewardsHint::OnEnable()
{
	DailyHint::OnEnable();
	if (dailyRewards != nullptr)
	{
		dailyRewards->onRewardStateChanged.Subscribe(BindMethod<&DailyRewardsHint::OnRewardStateChanged>(this));
	}
	UpdateMode();
}

void DailyRewardsHint::OnDisable()
{
	if (dailyRewards != nullptr)
	{
		dailyRewards->onRewardStateChanged.Unsubscribe(BindMethod<&DailyRewardsHint::OnRewardStateChanged>(this));
	}
}

void DailyRewardsHint::UpdateMode()
{
	const int32_t available = dailyRewards != nullptr ? dailyRewards->CountRewardsOfState(M::DailyRewardState::Available)
	                                                  : 0;
	// Rewards to claim come first: 1 available and 3 locked shows "1", 0 available and 3 locked
	// shows the countdown, and none of either shows the closing text.
	if (available > 0)
	{
		hintMode = HintMode::AnyAvailable;
		Write(Highlighted("HintMode_AnyAvailable", std::to_string(available)));
	}
	else if (dailyRewards != nullptr && dailyRewards->AnyRewardsOfState(M::DailyRewardState::Locked))
	{
		hintMode = HintMode::NextIsLocked;
		Write(Highlighted("HintMode_NextIsLocked", Countdown()));
	}
	else
	{
		// A missing module also ends here, unlike in the quests hint, which falls back to the
		// countdown.
		hintMode = HintMode::AllComplete;
		Write(Text("HintMode_AllComplete"));
	}
}

void DailyRewardsHint::OnRewardStateChanged(int32_t /*dayIndex*/, M::DailyRewardState /*state*/)
{
	// One day's change can switch the mode, as when the last available reward is claimed, so the
	// whole choice is made again.
	UpdateMode();
}

} // namespace Zarnok::UI
