/*
 * Renders the daily activities screen over a prepared profile and checks both of its tabs by
 * layout and by pixels. Prepare registers the designs and the clock, then rolls the quests,
 * unlocks the day's reward and completes the first quest, so that the front card of each tab shows
 * its available state. The test checks the quests tab, flips the rewards toggle, lets two frames
 * pass and checks the days. Rectangles prove the placing, sampled points prove the colours, and
 * counts of differing pixels prove that text and icons were drawn.
 */
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "tests/fixtures/ui/ManualClock.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/daily/DailyActivitiesScreen.h"
#include "ui/meta/daily/DailyDesigns.h"
#include "ui/meta/daily/DailyQuestWidget.h"
#include "ui/meta/daily/DailyQuestsPanel.h"
#include "ui/meta/daily/DailyRewardWidget.h"
#include "ui/meta/daily/DailyRewardsPanel.h"
#include "ui/meta/daily/DailyTypes.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::math::Color32;
using platform::math::Rect;

// Card and AvailableCard serve twice: as the colour expected at a sampled point and as the
// background against which drawn pixels are counted. They have to equal the colours the screen
// draws, or both kinds of check go wrong.
constexpr Color32 Card{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 AvailableCard{0x24, 0x3A, 0x2E, 255};
constexpr Color32 ClaimGreen{0x2F, 0x9E, 0x5B, 255};
constexpr Color32 Badge{0xE0, 0x5A, 0x4A, 255};
constexpr Color32 TabOn{0x3E, 0x7B, 0xC4, 255};

/// A new player's first quests (the first one complete) and the first day's reward unlocked.
class DailyActivitiesScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	// gtest runs the constructor before SetUp, so the hook is set by the time the fixture's set-up
	// begins.
	DailyActivitiesScreenshotTest() { registerScreenTypes = &RegisterDailyTypes; }
	void Prepare() override
	{
		RegisterDesignAssets<DailyQuestWidgetsDesignsContainer, DailyRewardsWidgetsDesignContainer,
		                     MapsDesignsContainer>();
		DependencyInjectionCore::ContainerHolder::Container()
			.RegisterInstance<TavrikLib::Backend::ITimeProvider, testing::ManualClock>(clock);
		// Commands take their time from the executor, so it must match the clock before the first
		// one is sent; roll, unlock and screen then agree on the day.
		world->executor.Timestamp = clock->Ticks;
		SharedLogicCommand::DailyQuestsModule::RollState(clock->Ticks);
		SharedLogicCommand::DailyRewardsModule::TryUnlockTodaysReward();
		const auto& quests = world->Module<M::DailyQuestsModule>().QuestsStates();
		// A copy of the id, because quests refers to the module's live states and the score below
		// changes them.
		const std::string first = *quests.front().id;
		// Scoring the whole target in one command completes the quest, which gives the list one
		// claimable card.
		SharedLogicCommand::DailyQuestsModule::TryScoreQuest(
			first, (*world->definitions->DailyQuestDefDict.Find(first))->TargetPoints);
	}
	// Looks up a component by its path below the screen's root, so the screen must be open and the
	// path must exist.
	template <class T>
	T& Part(const char* path) const
	{
		return *gui->Find("DailyActivitiesScreen")->GetTransform().Find(path)->Object().template GetComponent<T>();
	}

	std::shared_ptr<testing::ManualClock> clock = std::make_shared<testing::ManualClock>();
};

TEST_F(DailyActivitiesScreenshotTest, TheQuestsTabListsItsCardsAndTheRewardsTabItsDays)
{
	// Leaves before anything touches the screen when the fixture has marked the test as skipped.
	if (IsSkipped())
	{
		return;
	}
	flow->GoToDaily();
	ASSERT_NE(AfterFadeIn<DailyActivitiesScreen>("DailyActivitiesScreen"), nullptr);
	KeepShot("zarnok-daily-quests.png");

	const DailyQuestsPanel& quests = Part<DailyQuestsPanel>("Panel/Quests");
	const Rect list = RectOf(quests, "List");
	ASSERT_EQ(quests.Widgets().size(), 4u);
	// Y grows upwards here. After each pass this holds the lower edge of the card just checked,
	// and the next card's top must lie below it. The start, one unit above the list, lets the
	// first card touch the list's top edge.
	float previousTop = list.YMax() + 1.0f;
	for (const DailyQuestWidget* card : quests.Widgets())
	{
		const Rect rect = RectOf(*card);
		EXPECT_LT(rect.YMax(), previousTop) << "the cards one under the other";
		EXPECT_GE(rect.y, list.y - 1.0f) << "inside the list";
		EXPECT_NEAR(rect.width, list.width, 1.0f);
		previousTop = rect.y;
		// Counts the pixels that differ from the card's own background. The front card is the
		// completed one, so it is measured against AvailableCard; the others are measured against
		// Card.
		EXPECT_GT(PixelsUnlike(RectOf(*card->descriptionText), card == quests.Widgets().front() ? AvailableCard : Card),
		          100)
			<< "the description";
		EXPECT_GT(PixelsUnlike(RectOf(*card->itemImage), card == quests.Widgets().front() ? AvailableCard : Card), 200)
			<< "the reward's icon";
	}
	const DailyQuestWidget& done = *quests.Widgets().front();
	// Points are given as fractions of the rectangle: 0.5, 0.9 is halfway across and close to the
	// top.
	Fixture::ExpectColor(At(RectOf(done), 0.5f, 0.9f), AvailableCard, "a complete quest's card");
	Fixture::ExpectColor(At(RectOf(*done.button), 0.05f, 0.5f), ClaimGreen, "its claim button");
	Fixture::ExpectColor(At(RectOf(*quests.Widgets()[1]), 0.5f, 0.9f), Card, "a quest in progress");
	Fixture::ExpectColor(At(RectOf(Part<platform::ui::Toggle>("Panel/Tabs/QuestsTab")), 0.2f, 0.5f), TabOn,
	                     "the selected tab");
	Fixture::ExpectColor(At(RectOf(Part<platform::ui::Toggle>("Panel/Tabs/RewardsTab"), "Badge"), 0.15f, 0.5f), Badge,
	                     "the rewards badge");

	Part<platform::ui::Toggle>("Panel/Tabs/RewardsTab").SetIsOn(true);
	Frames(2);
	KeepShot("zarnok-daily-rewards.png");
	const DailyRewardsPanel& rewards = Part<DailyRewardsPanel>("Panel/Rewards");
	// Starting at -1 lets a first day at x = 0 pass the strict comparison; after that a day must
	// begin to the right of where the one before ended.
	float previousRight = -1.0f;
	for (const platform::core::Handle<DailyRewardWidget>& day : rewards.widgets)
	{
		const Rect rect = RectOf(*day);
		EXPECT_GT(rect.x, previousRight) << "the days side by side";
		EXPECT_LE(rect.XMax(), static_cast<float>(Width));
		previousRight = rect.XMax();
		EXPECT_GT(PixelsUnlike(RectOf(*day->previewImage), day == rewards.widgets.front() ? AvailableCard : Card), 150)
			<< "the reward's picture";
		EXPECT_GT(PixelsUnlike(RectOf(*day->dayText), day == rewards.widgets.front() ? AvailableCard : Card), 40)
			<< "the day";
	}
	Fixture::ExpectColor(At(RectOf(*rewards.widgets[0]), 0.5f, 0.3f), AvailableCard, "today's reward");
	Fixture::ExpectColor(At(RectOf(*rewards.widgets[1]), 0.5f, 0.3f), Card, "a locked day");
	// Reads the panel's own flag, so the quests panel itself has to be switched off by the change
	// of tab.
	EXPECT_FALSE(Part<DailyQuestsPanel>("Panel/Quests").Object().ActiveSelf());
}

} // namespace
} // namespace Zarnok::UI
