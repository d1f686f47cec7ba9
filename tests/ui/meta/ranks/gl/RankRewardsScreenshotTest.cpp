/*
 * Draws the rank ladder from a prepared profile and checks the picture by sampling pixel colours.
 * The world is rebuilt, points are added and one reward is claimed before the screen opens, so the
 * first drawing already has the final state. A loop then walks the five widgets from the lowest
 * rank up and compares badge, card, picture and name with the colours expected at that position.
 * The progress bar, the points text and the chosen sprites are checked last.
 */
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/ranks/RankDisplay.h"
#include "ui/meta/ranks/RankRewardDisplay.h"
#include "ui/meta/ranks/RankRewardWidget.h"
#include "ui/meta/ranks/RankRewardsScreen.h"
#include "ui/meta/ranks/RanksDesigns.h"
#include "ui/meta/ranks/RanksTypes.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr Color32 Locked{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 Available{0x24, 0x3A, 0x2E, 255};
constexpr Color32 Claimed{0x18, 0x20, 0x28, 255};
constexpr Color32 AchievedBadge{0xE0, 0xA0, 0x30, 255};
constexpr Color32 UnachievedBadge{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 Track{0x0E, 0x14, 0x1C, 255};

/// A player on 400 rank points (three ranks reached) who has claimed the second rank's reward.
class RankRewardsScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	RankRewardsScreenshotTest() { registerScreenTypes = &RegisterRanksTypes; }
	void Prepare() override { RegisterDesignAssets<RanksRewardsWidgetsDesignsContainer, MapsDesignsContainer>(); }
};

TEST_F(RankRewardsScreenshotTest, TheLadderDrawsBadgesCardsAndTheBarToThePlayersPoints)
{
	if (IsSkipped())
	{
		return;
	}
	world.reset();
	world.emplace(true);
	// The shared pointer is built with an empty owner, so it points at gui without owning it and
	// releasing it deletes nothing.
	world->Register(DependencyInjectionCore::ContainerHolder::Container(),
	                std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, gui));
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(400);
	// Claimed after the points are added, when the second rank is already reached. Card 1 is then
	// expected as claimed, card 2 as available, and cards 3 and 4 as locked.
	SharedLogicCommand::ProgressionModule::TryClaimRewards(std::string("Rank_Scout"));
	flow->GoToRankRewards();
	auto* screen = AfterFadeIn<RankRewardsScreen>("RankRewardsScreen");
	ASSERT_NE(screen, nullptr);
	KeepShot("zarnok-rank-rewards.png");

	ASSERT_EQ(screen->Widgets().size(), 5u);
	float previousBadge = -1.0f;
	for (std::size_t index = 0; index < 5; ++index)
	{
		const RankRewardWidget& widget = *screen->Widgets()[index];
		const Rect badge = RectOf(*widget.Display());
		// The gap between badges 0 and 1 is the reference, so comparing starts at index 2; before
		// that previousBadge is either the -1 placeholder or the reference itself.
		if (index > 1)
		{
			EXPECT_NEAR(badge.x - previousBadge, RectOf(*screen->Widgets()[1]->Display()).x -
			                                         RectOf(*screen->Widgets()[0]->Display()).x,
			            1.0f)
				<< "evenly spaced badges";
		}
		previousBadge = badge.x;
		Fixture::ExpectColor(At(badge, 0.04f, 0.5f), index < 3 ? AchievedBadge : UnachievedBadge, "a badge");
		EXPECT_GT(PixelsUnlike(RectOf(*widget.Display()->nameText), index < 3 ? AchievedBadge : UnachievedBadge), 30)
			<< "the rank's number";
		if (index > 0)
		{
			const Rect card = RectOf(*widget.RewardDisplay());
			EXPECT_LT(card.XMax(), badge.x + badge.width) << "the card left of its badge";
			const Color32 back = index == 1 ? Claimed : index == 2 ? Available : Locked;
			Fixture::ExpectColor(At(card, 0.05f, 0.5f), back, "the card");
			EXPECT_GT(PixelsUnlike(RectOf(*widget.RewardDisplay()->previewImage), back), 200) << "the picture";
			EXPECT_GT(PixelsUnlike(RectOf(*widget.RewardDisplay()->nameText), back), 40) << "the name";
		}
	}
	// The bar: past the third badge (300 of 300..700 is its start), not yet between the fourth and fifth.
	const Rect track = RectOf(*screen, "Panel/Track");
	const Rect third = RectOf(*screen->Widgets()[2]->Display());
	const Rect fourth = RectOf(*screen->Widgets()[3]->Display());
	// Turns a point 10 pixels left of the badge into a fraction of the track: with a track at 100,
	// 400 wide, and a badge at 300, it is (300 - 100 - 10) / 400 = 0.475. Staying off the badge
	// matters, because an achieved badge has the same colour as the fill.
	Fixture::ExpectColor(At(track, (third.x - track.x - 10.0f) / track.width, 0.5f), AchievedBadge, "the bar's fill");
	Fixture::ExpectColor(At(track, (fourth.x - track.x - 10.0f) / track.width, 0.5f), Track, "the bar ahead");
	EXPECT_EQ(screen->currentPointsText->GetText(), "400");
	// Currency rewards ask for their larger picture; other items for their icon.
	EXPECT_EQ(screen->Widgets()[1]->RewardDisplay()->previewImage->GetSprite()->Name, "icon_currency_soft_reward");
	EXPECT_EQ(screen->Widgets()[3]->RewardDisplay()->previewImage->GetSprite()->Name, "icon_weapon_rifle_ak-47_shop");
}

} // namespace
} // namespace Zarnok::UI
