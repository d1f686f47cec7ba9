/*
 * Runs the daily activities screen against a hand-moved clock and checks quest cards, reward days,
 * tab badges and countdown hints. The fixture puts the designs and the clock into the container
 * and rolls the first quests before a screen is opened. Two times are involved, the clock that the
 * screen reads and the executor's timestamp for commands, so tests that run a command on a later
 * day move both. The command counter shows whether a click or an opening sent something.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shared_logic/modules/DailyRewardsModule.h"
#include "shell/core/ContainerExtensions.h"
#include "tests/fixtures/ui/ManualClock.h"
#include "tests/ui/meta/ProfileScreenFixture.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/daily/DailyActivitiesScreen.h"
#include "ui/meta/daily/DailyHints.h"
#include "ui/meta/daily/DailyQuestWidget.h"
#include "ui/meta/daily/DailyQuestsPanel.h"
#include "ui/meta/daily/DailyQuestsUtils.h"
#include "ui/meta/daily/DailyRewardWidget.h"
#include "ui/meta/daily/DailyRewardsPanel.h"
#include "ui/meta/daily/DailyTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::TimeSpan;

/// The daily activities screen from its shipped template and designs over a new player's profile whose first
/// quests are rolled, opened through the flow controller.
class DailyActivitiesScreenTest : public ProfileScreenFixture
{
protected:
	DailyActivitiesScreenTest() : ProfileScreenFixture("DailyActivitiesScreen", {"Singleton"}, false)
	{
		RegisterDailyTypes();
		MapsDesignsContainer::RegisterTypes();
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<DailyQuestWidgetsDesignsContainer>(container);
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<DailyRewardsWidgetsDesignContainer>(container);
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<MapsDesignsContainer>(container);
		// The member is built before this body runs, so the container and the tests share one
		// clock, and moving it in a test moves the screen's time.
		container.RegisterInstance<TavrikLib::Backend::ITimeProvider, ManualClock>(clock);
		// Set before the roll, so that the command runs at the same time as the one passed to it.
		world.executor.Timestamp = clock->Ticks;
		SharedLogicCommand::DailyQuestsModule::RollState(clock->Ticks);
	}

	DailyActivitiesScreen& Open() { return OpenWith<DailyActivitiesScreen>(&FlowController::GoToDaily); }
	template <class T>
	T& Part(const char* path) const
	{
		// The screen is looked up again on each call and the path starts at its root, so tests
		// need not hold references over a close and reopen.
		auto* screen = gui->Find("DailyActivitiesScreen");
		T* part = screen->GetTransform().Find(path)->Object().template GetComponent<T>();
		EXPECT_NE(part, nullptr) << path;
		return *part;
	}
	/// The badge of a tab; empty when hidden.
	std::string Badge(const char* tab) const
	{
		const auto& display = Part<DailyActivityToggleDisplay>(tab);
		return display.notificationPivot->ActiveSelf() ? display.notificationText->GetText() : "";
	}
	DailyQuestsPanel& Quests() const { return Part<DailyQuestsPanel>("Panel/Quests"); }
	DailyRewardsPanel& Rewards() const { return Part<DailyRewardsPanel>("Panel/Rewards"); }
	// Switches the tab through its toggle, as a tap would, so the screen's own handling runs and
	// not just a change of panel.
	void ShowRewardsTab() const { Part<platform::ui::Toggle>("Panel/Tabs/RewardsTab").SetIsOn(true); }
	const Zarnok::DailyQuestDef& Def(const std::string& id) const
	{
		// The result of Find is used unchecked, so the id has to exist in the definitions.
		return **world.definitions->DailyQuestDefDict.Find(id);
	}
	/// Scores a quest up to its target.
	void Complete(const std::string& id)
	{
		// One call scores the whole target, so a quest with no points yet is complete after it.
		SharedLogicCommand::DailyQuestsModule::TryScoreQuest(id, Def(id).TargetPoints);
	}
	/// The first general quest of the roll and its card.
	std::string FirstQuest() { return *world.Module<M::DailyQuestsModule>().QuestsStates().front().id; }
	/// A day later on the server: the next login unlock.
	void NextDay()
	{
		// Both times move before the unlock command, which would otherwise still run on the old
		// day.
		clock->Ticks += TimeSpan::FromWholeDays(1).Ticks();
		world.executor.Timestamp = clock->Ticks;
		SharedLogicCommand::DailyRewardsModule::TryUnlockTodaysReward();
	}

	std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(DailyActivitiesScreenTest, OpeningAFreshRollMarksItInspectedOnceAndListsTheQuestsInRollOrder)
{
	EXPECT_FALSE(world.Module<M::DailyQuestsModule>().QuestsInspected());
	const int32_t before = world.Commands();
	Open();
	// The quests tab is the one shown first, so opening the screen already counts as inspecting
	// the roll.
	EXPECT_EQ(world.Commands(), before + 1) << "only the inspection command";
	EXPECT_TRUE(world.Module<M::DailyQuestsModule>().QuestsInspected());
	EXPECT_EQ(Badge("Panel/Tabs/QuestsTab"), "") << "inspected, nothing to claim";
	EXPECT_TRUE(Quests().Object().ActiveSelf());
	EXPECT_FALSE(Rewards().Object().ActiveSelf()) << "the quests tab opens first";

	const auto& states = world.Module<M::DailyQuestsModule>().QuestsStates();
	ASSERT_EQ(Quests().Widgets().size(), states.size());
	ASSERT_EQ(states.size(), 4u);
	for (std::size_t index = 0; index < states.size(); ++index)
	{
		const DailyQuestWidget& card = *Quests().Widgets()[index];
		const Zarnok::DailyQuestDef& def = Def(*states[index].id);
		EXPECT_EQ(Quests().WidgetOf(*states[index].id), &card);
		const auto maps = DependencyInjectionCore::ContainerHolder::Container().Resolve<MapsDesignsContainer>();
		// The expected text comes from the formatting helper, so this alone would also accept a
		// placeholder the helper had left unfilled. The search for a brace below rules that out.
		EXPECT_EQ(card.descriptionText->GetText(),
		          DailyQuestsUtils::GetFormattedLocalizedDescriptionText(def, *world.texts, maps.get(), *world.definitions));
		EXPECT_EQ(card.descriptionText->GetText().find('{'), std::string::npos) << def.Id;
		EXPECT_EQ(card.progressText->GetText(), "0/" + std::to_string(def.TargetPoints)) << def.Id;
		EXPECT_EQ(card.itemText->GetText(), "x" + std::to_string(def.RewardAmount));
		EXPECT_EQ(card.State(), DailyQuestWidgetState::InProgress);
		EXPECT_FALSE(card.button->Interactable());
		EXPECT_EQ(card.buttonText->GetText(), "<sprite name=\"lock\" tint=1> Claim");
		EXPECT_FALSE(card.buttonImage->Object().ActiveSelf());
		// The button has two backgrounds. buttonImage is for a claimable reward only, so an
		// unfinished quest shows the other one although nothing has been claimed.
		EXPECT_TRUE(card.buttonImageClaimed->Object().ActiveSelf());
	}
	// The quest for completing all the others comes last in the roll, and so on the last card.
	EXPECT_EQ(Quests().Widgets().back()->descriptionText->GetText(), "Complete all daily quests");

	Close();
	const int32_t again = world.Commands();
	Open();
	EXPECT_EQ(world.Commands(), again) << "an inspected roll sends nothing";
	EXPECT_EQ(Quests().Widgets().size(), 4u) << "shown again, the same cards";
}

TEST_F(DailyActivitiesScreenTest, OnlyACompleteUnclaimedQuestIsClaimedAndTheBadgeCountsThem)
{
	Open();
	const std::string first = FirstQuest();
	const std::string second = *world.Module<M::DailyQuestsModule>().QuestsStates()[1].id;
	DailyQuestWidget& card = *Quests().WidgetOf(first);
	int32_t commands = world.Commands();
	// Raises the click event itself although the button is not interactable, so it is the handler
	// that has to refuse the claim.
	card.button->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands) << "an incomplete quest is not claimed";

	// Scored while the screen is open: the card taken above must change in place, without
	// reopening.
	Complete(first);
	EXPECT_EQ(card.progressText->GetText(), "Completed");
	EXPECT_EQ(card.progressFillImage->FillAmount(), 1.0f);
	EXPECT_EQ(card.State(), DailyQuestWidgetState::RewardAvailable) << "claimable at once";
	EXPECT_TRUE(card.button->Interactable());
	EXPECT_EQ(card.buttonText->GetText(), "Claim");
	EXPECT_TRUE(card.buttonImage->Object().ActiveSelf());
	Complete(second);
	const std::string hint = Part<platform::ui::Text>("Panel/Quests/Hint").GetText();
	Close();
	Open();
	EXPECT_EQ(Badge("Panel/Tabs/QuestsTab"), "2");
	// Looks for the number between its colour tags, as in "<color=...>2</color>", so a 2 elsewhere
	// in the text does not count.
	EXPECT_NE(Part<platform::ui::Text>("Panel/Quests/Hint").GetText().find(">2<"), std::string::npos);

	// Whatever its name suggests, soft holds the number of complete unclaimed quests, which must
	// equal the 2 on the badge.
	const int32_t soft = world.Module<M::DailyQuestsModule>().GetCompleteUnclaimedQuestsCount();
	ASSERT_EQ(soft, 2);
	commands = world.Commands();
	// Looked up again after the reopening, so the test does not depend on the earlier card object
	// still being in use.
	DailyQuestWidget& reopened = *Quests().WidgetOf(first);
	reopened.button->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands + 1);
	EXPECT_TRUE(world.Module<M::DailyQuestsModule>().GetQuestState(first).isClaimed);
	EXPECT_EQ(reopened.State(), DailyQuestWidgetState::RewardClaimed);
	EXPECT_EQ(reopened.buttonText->GetText(), "<sprite name=\"checkmark\" tint=1> Claimed");
	EXPECT_EQ(Badge("Panel/Tabs/QuestsTab"), "1");
	reopened.button->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands + 1) << "a claimed quest is not claimed again";

	// The last claim leaves nothing to count, so the badge disappears and the hint goes from the
	// number of rewards to the countdown.
	Quests().WidgetOf(second)->button->OnClick().Invoke();
	EXPECT_EQ(Badge("Panel/Tabs/QuestsTab"), "");
	EXPECT_NE(Part<platform::ui::Text>("Panel/Quests/Hint").GetText().find("New quests in"), std::string::npos);
	EXPECT_NE(hint, "");
}

TEST_F(DailyActivitiesScreenTest, ANewRollShowsTheBadgeUntilTheQuestsTabIsShownAndRebuildsTheCards)
{
	Open();
	// Leaves the screen on the rewards tab, so that the next opening does not show the quests and
	// inspect the new roll at once.
	ShowRewardsTab();
	Close();
	// A full day is added to both times before rolling, which gives a new, uninspected roll.
	clock->Ticks += TimeSpan::FromWholeDays(1).Ticks();
	world.executor.Timestamp = clock->Ticks;
	SharedLogicCommand::DailyQuestsModule::RollState(clock->Ticks);
	ASSERT_FALSE(world.Module<M::DailyQuestsModule>().QuestsInspected());

	const int32_t commands = world.Commands();
	Open();
	EXPECT_FALSE(Quests().Object().ActiveSelf()) << "the screen keeps the tab it was left on";
	EXPECT_EQ(Badge("Panel/Tabs/QuestsTab"), "!") << "a new roll, nothing complete";
	EXPECT_EQ(world.Commands(), commands);

	// Only now are the quests shown, so the inspection command that the opening did not send goes
	// out here and the mark disappears.
	Part<platform::ui::Toggle>("Panel/Tabs/QuestsTab").SetIsOn(true);
	EXPECT_EQ(world.Commands(), commands + 1);
	EXPECT_EQ(Badge("Panel/Tabs/QuestsTab"), "");
	const auto& states = world.Module<M::DailyQuestsModule>().QuestsStates();
	ASSERT_EQ(Quests().Widgets().size(), 4u);
	for (std::size_t index = 0; index < states.size(); ++index)
	{
		// Looking up a new id must give the card at the same index, which fails if cards of the
		// old roll are still in place.
		EXPECT_EQ(Quests().WidgetOf(*states[index].id), Quests().Widgets()[index]) << "the new roll's order";
	}
}

TEST_F(DailyActivitiesScreenTest, TheQuestsHintCountsDownToMidnightAndRollsOverThere)
{
	Open();
	auto& hint = Part<DailyQuestsHint>("Panel/Quests/Hint");
	const auto text = [this] { return Part<platform::ui::Text>("Panel/Quests/Hint").GetText(); };
	EXPECT_EQ(hint.Mode(), DailyQuestsHint::HintMode::AwaitingRefresh);
	EXPECT_EQ(text(), "New quests in <color=#ffeb04ff>16h 00m</color>") << "08:00 to midnight";

	// 08:00 plus 15h 35m is 23:35, which leaves 25 minutes. Only the clock moves, as the hint
	// needs no command, and the step lets it update.
	clock->Ticks += (TimeSpan::FromWholeHours(15) + TimeSpan::FromWholeMinutes(35)).Ticks();
	app.Step();
	EXPECT_EQ(text(), "New quests in <color=#ffeb04ff>0h 25m</color>");
	// 24 minutes and 40 seconds remain, and the hint shows whole minutes rounded down, hence 24.
	clock->Ticks += TimeSpan::FromWholeSeconds(20).Ticks();
	app.Step();
	EXPECT_EQ(text(), "New quests in <color=#ffeb04ff>0h 24m</color>") << "rewritten when the minute changes";

	// From 23:35:20 this leads to 00:00:20. The next midnight is 23:59:40 away, shown as 23h 59m,
	// so the countdown never turns negative here.
	clock->Ticks += TimeSpan::FromWholeMinutes(25).Ticks();
	app.Step();
	EXPECT_EQ(text(), "New quests in <color=#ffeb04ff>23h 59m</color>") << "past midnight, to the next one";
}

TEST_F(DailyActivitiesScreenTest, DayCardsShowTheirRewardsAndOnlyAnAvailableDayIsClaimed)
{
	// Day 2's amount is no number: it counts as one.
	world.definitions->DailyRewardDefs[1].ParamB = "many";
	// The first day is unlocked before opening, so the badge already counts it when the screen
	// appears.
	SharedLogicCommand::DailyRewardsModule::TryUnlockTodaysReward();
	Open();
	EXPECT_EQ(Badge("Panel/Tabs/RewardsTab"), "1");
	ShowRewardsTab();
	ASSERT_TRUE(Rewards().Object().ActiveSelf());
	EXPECT_FALSE(Quests().Object().ActiveSelf());
	ASSERT_EQ(Rewards().widgets.size(), world.definitions->DailyRewardDefs.size());
	// Both references are kept through the claims and the next day's unlock, so the checks below
	// need the cards to be updated in place.
	DailyRewardWidget& day1 = *Rewards().widgets[0];
	DailyRewardWidget& day2 = *Rewards().widgets[1];
	EXPECT_EQ(day1.dayText->GetText(), "Day 1");
	EXPECT_EQ(day1.nameText->GetText(), "Coins x200");
	// An amount of one is shown without a number, unlike the "x200" of the first day.
	EXPECT_EQ(day2.nameText->GetText(), "Aid kit");
	EXPECT_EQ(Rewards().widgets[4]->nameText->GetText(), "Aid kit") << "a recipe shows the item it makes";
	EXPECT_EQ(day1.hintText->GetText(), "Tap to claim");
	EXPECT_EQ(day2.hintText->GetText(), "<sprite name=\"lock\" tint=1> Locked");
	EXPECT_TRUE(day1.glowObject->ActiveSelf());
	EXPECT_FALSE(day2.glowObject->ActiveSelf());
	const auto hint = [this] { return Part<platform::ui::Text>("Panel/Rewards/Hint").GetText(); };
	EXPECT_EQ(hint(), "Rewards to claim: <color=#ffeb04ff>1</color>");

	int32_t commands = world.Commands();
	// The event is raised on a locked card, so the handler has to check the day's state itself.
	day2.button->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands) << "a locked day is not claimed";
	day1.button->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands + 1);
	// Days count from zero in the module, so index 0 is the card titled "Day 1".
	EXPECT_EQ(world.Module<M::DailyRewardsModule>().GetRewardState(0), M::DailyRewardState::Claimed);
	EXPECT_EQ(day1.hintText->GetText(), "<sprite name=\"checkmark\" tint=1> Claimed");
	EXPECT_EQ(Badge("Panel/Tabs/RewardsTab"), "");
	// The clock still stands at 08:00 and nothing is left to claim, so the hint counts the 16
	// hours to midnight.
	EXPECT_EQ(hint(), "Next reward in <color=#ffeb04ff>16h 00m</color>");
	day1.button->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands + 1) << "a claimed day is not claimed again";

	// The day changes while the rewards tab stays open, so the badge and the second card have to
	// follow the unlock without a reopening.
	NextDay();
	EXPECT_EQ(Badge("Panel/Tabs/RewardsTab"), "1") << "unlocked while shown";
	EXPECT_EQ(day2.hintText->GetText(), "Tap to claim");
}

TEST_F(DailyActivitiesScreenTest, AllDaysClaimedSayAllCompleteWithoutACountdown)
{
	// Taken from the definitions, so the test still claims the full set when reward days are added
	// or removed.
	const int32_t days = static_cast<int32_t>(world.definitions->DailyRewardDefs.size());
	// The first day is unlocked here and each later one inside the loop, after the claim before
	// it. With 3 days this gives claims 0, 1 and 2 and two calls of NextDay, none after the last
	// claim.
	SharedLogicCommand::DailyRewardsModule::TryUnlockTodaysReward();
	for (int32_t day = 0; day < days; ++day)
	{
		SharedLogicCommand::DailyRewardsModule::TryClaimReward(day);
		if (day + 1 < days)
		{
			NextDay();
		}
	}
	Open();
	ShowRewardsTab();
	EXPECT_EQ(Part<platform::ui::Text>("Panel/Rewards/Hint").GetText(), "All rewards claimed. Well done!");
	// The mode is checked besides the text, because with no day left to wait for the hint must
	// leave its countdown and not merely show other words.
	EXPECT_EQ(Part<DailyRewardsHint>("Panel/Rewards/Hint").Mode(), DailyRewardsHint::HintMode::AllComplete);
	EXPECT_EQ(Badge("Panel/Tabs/RewardsTab"), "");
	const int32_t commands = world.Commands();
	// With each day claimed, another click on the first card must not send a command.
	Rewards().widgets[0]->button->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands);
}

} // namespace
} // namespace Zarnok::UI::testing
