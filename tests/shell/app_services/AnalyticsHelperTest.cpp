/*
 * Checks how the analytics helper turns play time, module money events and tutorial steps into
 * analytics events. Three time sources are kept apart: stepped frames feed the minute tick and the
 * played time, the executor's timestamp dates a session, and the manual clock measures tutorial
 * steps. CreateHelper wakes the component, which opens a session at once, so earlier sessions or
 * played time have to be prepared before it. TakeEvents then returns what was recorded since the
 * last look.
 */
#include "shell/app_services/AnalyticsHelper.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "tests/shell/app_services/AppServicesTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace AppServicesTest;
namespace C = SharedLogicCommand;
namespace M = ModulesTest::M;
using platform::runtime::TimeSpan;
using Zarnok::CurrencyType;

constexpr int64_t SecondTicks = platform::runtime::TicksPerSecond;

// Builds the expected minute report; the minute counts from 0, so the first 60 seconds of play
// report minute 0.
AnalyticsRecord Rookie(int minute, int session, const char* status)
{
	return EventRecord("RookieStatus",
	                   {Integer("Minute", minute), Integer("SessionNumber", session), Text("Status", status)});
}

class AnalyticsHelperTest : public ::testing::Test
{
protected:
	// The battle state is passed as a function, so a test can flip inBattle between ticks and a
	// later report picks it up. With the default events the helper has no module events to listen
	// to.
	Zarnok::AnalyticsHelper& CreateHelper(Zarnok::AnalyticsHelperEvents events = {})
	{
		return platform::core::SceneObject::Create("AnalyticsHelper")
		    .AddComponent<Zarnok::AnalyticsHelper>(
				game.statistics, [this] { return inBattle; }, clock, std::move(events));
	}

	/// Runs frames of one second each.
	void StepSeconds(int seconds)
	{
		for (int second = 0; second < seconds; ++second)
		{
			app.Step(1.0);
		}
	}

	platform::core::HeadlessApp app;
	AnalyticsSession game;
	platform::runtime::ManualClock clock{platform::runtime::DateTime()};
	bool inBattle = false;
};

TEST_F(AnalyticsHelperTest, NewPlayerGetsARookieStatusPerMinuteOfPlay)
{
	CreateHelper();
	EXPECT_EQ(game.Statistic().TotalSessions(), 1) << "waking opens a session";
	StepSeconds(59);
	EXPECT_TRUE(game.TakeEvents().empty());
	StepSeconds(1);
	// The flag is set across the second minute and cleared before the third, giving menu, battle,
	// menu.
	inBattle = true;
	StepSeconds(60);
	inBattle = false;
	StepSeconds(60);
	EXPECT_EQ(game.TakeEvents(), (std::vector<AnalyticsRecord>{Rookie(0, 1, "In_menu"), Rookie(1, 1, "In_battle"),
	                                                           Rookie(2, 1, "In_menu")}));
	EXPECT_EQ(game.Statistic().TotalPlayedTime(), 180);
}

TEST_F(AnalyticsHelperTest, TheTickStopsAt1860SecondsOfPlayedTime)
{
	// Starting from 1800 s, the next tick reports minute 1800 / 60 = 30 and brings the total to
	// 1860, where the tick stops.
	C::GameStatisticModule::AddPlayedTime(1800);
	CreateHelper();
	StepSeconds(60);
	EXPECT_EQ(game.TakeEvents(), (std::vector<AnalyticsRecord>{Rookie(30, 1, "In_menu")}));
	EXPECT_EQ(game.Statistic().TotalPlayedTime(), 1860);

	StepSeconds(180);
	EXPECT_TRUE(game.TakeEvents().empty()) << "no rookie report from 1860 s of played time on";
	EXPECT_EQ(game.Statistic().TotalPlayedTime(), 1860) << "and no more played time is added";
	// A purchase event is still sent, so the silence above comes from the tick alone; its fourth
	// parameter carries the frozen total.
	game.statistics.OnInAppPurchase("sku.gems");
	EXPECT_EQ(game.TakeEvents().at(0).Parameters.at(3), Integer("TotalPlaytime", 1860));
}

TEST_F(AnalyticsHelperTest, FirstTickWaitsForTheRestOfThePreviousSessionsMinute)
{
	// The previous session starts 45 s on from the initial timestamp and the new one a whole 3600
	// s later. The helper's timer begins at 45, so 60 - 45 = 15 s remain: 14 frames stay silent
	// and the fifteenth reports.
	const int64_t previousStart = game.session.executor.Timestamp + 45 * SecondTicks;
	game.session.executor.Timestamp = previousStart;
	C::GameStatisticModule::AddNewSession();
	// Has to be set before CreateHelper, because waking stamps the new session with this time.
	game.session.executor.Timestamp = previousStart + 3600 * SecondTicks;

	Zarnok::AnalyticsHelper& helper = CreateHelper();
	EXPECT_FLOAT_EQ(helper.Timer(), 45.0f);
	EXPECT_EQ(game.Statistic().TotalSessions(), 2);
	EXPECT_EQ(game.Statistic().LastSessionTimestamp(), previousStart + 3600 * SecondTicks);
	StepSeconds(14);
	EXPECT_TRUE(game.TakeEvents().empty());
	StepSeconds(1);
	EXPECT_EQ(game.TakeEvents(), (std::vector<AnalyticsRecord>{Rookie(0, 2, "In_menu")}));
	EXPECT_FLOAT_EQ(helper.Timer(), 0.0f);
}

TEST_F(AnalyticsHelperTest, ModuleMoneyEventsBecomeCurrencyEventsUntilDestroyed)
{
	auto& supplies = game.session.Module<M::SuppliesModule>();
	auto& premium = game.session.Module<M::ZarnokPremiumShopModule>();
	auto& dailyRewards = game.session.Module<M::DailyRewardsModule>();
	// Each money event is paired with the source or target name its analytics event will carry;
	// the premium shop appears in both lists.
	Zarnok::AnalyticsHelperEvents events;
	events.MoneyGained = {{&dailyRewards.onMoneyGained, Zarnok::CurrencyGainSource::DailyReward},
	                      {&premium.onMoneyGained, Zarnok::CurrencyGainSource::PremiumShop}};
	events.MoneySpent = {{&supplies.onMoneySpent, Zarnok::CurrencySpendTarget::AidKit},
	                     {&premium.onMoneySpent, Zarnok::CurrencySpendTarget::PremiumShop}};
	events.InAppPurchased = {&premium.onInAppPurchased};
	Zarnok::AnalyticsHelper& helper = CreateHelper(std::move(events));

	// Schedule only queues a module event; raising OnExecuteScheduled is what delivers it to the
	// helper.
	const auto deliver = [this] { game.session.core.OnExecuteScheduled().Raise(); };
	struct Case
	{
		std::function<void()> Schedule;
		AnalyticsRecord Expected;
	};
	const std::vector<Case> cases = {
		{[&] { supplies.onMoneySpent.Schedule(CurrencyType::Soft, 50); },
	     EventRecord("CurrencySpent", {Integer("SessionNumber", 1), Text("CurrencyType", "Soft"), Integer("Amount", 50),
	                                   Text("Target", "AidKit")})},
		{[&] { premium.onMoneySpent.Schedule(CurrencyType::Hard, 10); },
	     EventRecord("CurrencySpent", {Integer("SessionNumber", 1), Text("CurrencyType", "Hard"), Integer("Amount", 10),
	                                   Text("Target", "PremiumShop")})},
		{[&] { dailyRewards.onMoneyGained.Schedule(CurrencyType::Soft, 25); },
	     EventRecord("CurrencyGained", {Integer("SessionNumber", 1), Text("CurrencyType", "Soft"),
	                                    Integer("Amount", 25), Text("Source", "DailyReward")})},
		{[&] { premium.onMoneyGained.Schedule(CurrencyType::Hard, 75); },
	     EventRecord("CurrencyGained", {Integer("SessionNumber", 1), Text("CurrencyType", "Hard"),
	                                    Integer("Amount", 75), Text("Source", "PremiumShop")})},
		{[&] { premium.onInAppPurchased.Schedule("sku.gems"); },
	     EventRecord("InAppPurchase", {Integer("SessionNumber", 1), Text("ProductId", "sku.gems"),
	                                   Integer("PurchaseNumber", 0), Integer("TotalPlaytime", 0)})},
	};
	for (const Case& entry : cases)
	{
		entry.Schedule();
		deliver();
		EXPECT_EQ(game.TakeEvents(), std::vector<AnalyticsRecord>{entry.Expected}) << entry.Expected.Name;
	}

	// The modules outlive the helper. Scheduling the five cases again shows that it has let go of
	// their events, since a handler left behind would record something.
	platform::core::EngineObject::DestroyNow(helper.Object());
	for (const Case& entry : cases)
	{
		entry.Schedule();
	}
	deliver();
	EXPECT_TRUE(game.TakeEvents().empty());
}

TEST_F(AnalyticsHelperTest, TutorialStepsAreTimedFromTheirStartOrThePreviousEnd)
{
	Zarnok::AnalyticsHelper& helper = CreateHelper();
	clock.Advance(TimeSpan::FromSeconds(100.0));
	helper.OnTutorialStepStarted();
	clock.Advance(TimeSpan::FromSeconds(12.7));
	helper.OnTutorialStepEnded(Zarnok::TutorialStoryFlags::ChestLooted);
	// No new start is given, so this step runs from the previous end. Fractions are dropped: 12.7
	// s is sent as 12 and 3.2 s as 3.
	clock.Advance(TimeSpan::FromSeconds(3.2));
	helper.OnTutorialStepEnded(Zarnok::TutorialStoryFlags::ShootingLearned);
	EXPECT_EQ(game.TakeEvents(),
	          (std::vector<AnalyticsRecord>{
				  EventRecord("TutorialStep", {Text("StepN", "ChestLooted"), Integer("TimeSpent", 12)}),
				  EventRecord("TutorialStep", {Text("StepN", "ShootingLearned"), Integer("TimeSpent", 3)})}));
}

} // namespace
