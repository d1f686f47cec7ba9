/*
 * Turns module events, frame time and tutorial steps into calls on the statistics sender. Awake
 * subscribes and opens the session, Update counts time until Tick is due, and OnDestroy runs the
 * stored unsubscribe functions. The profile is read through the statistics module but changed
 * through commands.
 */
#include "shell/app_services/AnalyticsHelper.h"

#include "libs/utils/D.h"
#include "platform/core/Time.h"
#include "platform/runtime/Enum.h"
#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shell/app_services/GameStatistics.h"

#include <utility>

namespace Zarnok
{
namespace
{

/// Seconds-of-the-minute (0 to 59) of a 100 ns tick count.
int SecondOfMinute(int64_t ticks)
{
	// Adding 60 before the second remainder keeps a negative count in range: 125 s gives 5, and -5
	// s gives -5 + 60 = 55.
	const int64_t seconds = ticks / platform::runtime::TicksPerSecond;
	return static_cast<int>(((seconds % 60) + 60) % 60);
}

// The returned function undoes the subscription. It keeps a copy of the handler to pass to
// Unsubscribe, but holds the event by reference, so the event must outlive it.
template <class Event, class Callable>
std::function<void()> SubscribeTo(Event& event, Callable&& callable)
{
	auto handler = Event::Handler::FromCallable(std::forward<Callable>(callable));
	event.Subscribe(handler);
	return [&event, handler] { event.Unsubscribe(handler); };
}

} // namespace

AnalyticsHelper::AnalyticsHelper(GameStatistics& gameStatistics, std::function<bool()> inBattle,
                                 const platform::runtime::IClock& monotonicClock, AnalyticsHelperEvents moduleEvents)
	: statistics(gameStatistics)
	, isInBattle(std::move(inBattle))
	, clock(monotonicClock)
	, events(std::move(moduleEvents))
{
	D::Assert(static_cast<bool>(isInBattle), "AnalyticsHelper: no battle state source");
}

void AnalyticsHelper::OnTutorialStepStarted()
{
	stepStartTime = clock.Monotonic();
}

void AnalyticsHelper::OnTutorialStepEnded(TutorialStoryFlags flag)
{
	// One reading both ends this step and starts the next, so no time is lost between them. The
	// division drops the fraction: 12.9 s is sent as 12.
	const platform::runtime::TimeSpan now = clock.Monotonic();
	const int64_t seconds = (now - stepStartTime).Ticks() / platform::runtime::TicksPerSecond;
	statistics.TutorialStep(flag, static_cast<int>(seconds));
	stepStartTime = now;
}

void AnalyticsHelper::Awake()
{
	stepStartTime = clock.Monotonic();
	Subscribe();
	StartSession();
}

void AnalyticsHelper::Update()
{
	timer += platform::core::Time::UnscaledDeltaTime();
	if (timer >= static_cast<float>(waitTime))
	{
		// Surplus time is dropped, so a single frame of 130 s still gives one tick.
		timer = 0.0f;
		Tick();
	}
}

void AnalyticsHelper::OnDestroy()
{
	// The handlers capture this, so they must be gone before the component is.
	for (const std::function<void()>& unsubscribe : unsubscribers)
	{
		unsubscribe();
	}
	unsubscribers.clear();
}

void AnalyticsHelper::Subscribe()
{
	for (const AnalyticsHelperEvents::Gained& gained : events.MoneyGained)
	{
		D::Assert(gained.Event != nullptr, "AnalyticsHelper: null money-gained event");
		const std::string source = platform::runtime::EnumToString(gained.Source);
		unsubscribers.push_back(
			SubscribeTo(*gained.Event, [this, source](const CurrencyType& type, const int32_t& amount)
		                { statistics.CurrencyGained(platform::runtime::EnumToString(type), amount, source); }));
	}
	for (const AnalyticsHelperEvents::Spent& spent : events.MoneySpent)
	{
		D::Assert(spent.Event != nullptr, "AnalyticsHelper: null money-spent event");
		const std::string target = platform::runtime::EnumToString(spent.Target);
		unsubscribers.push_back(
			SubscribeTo(*spent.Event, [this, target](const CurrencyType& type, const int32_t& amount)
		                { statistics.CurrencySpent(platform::runtime::EnumToString(type), amount, target); }));
	}
	for (ProductEvent* purchased : events.InAppPurchased)
	{
		D::Assert(purchased != nullptr, "AnalyticsHelper: null in-app purchase event");
		unsubscribers.push_back(
			SubscribeTo(*purchased, [this](const std::string& productId) { statistics.OnInAppPurchase(productId); }));
	}
}

void AnalyticsHelper::StartSession()
{
	// Must be read before AddNewSession to get the previous session's timestamp. A second of 45
	// leaves 15 s to the first tick.
	timer = static_cast<float>(SecondOfMinute(statistics.StatisticModule().LastSessionTimestamp()));
	SharedLogicCommand::GameStatisticModule::AddNewSession();
}

void AnalyticsHelper::Tick()
{
	const int32_t playedTime = statistics.StatisticModule().TotalPlayedTime();
	if (playedTime >= RookiePlayedTimeLimit)
	{
		return;
	}
	// The minute is reported before this interval is added: 1800 s sends 30, and the next tick, at
	// 1860 s, returns early.
	statistics.RookieStatus(playedTime / 60, isInBattle());
	SharedLogicCommand::GameStatisticModule::AddPlayedTime(waitTime);
}

} // namespace Zarnok
