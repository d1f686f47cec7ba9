#pragma once

#include "platform/core/Component.h"
#include "platform/runtime/Clock.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shell/app_services/CurrencyFlow.h"
#include "shell/app_services/TutorialStoryFlags.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zarnok
{

class GameStatistics;

/// A module event that delivers a currency type and an amount.
using MoneyEvent = TavrikLib::SharedLogicBase::ScheduledAction<CurrencyType, int32_t>;
/// A module event that delivers a product id.
using ProductEvent = TavrikLib::SharedLogicBase::ScheduledAction<std::string>;

/// Which module events the reporter turns into money and purchase events. The start-up lists, for example,
/// MatchResultsModule::onMoneyGained with SoldLoot and SuppliesModule::onMoneySpent with AidKit.
struct AnalyticsHelperEvents
{
	struct Gained
	{
		MoneyEvent* Event = nullptr;
		CurrencyGainSource Source = CurrencyGainSource::SoldLoot;
	};
	struct Spent
	{
		MoneyEvent* Event = nullptr;
		CurrencySpendTarget Target = CurrencySpendTarget::Craft;
	};

	/// Each becomes "CurrencyGained" with its source.
	std::vector<Gained> MoneyGained;
	/// Each becomes "CurrencySpent" with its target.
	std::vector<Spent> MoneySpent;
	/// Each product id becomes "InAppPurchase".
	std::vector<ProductEvent*> InAppPurchased;
};

/// The play reporter, one per process on an object kept across scene loads, made last by the start-up. On waking
/// it subscribes to the listed module events, opens a play session (AddNewSession) and then, every 60 s of
/// unscaled frame time, while the profile's played time is below 1860 s, sends "RookieStatus" and adds 60 s of
/// played time to the profile; from 1860 s on the tick does nothing. The first tick of a session comes
/// 60 s minus the seconds-of-the-minute of the previous session's start after waking. It also times the steps of
/// the gameplay tutorial on the monotonic clock. The module events must outlive the component: it unsubscribes
/// when destroyed. Main thread only.
class AnalyticsHelper final : public platform::core::Component
{
public:
	/// Last minute reported by "RookieStatus" (nothing reads it; the tick stops at RookiePlayedTimeLimit).
	static constexpr int RookieStatusMinutesLimit = 30;
	/// Seconds of played time from which no "RookieStatus" is sent.
	static constexpr int32_t RookiePlayedTimeLimit = 1860;

	/// statistics and clock are borrowed and must outlive the component. isInBattle tells whether the player is
	/// in a raid (AppManager::IsInBattle, from the match state once the raid exists). Commands go through the
	/// command facade. [Limit: isInBattle not empty; asserts otherwise]
	AnalyticsHelper(GameStatistics& statistics, std::function<bool()> isInBattle,
	                const platform::runtime::IClock& clock, AnalyticsHelperEvents events);

	/// A tutorial step starts now.
	void OnTutorialStepStarted();
	/// The step of flag ended: sends "TutorialStep" with the whole seconds since the step started (or since the
	/// last step ended, when no start came between), then times the next step from now.
	void OnTutorialStepEnded(TutorialStoryFlags flag);

	/// Seconds counted towards the next tick.
	float Timer() const { return timer; }
	/// Seconds between ticks: 60.
	int32_t WaitTime() const { return waitTime; }

protected:
	void Awake() override;
	void Update() override;
	void OnDestroy() override;

private:
	void Subscribe();
	void StartSession();
	void Tick();

	GameStatistics& statistics;
	std::function<bool()> isInBattle;
	const platform::runtime::IClock& clock;
	AnalyticsHelperEvents events;
	std::vector<std::function<void()>> unsubscribers;
	platform::runtime::TimeSpan stepStartTime;
	float timer = 0.0f;
	int32_t waitTime = 60;
};

} // namespace Zarnok
