/*
 * Drives the rewarded-advert manager against a scripted network and checks when adverts load, when
 * the reward callback runs and what is logged. A test fills loads with the answers to coming load
 * requests, then calls CreateManager, which hands the network over and keeps a raw pointer to it.
 * Frames are stepped until an advert is held, and a show outcome is queued just before
 * ShowRewardedAd. The counters loadedEvents and rewards collect what the manager's event and
 * callbacks report.
 */
#include "shell/app_services/AdsManager.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdNetworks.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::LogLevel;
using platform::services::AdReward;
using platform::services::AdShowOutcome;
using platform::services::ScriptedAdNetwork;

// The fields are a failure flag, its error text and an optional reward; closing early is thus a
// show that did not fail but carries no reward.
const AdShowOutcome Rewarded{false, "", AdReward{"coins", 1.0}};
const AdShowOutcome ClosedEarly{false, "", std::nullopt};
const AdShowOutcome FailedToOpen{true, "no activity", std::nullopt};

class AdsManagerTest : public ::testing::Test
{
protected:
	/// The manager on its object with a scripted network; the caller queues the network's answers first.
	Zarnok::AdsManager& CreateManager(bool testMode)
	{
		auto owned = std::make_unique<ScriptedAdNetwork>();
		// Ownership moves into RewardedAds below, so this pointer serves for queueing shows and
		// may be used only while the network lives there.
		network = owned.get();
		for (const auto& error : loads)
		{
			network->QueueLoad(error);
		}
		auto ads = std::make_unique<platform::services::RewardedAds>(std::move(owned));
		Zarnok::AdsManager& created =
			platform::core::SceneObject::Create("AdsManager")
				.AddComponent<Zarnok::AdsManager>(std::move(ads), Zarnok::AdsManagerSettings{"game-unit", testMode});
		// Attached after AddComponent, so the count covers loads that complete in later frames.
		created.OnRewardedAdLoaded.AddCallable([this] { ++loadedEvents; });
		return created;
	}

	/// Steps frames until an advert is held (at most 10).
	bool StepUntilLoaded(Zarnok::AdsManager& manager)
	{
		return app.StepUntil([&] { return manager.RewardedAdLoaded(); }, 10);
	}

	platform::core::HeadlessApp app;
	platform::core::LogCapture log;
	std::vector<std::optional<std::string>> loads;
	ScriptedAdNetwork* network = nullptr;
	int loadedEvents = 0;
	int rewards = 0;
};

TEST_F(AdsManagerTest, RewardArrivesOnTheNextFrameAndTheNextAdvertLoads)
{
	// One answer serves the first load, the other the load that follows the closed advert.
	loads = {std::nullopt, std::nullopt};
	Zarnok::AdsManager& manager = CreateManager(false);
	ASSERT_TRUE(StepUntilLoaded(manager));
	EXPECT_TRUE(log.Contains(LogLevel::Info, "Ads initialized!"));
	EXPECT_EQ(loadedEvents, 1);

	network->QueueShow(Rewarded);
	manager.ShowRewardedAd([this] { ++rewards; });
	EXPECT_EQ(rewards, 0) << "the reward is delivered in a frame update, not inside the show";
	EXPECT_FALSE(manager.RewardedAdLoaded());
	app.Step();
	EXPECT_EQ(rewards, 1);
	ASSERT_TRUE(StepUntilLoaded(manager)) << "closing the advert loads the next one";
	EXPECT_EQ(loadedEvents, 2);
	EXPECT_EQ(network->LoadedUnits(), (std::vector<std::string>{"game-unit", "game-unit"}));
	app.StepFor(1.0);
	EXPECT_EQ(rewards, 1) << "one reward runs the callback once";
}

TEST_F(AdsManagerTest, ShowWithoutAnAdvertNeverRunsTheCallback)
{
	loads = {std::nullopt};
	Zarnok::AdsManager& manager = CreateManager(false);
	// No frame has run yet, so no advert is held. The frames below give the load time to finish,
	// yet the refused callback is not kept for it.
	manager.ShowRewardedAd([this] { ++rewards; });
	EXPECT_TRUE(log.Contains(LogLevel::Error, "RewardedAd is null!"));
	app.StepFor(1.0);
	EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerTest, ClosedOrFailedShowsReloadWithoutReward)
{
	// One load at the start, one after the early close and one after the failed opening, hence
	// three loaded events.
	loads = {std::nullopt, std::nullopt, std::nullopt};
	Zarnok::AdsManager& manager = CreateManager(true);
	ASSERT_TRUE(StepUntilLoaded(manager));

	network->QueueShow(ClosedEarly);
	manager.ShowRewardedAd([this] { ++rewards; });
	ASSERT_TRUE(StepUntilLoaded(manager));
	EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded Ad full screen content closed."));

	network->QueueShow(FailedToOpen);
	manager.ShowRewardedAd([this] { ++rewards; });
	ASSERT_TRUE(StepUntilLoaded(manager));
	EXPECT_TRUE(
		log.Contains(LogLevel::Info, "Rewarded ad failed to open full screen content with error : no activity"));

	EXPECT_EQ(rewards, 0);
	EXPECT_EQ(loadedEvents, 3);
	// Test mode asks for this unit in place of the "game-unit" from the settings.
	const std::string testUnit(Zarnok::AdsManager::TestRewardedAdId);
	EXPECT_EQ(network->LoadedUnits(), (std::vector<std::string>{testUnit, testUnit, testUnit}));
}

TEST_F(AdsManagerTest, AfterAFailedLoadNoFurtherAdvertIsAskedFor)
{
	// A retry would take the success queued second and make LoadedUnits two long; it stays at one.
	loads = {"no fill", std::nullopt};
	Zarnok::AdsManager& manager = CreateManager(false);
	ASSERT_TRUE(app.StepUntil([&] { return log.Contains(LogLevel::Warning, "Rewarded ad failed to load: no fill"); },
	                          30));
	for (int frame = 0; frame < 3; ++frame)
	{
		app.Step(400.0); // far past any back-off a retry could wait
	}
	EXPECT_EQ(network->LoadedUnits().size(), 1u) << "the second scripted answer is never asked for";
	EXPECT_FALSE(manager.RewardedAdLoaded());
	EXPECT_EQ(loadedEvents, 0);
	manager.ShowRewardedAd([this] { ++rewards; });
	EXPECT_TRUE(log.Contains(LogLevel::Error, "RewardedAd is null!"));
}

} // namespace
