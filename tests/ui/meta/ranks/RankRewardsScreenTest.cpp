/*
 * Checks the rank rewards screen against the shipped ladder: the row of widgets, the progress bar,
 * claiming, and the hint text. The base fixture supplies the world and the open and close steps,
 * and this one adds the screen's types and design assets to the container. Tests raise rank points
 * by command while the screen is open and expect it to refresh without being reopened. Taps invoke
 * the reward button directly, and command counts show whether a claim was sent.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shell/core/ContainerExtensions.h"
#include "tests/ui/meta/ProfileScreenFixture.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/ranks/RankDisplay.h"
#include "ui/meta/ranks/RankRewardDisplay.h"
#include "ui/meta/ranks/RankRewardWidget.h"
#include "ui/meta/ranks/RankRewardsScreen.h"
#include "ui/meta/ranks/RanksTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

/// The rank rewards screen from its shipped template and designs over a new player (development commands allowed
/// to give rank points), opened through the flow controller. Shipped ladder: 0, 100, 300, 700 and 1500 points.
class RankRewardsScreenTest : public ProfileScreenFixture
{
protected:
	RankRewardsScreenTest() : ProfileScreenFixture("RankRewardsScreen", {"Singleton"}, true)
	{
		// The base constructor has already run, so the container that receives the design assets
		// below is in place.
		RegisterRanksTypes();
		MapsDesignsContainer::RegisterTypes();
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<RanksRewardsWidgetsDesignsContainer>(container);
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<MapsDesignsContainer>(container);
	}

	RankRewardsScreen& Open() { return OpenWith<RankRewardsScreen>(&FlowController::GoToRankRewards); }
	static void Tap(const RankRewardWidget& widget) { widget.rewardButton->OnClick().Invoke(); }
	static std::string Hint(const RankRewardsScreen& screen) { return screen.hintText->GetText(); }
	static float Width(const RankRewardWidget& widget) { return platform::ui::RectOf(widget.Object())->SizeDelta().x; }
	M::ProgressionModule& Progression() { return world.Module<M::ProgressionModule>(); }
};

TEST_F(RankRewardsScreenTest, TheRowShowsEveryRankInOrderAndEveryRewardButTheLowest)
{
	RankRewardsScreen& screen = Open();
	ASSERT_EQ(screen.Widgets().size(), 5u);
	// The lowest rank needs 0 points and shows an empty text instead of a number.
	const char* points[] = {"", "100", "300", "700", "1500"};
	for (std::size_t index = 0; index < 5; ++index)
	{
		const RankRewardWidget& widget = *screen.Widgets()[index];
		EXPECT_EQ(widget.Display()->nameText->GetText(), std::to_string(index + 1));
		EXPECT_EQ(widget.Display()->pointsText->GetText(), points[index]);
		// Position 0 in the row is taken by another element, so widget 0 sits at 1 and widget 4 at
		// 5.
		EXPECT_EQ(widget.GetTransform().SiblingIndex(), static_cast<int>(index) + 1) << "after the row's start";
		// The lowest rank has no reward on show, so its widget takes up no width.
		EXPECT_EQ(Width(widget), index == 0 ? 0.0f : 320.0f);
		EXPECT_EQ(widget.RewardDisplay()->Object().ActiveSelf(), index > 0);
	}
	EXPECT_EQ(screen.Widgets()[1]->RewardDisplay()->nameText->GetText(), "Coins") << "the first of two rewards";
	EXPECT_EQ(screen.Widgets()[2]->RewardDisplay()->nameText->GetText(), "Factory") << "a map's design names it";
	EXPECT_EQ(screen.Widgets()[3]->RewardDisplay()->nameText->GetText(), "AK-47") << "a recipe's item";
	EXPECT_EQ(screen.Widgets()[1]->RewardDisplay()->hintText->GetText(), "<sprite name=\"lock\" tint=1> Locked");
	EXPECT_EQ(screen.currentPointsText->GetText(), "0");
	EXPECT_EQ(screen.currentProgressBar->FillAmount(), 0.0f);

	// The screen reference stays in use across closing and reopening; building the row again
	// without reuse would leave 10 widgets.
	Close();
	Open();
	EXPECT_EQ(screen.Widgets().size(), 5u) << "shown again, the same row";
}

TEST_F(RankRewardsScreenTest, TheBarReachesEachBadgeWithItsRankAndIsFullAtTheTop)
{
	const RankRewardsScreen& screen = Open();
	// Five badges leave four gaps of 0.25 each, however many points a gap spans. 200 points are
	// halfway from 100 to 300, so 0.25 + 0.5 * 0.25 = 0.375; 1100 are halfway from 700 to 1500, so
	// 0.75 + 0.125 = 0.875.
	const struct
	{
		int32_t points;
		float fill;
	} cases[] = {{0, 0.0f}, {50, 0.125f}, {100, 0.25f}, {200, 0.375f}, {300, 0.5f}, {1100, 0.875f}, {1500, 1.0f}};
	for (const auto& entry : cases)
	{
		EXPECT_FLOAT_EQ(screen.GetProgressFill(entry.points), entry.fill) << entry.points;
	}
	// 200 points pass the second rank at 100 but not the third at 300, so just the second of these
	// two names turns white.
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(200);
	EXPECT_EQ(screen.currentPointsText->GetText(), "200");
	EXPECT_FLOAT_EQ(screen.currentProgressBar->FillAmount(), 0.375f);
	EXPECT_EQ(screen.Widgets()[1]->Display()->nameText->GetColor(), platform::math::Color::White()) << "achieved";
	EXPECT_NE(screen.Widgets()[2]->Display()->nameText->GetColor(), platform::math::Color::White());
}

TEST_F(RankRewardsScreenTest, OnlyAnAchievedUnclaimedRewardIsClaimed)
{
	RankRewardsScreen& screen = Open();
	const int32_t start = world.Commands();
	Tap(*screen.Widgets()[1]);
	// The lowest rank's reward display is hidden, but its button can still be invoked and must do
	// nothing.
	Tap(*screen.Widgets()[0]);
	EXPECT_EQ(world.Commands(), start) << "a locked reward and the lowest rank send nothing";

	// 150 points unlock the reward at 100 and leave the one at 300 locked.
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(150);
	RankRewardDisplay& scout = *screen.Widgets()[1]->RewardDisplay();
	EXPECT_EQ(scout.hintText->GetText(), "Claim");
	EXPECT_TRUE(scout.glowGroup->ActiveSelf());
	EXPECT_TRUE(scout.hintFillImage->Object().ActiveSelf());
	EXPECT_EQ(screen.Mode(), RankRewardsScreen::HintMode::AnyAvailable);
	// The number is read from the module because the lowest rank's reward can also be waiting,
	// although the screen does not show it.
	EXPECT_EQ(Hint(screen), "Rewards to claim: <color=#ffeb04ff>" +
	                            std::to_string(Progression().GetAvailableRewardsCount()) + "</color>");

	// Counted anew after the points were added, so that the difference covers the tap alone.
	const int32_t before = world.Commands();
	Tap(*screen.Widgets()[1]);
	EXPECT_EQ(world.Commands(), before + 1);
	EXPECT_TRUE(Progression().GetRewardClaimState("Rank_Scout"));
	EXPECT_EQ(scout.hintText->GetText(), "<sprite name=\"checkmark\" tint=1> Claimed");
	EXPECT_FALSE(scout.hintFillImage->Object().ActiveSelf());
	EXPECT_TRUE(scout.hintFillImage_Claimed->Object().ActiveSelf());
	Tap(*screen.Widgets()[1]);
	EXPECT_EQ(world.Commands(), before + 1) << "a claimed reward is not claimed again";
}

TEST_F(RankRewardsScreenTest, TheHintSaysToRaidOnOrThatAllIsDone)
{
	// The lowest rank's reward is not on the screen; claimed here, nothing waits.
	SharedLogicCommand::ProgressionModule::TryClaimRewards(std::string("Rank_Recruit"));
	RankRewardsScreen& screen = Open();
	// No reward is waiting, but higher ranks remain, which separates this hint from the one for a
	// finished ladder.
	EXPECT_EQ(screen.Mode(), RankRewardsScreen::HintMode::NextIsLocked);
	EXPECT_EQ(Hint(screen), "Raid on to reach the next rank");

	// 1500 points reach the top rank in one step, making the four remaining rewards claimable
	// together.
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(1500);
	// Starts at 1 because the reward of rank 0 was claimed before the screen opened.
	for (std::size_t index = 1; index < screen.Widgets().size(); ++index)
	{
		Tap(*screen.Widgets()[index]);
	}
	EXPECT_EQ(Progression().GetAvailableRewardsCount(), 0);
	EXPECT_EQ(screen.Mode(), RankRewardsScreen::HintMode::AllComplete);
	EXPECT_EQ(Hint(screen), "All rewards claimed. Well done!");
	EXPECT_FLOAT_EQ(screen.currentProgressBar->FillAmount(), 1.0f);
}

} // namespace
} // namespace Zarnok::UI::testing
