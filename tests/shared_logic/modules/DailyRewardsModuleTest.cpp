/*
 * A calendar of daily rewards is tested by launching at chosen times and claiming by day index. A
 * launch turns at most one locked day available, and only on a later UTC date than the last
 * unlock; a claim grants the item or recipe and marks the day claimed. RewardSession subscribes to
 * the two reward events itself and turns them into short text lines, which most tests compare
 * after emptying the setup's lines. When a grant is refused or throws, the day has to stay
 * available, so those tests look at the state as well as the items.
 */
#include "shared_logic/modules/DailyRewardsModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Rewards = M::DailyRewardsModule;
using State = M::DailyRewardState;
constexpr int64_t Day = 864'000'000'000;
// 60 seconds in ticks of 100 ns, the unit of the command timestamps.
constexpr int64_t Minute = 600'000'000;
/// Midnight UTC starting a day.
constexpr int64_t Midnight = 738'000 * Day;

/// The sample data with five days: 200 soft, aid kits "3" (more than the storage holds with the start kit),
/// hard with a count that is no number, a recipe and 7 stims.
Zarnok::Definitions RewardDefinitions()
{
	using Zarnok::DailyRewardType;
	Zarnok::Definitions defs = SampleDefinitions();
	// A row's position is its day index, starting at 0, and the stored states follow the same
	// order. The count is text, so it may fail to parse.
	defs.DailyRewardDefs = {{DailyRewardType::Item, "Currency_Soft", "200"},
	                        {DailyRewardType::Item, "Supply_AidKit", "3"},
	                        {DailyRewardType::Item, "Currency_Hard", "5x"},
	                        {DailyRewardType::Recipe, "Supply_AidKit", ""},
	                        {DailyRewardType::Item, "Supply_Stim", ""}};
	defs.OnAfterDeserialize();
	return defs;
}

struct RewardSession : Session
{
	RewardSession() : RewardSession(RewardDefinitions()) {}
	explicit RewardSession(Zarnok::Definitions defs) : Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), std::move(defs))
	{
		// Both handlers capture this, so the session has to stay at the address where it was
		// built.
		rewards().onRewardStateChanged.Subscribe(
			TavrikLib::SharedLogicBase::ScheduledAction<int32_t, State>::Handler::FromCallable(
				[this](int32_t day, State state)
				{ events.push_back("day " + std::to_string(day) + " " + platform::runtime::EnumToString(state)); }));
		rewards().onMoneyGained.Subscribe(
			TavrikLib::SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t>::Handler::FromCallable(
				[this](Zarnok::CurrencyType currency, int32_t count)
				{ events.push_back("money " + ToText(currency) + " " + std::to_string(count)); }));
	}
	Rewards& rewards() { return Module<Rewards>(); }
	// The command carries no time of its own. The date comes from the executor's timestamp, which
	// must be set first.
	void LaunchAt(int64_t ticks)
	{
		executor.Timestamp = ticks;
		C::DailyRewardsModule::TryUnlockTodaysReward();
	}
	// Hands the collected lines over and leaves an empty list for the next step.
	std::vector<std::string> Take() { return std::exchange(events, {}); }
	std::vector<std::string> events;
};

std::vector<State> States(Rewards& rewards)
{
	return *rewards.RawState().RewardsStates;
}

TEST(DailyRewardsModule, NewProfileHasEveryDayLocked)
{
	RewardSession session;
	// Five states of 0, which is Locked, then an unlock time of 0.
	EXPECT_EQ(StateBytes<Rewards>(session), (Bytes{0x92, 0x95, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(session.rewards().CountRewardsOfState(State::Locked), 5);
	EXPECT_FALSE(session.rewards().AnyRewardsOfState(State::Available));
	// Five rows make 0 to 4 the valid indexes; both neighbours of that range throw.
	EXPECT_THROW(session.rewards().GetRewardState(5), platform::runtime::IndexOutOfRangeError);
	EXPECT_THROW(session.rewards().GetRewardState(-1), platform::runtime::IndexOutOfRangeError);
}

TEST(DailyRewardsModule, LaunchesUnlockOneDayPerLaterUtcDate)
{
	RewardSession session;
	struct Launch
	{
		int64_t Time;
		std::vector<std::string> Events;
	};
	// 10:00 opens day 0, and 23:59 on the same date opens nothing. Two minutes later, at 00:01,
	// the date is new and day 1 opens, so dates count and not elapsed hours. The next launch comes
	// three dates later and still opens a single day. The last one goes back to an earlier date
	// and opens nothing.
	const std::vector<Launch> launches = {
		{Midnight + 10 * 60 * Minute, {"day 0 Available"}}, {Midnight + 23 * 60 * Minute + 59 * Minute, {}},
		{Midnight + Day + Minute, {"day 1 Available"}},     {Midnight + 4 * Day, {"day 2 Available"}},
		{Midnight + 4 * Day + 12 * 60 * Minute, {}},        {Midnight + 3 * Day, {}},
	};
	for (const Launch& launch : launches)
	{
		session.LaunchAt(launch.Time);
		EXPECT_EQ(session.Take(), launch.Events) << launch.Time;
	}
	EXPECT_EQ(States(session.rewards()),
	          (std::vector<State>{State::Available, State::Available, State::Available, State::Locked, State::Locked}));
	// The time of the last launch that opened a day; the two refused launches after it did not
	// move it.
	EXPECT_EQ(session.rewards().RawState().LastRewardUnlockTimestamp, Midnight + 4 * Day);
}

TEST(DailyRewardsModule, NoLockedDayLeftUnlocksNothing)
{
	RewardSession session;
	// Seven launches for five days: the last two find nothing locked.
	for (int64_t day = 0; day < 7; ++day)
	{
		session.LaunchAt(Midnight + day * Day);
	}
	EXPECT_EQ(session.rewards().CountRewardsOfState(State::Available), 5);
	// The time stays at the fifth launch, since a launch that opens nothing does not record its
	// own time.
	EXPECT_EQ(session.rewards().RawState().LastRewardUnlockTimestamp, Midnight + 4 * Day);
}

// Events arrive grouped by event, in the order the events were created.
TEST(DailyRewardsModule, ClaimGrantsTheDaysItemOnce)
{
	RewardSession session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	for (int64_t day = 0; day < 5; ++day)
	{
		session.LaunchAt(Midnight + day * Day);
	}
	session.Take();
	C::DailyRewardsModule::TryClaimReward(0);
	// 100 soft from the start plus 200.
	EXPECT_EQ(routing.GetItemCount(std::string("Currency_Soft")), 300);
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"day 0 Claimed", "money Soft 200"}));
	// The count "5x" is not cut down to 5. It is no number as a whole, so one hard is granted.
	C::DailyRewardsModule::TryClaimReward(2);
	C::DailyRewardsModule::TryClaimReward(4);
	EXPECT_EQ(routing.GetItemCount(std::string("Currency_Hard")), 1);
	EXPECT_EQ(routing.GetItemCount(std::string("Supply_Stim")), 1);
	// The log was not emptied between the two claims. Day 4 adds no money line because a stim is
	// no currency.
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"day 2 Claimed", "money Hard 1", "day 4 Claimed"}));

	// Written out instead of EXPECT_THROW because the message is compared too. It counts days from
	// 1, so index 2 appears as '3'.
	try
	{
		C::DailyRewardsModule::TryClaimReward(2);
		ADD_FAILURE() << "a second claim succeeded";
	}
	catch (const std::exception& error)
	{
		EXPECT_STREQ(error.what(), "Rewards for day '3' have been claimed already! Stop cheating >:(");
	}
	EXPECT_EQ(routing.GetItemCount(std::string("Currency_Hard")), 1);
	EXPECT_TRUE(session.Take().empty());
}

TEST(DailyRewardsModule, LockedOrOutOfRangeDaysGrantNothing)
{
	RewardSession session;
	session.LaunchAt(Midnight);
	session.Take();
	const Bytes before = StateBytes<Rewards>(session);
	// A locked day is ignored quietly, while an index outside the list throws.
	C::DailyRewardsModule::TryClaimReward(1);
	EXPECT_THROW(C::DailyRewardsModule::TryClaimReward(5), platform::runtime::IndexOutOfRangeError);
	EXPECT_THROW(C::DailyRewardsModule::TryClaimReward(-1), platform::runtime::IndexOutOfRangeError);
	EXPECT_EQ(StateBytes<Rewards>(session), before);
	EXPECT_TRUE(session.Take().empty());
}

// The start aid kit plus 3 passes the storage's 3: the day stays available instead of being spent for nothing.
TEST(DailyRewardsModule, RefusedItemLeavesTheDayAvailable)
{
	RewardSession session;
	session.LaunchAt(Midnight);
	session.LaunchAt(Midnight + Day);
	session.Take();
	// 1 + 3 = 4 is refused whole: the two kits that would still fit are not added either.
	C::DailyRewardsModule::TryClaimReward(1);
	EXPECT_EQ(session.rewards().GetRewardState(1), State::Available);
	EXPECT_EQ(session.Module<M::ItemsRoutingModule>().GetItemCount(std::string("Supply_AidKit")), 1);
	EXPECT_TRUE(session.Take().empty());
}

// Counts are read as the progression module reads them: blanks around and a leading sign are allowed.
TEST(DailyRewardsModule, ItemCountsTakeBlanksAndASign)
{
	using Zarnok::DailyRewardType;
	Zarnok::Definitions defs = SampleDefinitions();
	// Both a leading blank and a plus sign with a trailing blank parse. A blank between sign and
	// digit does not.
	defs.DailyRewardDefs = {{DailyRewardType::Item, "Currency_Soft", " 5"},
	                        {DailyRewardType::Item, "Currency_Soft", "+7 "},
	                        {DailyRewardType::Item, "Currency_Soft", "+ 7"}};
	defs.OnAfterDeserialize();
	RewardSession session(std::move(defs));
	for (int64_t day = 0; day < 3; ++day)
	{
		session.LaunchAt(Midnight + day * Day);
	}
	session.Take();
	auto& routing = session.Module<M::ItemsRoutingModule>();
	const int32_t start = routing.GetItemCount(std::string("Currency_Soft"));
	const int32_t granted[] = {5, 7, 1}; // "+ 7" is no number: the count falls back to 1
	// Carries the sum over the three claims, so each one is measured on top of the earlier ones:
	// 5, then 12, then 13 above the start.
	int32_t expected = start;
	for (int32_t day = 0; day < 3; ++day)
	{
		C::DailyRewardsModule::TryClaimReward(day);
		expected += granted[day];
		EXPECT_EQ(routing.GetItemCount(std::string("Currency_Soft")), expected) << day;
		EXPECT_EQ(session.Take(), (std::vector<std::string>{"day " + std::to_string(day) + " Claimed",
		                                                    "money Soft " + std::to_string(granted[day])}));
	}
}

TEST(DailyRewardsModule, RecipeRewardUnlocksTheRecipeAndAnUnknownRecipeFailsWithoutChange)
{
	{
		// These definitions have no recipe for Supply_AidKit, so the recipe reward of day 3 cannot
		// be unlocked.
		RewardSession session;
		for (int64_t day = 0; day < 4; ++day)
		{
			session.LaunchAt(Midnight + day * Day);
		}
		// Taken over the modules' states together: neither the day nor the recipe list may change
		// when the claim throws.
		const auto before = AllStateBytes(session);
		EXPECT_THROW(C::DailyRewardsModule::TryClaimReward(3), platform::runtime::KeyNotFoundError);
		EXPECT_EQ(AllStateBytes(session), before);
	}
	Zarnok::Definitions defs = RewardDefinitions();
	// The one change from the first half: the recipe now exists, and the same claim works.
	defs.CraftDefs = {{"Supply_AidKit", "Product_Bonus", 0}};
	defs.OnAfterDeserialize();
	RewardSession session(std::move(defs));
	for (int64_t day = 0; day < 4; ++day)
	{
		session.LaunchAt(Midnight + day * Day);
	}
	C::DailyRewardsModule::TryClaimReward(3);
	EXPECT_EQ(session.rewards().GetRewardState(3), State::Claimed);
	const std::span<const std::optional<std::string>> unlocked =
		session.Module<M::CraftModule>().GetUnlockedRecipesIdsLazy();
	// The getter returns a view into the module's list, so it is copied into a vector to be
	// compared.
	EXPECT_EQ(std::vector<std::optional<std::string>>(unlocked.begin(), unlocked.end()),
	          std::vector<std::optional<std::string>>{"Supply_AidKit"});
}

TEST(DailyRewardsModule, StoredListFollowsTheRewardRowsOnLoad)
{
	RewardSession session;
	auto& rewards = session.rewards();
	struct Case
	{
		Bytes Stored;
		std::vector<State> Loaded;
	};
	// In the stored bytes 2 is claimed and 1 available. Two stored states are filled up to five
	// with locked days. Of six, the last is dropped, since there are only five rows. With nil in
	// place of the list all five days start locked.
	const std::vector<Case> cases = {
		{{0x92, 0x92, 0x02, 0x01, 0x05},
	     {State::Claimed, State::Available, State::Locked, State::Locked, State::Locked}},
		{{0x92, 0x96, 0x02, 0x02, 0x02, 0x02, 0x01, 0x01, 0x05},
	     {State::Claimed, State::Claimed, State::Claimed, State::Claimed, State::Available}},
		{{0x92, 0xc0, 0x05}, {State::Locked, State::Locked, State::Locked, State::Locked, State::Locked}},
	};
	for (const Case& c : cases)
	{
		rewards.SetSerializedState(c.Stored);
		EXPECT_EQ(States(rewards), c.Loaded);
		// The unlock time is kept in all three cases, even when the list itself was nil.
		EXPECT_EQ(rewards.RawState().LastRewardUnlockTimestamp, 5);
	}
}

} // namespace
