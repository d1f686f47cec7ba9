/*
 * Drives rewarded ads through a scripted network that plays back queued load and show results.
 * Callbacks are collected as strings in one list, so a test can compare what happened and in which
 * order. Results are delivered by the next app step and not inside the call that caused them, so
 * tests step the app after each request.
 */
#include "platform/services/RewardedAds.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/services/AdNetworks.h"

#include <gtest/gtest.h>

namespace platform::services
{
namespace
{

class RewardedAdsTest : public ::testing::Test
{
protected:
	RewardedAdsTest()
	{
		auto scripted = std::make_unique<ScriptedAdNetwork>();
		// The raw pointer is taken before ownership moves into ads; it lets tests queue results
		// and is valid only while ads keeps the network alive.
		network = scripted.get();
		ads = std::make_unique<RewardedAds>(std::move(scripted));
		ads->SetClosedHandler([this] { events.push_back("closed"); });
		ads->SetFailedToOpenHandler([this](const std::string& error) { events.push_back("failed:" + error); });
	}

	// Queue the load result before calling this. Each request gets its own step, because a load is
	// refused until initialisation has been requested.
	void InitializeAndLoad()
	{
		ads->Initialize(nullptr);
		app.Step();
		ads->Load("unit", [this](const AdLoadError& error) { events.push_back(error ? "load:" + *error : "load:ok"); });
		app.Step();
	}

	// Declared first, so the app exists before ads is built and outlives it on destruction.
	core::HeadlessApp app;
	ScriptedAdNetwork* network = nullptr;
	std::unique_ptr<RewardedAds> ads;
	std::vector<std::string> events;
};

TEST_F(RewardedAdsTest, RewardArrivesOnTheNextFrameThenClosed)
{
	network->QueueLoad(std::nullopt);
	// The first member says whether opening fails, the second gives the error text and the third
	// the reward, if there is one.
	network->QueueShow({false, "", AdReward{"coins", 25.0}});
	InitializeAndLoad();
	EXPECT_EQ(events, (std::vector<std::string>{"load:ok"}));
	ASSERT_TRUE(ads->CanShow());
	EXPECT_TRUE(ads->Show([this](const AdReward& reward)
	                      { events.push_back("reward:" + reward.Type + ":" + std::to_string(int(reward.Amount))); }));
	// The ad counts as used as soon as Show accepts it, before any reward or closed event has been
	// delivered.
	EXPECT_FALSE(ads->CanShow());
	EXPECT_EQ(events.size(), 1u); // nothing during the show call itself
	app.Step();
	EXPECT_EQ(events, (std::vector<std::string>{"load:ok", "reward:coins:25", "closed"}));
	EXPECT_FALSE(ads->Show(nullptr)); // the ad was used up
}

TEST_F(RewardedAdsTest, FailedLoadCanBeRetriedAndShowFailuresReported)
{
	network->QueueLoad(std::string("no fill"));
	network->QueueLoad(std::nullopt);
	network->QueueShow({true, "renderer busy", std::nullopt});
	InitializeAndLoad();
	EXPECT_FALSE(ads->CanShow());
	ads->Load("unit", [this](const AdLoadError& error) { events.push_back(error ? "load:" + *error : "load:ok"); });
	app.Step();
	EXPECT_TRUE(ads->CanShow());
	// Show returns true because the attempt was accepted. The failure arrives a frame later
	// through the handler, with neither a reward nor a closed event.
	EXPECT_TRUE(ads->Show([this](const AdReward&) { events.push_back("reward"); }));
	app.Step();
	EXPECT_EQ(events, (std::vector<std::string>{"load:no fill", "load:ok", "failed:renderer busy"}));
	EXPECT_EQ(network->LoadedUnits(), (std::vector<std::string>{"unit", "unit"}));
}

TEST_F(RewardedAdsTest, RefusesLoadsBeforeInitialiseAndDropsPendingCallsOnDestroy)
{
	ads->Load("unit", [this](const AdLoadError& error) { events.push_back(error.value_or("ok")); });
	app.Step();
	EXPECT_EQ(events, (std::vector<std::string>{"not initialised"}));
	// The refusal goes to the load callback, and the network is not asked at all.
	EXPECT_TRUE(network->LoadedUnits().empty());
	network->QueueLoad(std::nullopt);
	ads->Initialize(nullptr);
	app.Step();
	ads->Load("unit", [this](const AdLoadError&) { events.push_back("late"); });
	// The load is still waiting for its frame here. Destroy has to discard it, so "late" is
	// missing after the step.
	ads->Destroy();
	app.Step();
	EXPECT_EQ(events.size(), 1u);
	EXPECT_FALSE(ads->CanShow());
}

TEST(DesktopRewardedAds, ReportsNotLoadedUnlessSimulatedAdsAreOn)
{
	core::HeadlessApp app;
	core::LogCapture capture;
	std::unique_ptr<RewardedAds> plain = RewardedAds::CreateForDesktop(false);
	// An empty value means success, so starting with "pending" shows whether the callback has run
	// at all.
	AdLoadError plainResult = std::string("pending");
	plain->Initialize(nullptr);
	app.Step();
	plain->Load("unit", [&plainResult](const AdLoadError& error) { plainResult = error; });
	app.Step();
	EXPECT_EQ(plainResult, std::optional<std::string>(std::string(RewardedAds::NotLoadedText)));
	EXPECT_FALSE(plain->CanShow());

	std::unique_ptr<RewardedAds> simulated = RewardedAds::CreateForDesktop(true);
	bool rewarded = false;
	simulated->Initialize(nullptr);
	app.Step();
	// Passing no load callback is allowed; the ad still becomes ready to show after the step.
	simulated->Load("unit", nullptr);
	app.Step();
	ASSERT_TRUE(simulated->Show([&rewarded](const AdReward&) { rewarded = true; }));
	app.Step();
	EXPECT_TRUE(rewarded);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "SIMULATED"));
}

} // namespace
} // namespace platform::services
