/*
 * Daily quests are rolled, scored, inspected and claimed here at fixed times, so that the drawn
 * ids can be written down as constants. A roll takes its seed from the timestamp, draws three
 * playable general quests by weight and adds one CompleteAll quest; scoring then fills a quest up
 * to its target, and a claim pays it out through the item routing. QuestSession joins these parts:
 * it stamps the command time, logs the module's events and can put quests straight into the state.
 * Tests compare serialized bytes wherever a refused or failed command must leave no trace.
 */
#include "shared_logic/modules/DailyQuestsModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Quests = M::DailyQuestsModule;
using Zarnok::DailyQuestType;
// Ticks of 100 ns: 86,400 seconds times 10,000,000.
constexpr int64_t Day = 864'000'000'000;
/// 21:20 UTC; its low 32 bits give the seed -392429568.
constexpr int64_t FirstRoll = 638'400'000'000'000'000;
// 21:20 on the following date, a full day after the first roll.
constexpr int64_t NextDay = FirstRoll + Day;
// The division drops the time of day and gives day 738,888, so this is the start of day 738,889,
// only 2 hours 40 minutes after the first roll.
constexpr int64_t NextMidnight = (FirstRoll / Day + 1) * Day;

Zarnok::DailyQuestDef Quest(const char* id, DailyQuestType type, const char* targetId, int32_t weight,
                            const char* rewardId, int32_t rewardAmount)
{
	// The definition takes its fields in another order than the parameters: the weight goes last.
	// The fixed 3 is the target.
	return {id, type, 3, targetId, rewardId, rewardAmount, weight};
}

/// Seven general quests, two of them (the factory extraction and the mutant hunt) on the locked factory map, and
/// two CompleteAll quests. Every target is 3 points.
Zarnok::Definitions QuestDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	defs.DailyQuestDefs = {
		Quest("Q_ExtractOutskirts", DailyQuestType::Extraction, "Map_Outskirts", 10, "Currency_Soft", 300),
		Quest("Q_ExtractFactory", DailyQuestType::Extraction, "Map_Factory", 50, "Currency_Soft", 300),
		Quest("Q_HuntZombies", DailyQuestType::MonsterHunt, "Unit_Zombie", 20, "Currency_Soft", 350),
		Quest("Q_HuntMutants", DailyQuestType::MonsterHunt, "Unit_Mutant", 30, "Currency_Hard", 5),
		Quest("Q_Scrap", DailyQuestType::Scrap, "", 25, "Supply_Stim", 1),
		Quest("Q_Craft", DailyQuestType::Craft, "", 15, "Currency_Soft", 250),
		Quest("Q_Bounty", DailyQuestType::BountyHunt, "", 30, "Currency_Hard", 5),
		Quest("Q_AllA", DailyQuestType::CompleteAll, "", 1, "Currency_Hard", 10),
		Quest("Q_AllB", DailyQuestType::CompleteAll, "", 3, "Currency_Hard", 10)};
	// A hunt names a mob and not a map, so these rows decide where it can be played. While the
	// factory is locked, the mutant hunt stays out of the pool.
	defs.MapMobDefs = {{"Map_Outskirts", "Unit_Zombie"}, {"Map_Factory", "Unit_Mutant"}};
	defs.OnAfterDeserialize();
	return defs;
}

struct QuestSession : Session
{
	explicit QuestSession(Zarnok::Definitions defs = QuestDefinitions())
		: Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), std::move(defs))
		, log(*this)
	{
		log.Watch(quests().onQuestScored, "onQuestScored");
		log.Watch(quests().onQuestCompleted, "onQuestCompleted");
		log.Watch(quests().onRewardClaimed, "onRewardClaimed");
		log.Watch(quests().onQuestsRolled, "onQuestsRolled");
		log.Watch(quests().onQuestsInspected, "onQuestsInspected");
		log.Watch(quests().onMoneyGained, "onMoneyGained");
		// Drops whatever was logged during setup, so the first Take of a test holds only what the
		// test caused.
		log.Take();
	}
	Quests& quests() { return Module<Quests>(); }
	/// The quest module's events so far (the other modules' dropped), then cleared.
	std::vector<std::string> Take()
	{
		std::vector<std::string> mine;
		for (std::string& line : log.Take())
		{
			// With position 0, rfind looks only at the start of the line. The prefix onQuest
			// covers four events: scored, completed, rolled and inspected.
			if (line.rfind("onQuest", 0) == 0 || line.rfind("onRewardClaimed", 0) == 0 ||
			    line.rfind("onMoneyGained", 0) == 0)
			{
				mine.push_back(std::move(line));
			}
		}
		return mine;
	}
	/// Sends the roll as the meta manager does: the command stamped with the same time it carries.
	void RollAt(int64_t ticks)
	{
		// This has to come before the command: a roll that carries a later day than its stamp is
		// ignored.
		executor.Timestamp = ticks;
		C::DailyQuestsModule::RollState(ticks);
	}
	std::vector<std::string> Ids()
	{
		std::vector<std::string> ids;
		for (const M::DailyQuestState& quest : quests().QuestsStates())
		{
			ids.push_back(quest.id.value_or("null"));
		}
		return ids;
	}
	/// Replaces the quests by ones with the given progress, none complete or claimed.
	void SetQuests(std::vector<M::DailyQuestState> states) { quests().State.QuestsStates = std::move(states); }
	EventLog log;
};

std::string ThrownMessage(const std::function<void()>& action)
{
	try
	{
		action();
	}
	catch (const std::exception& error)
	{
		return error.what();
	}
	// Reached only when nothing was thrown; the text makes a comparison with an expected message
	// fail readably.
	return "no error";
}

TEST(DailyQuestsModule, NewStateHasNoQuests)
{
	QuestSession session;
	// Three fields: an empty quest list, the last roll at 0 and the inspected flag as false.
	EXPECT_EQ(StateBytes<Quests>(session), (Bytes{0x93, 0x90, 0x00, 0xc2}));
	EXPECT_EQ(session.quests().LastRollDateTime()->Ticks(), 0);
	EXPECT_EQ(session.quests().GetCompleteUnclaimedQuestsCount(), 0);
}

// A quest is a value record: [id, progress, complete, claimed]; nil where one is expected fails the read.
TEST(DailyQuestsModule, QuestStateWireLayout)
{
	QuestSession session;
	// The state is written as given, with no event and no check of the flags against the progress,
	// so a test can start from a complete quest.
	session.SetQuests({{"Q", 3, true, false}});
	session.quests().State.LastStateRollTimestamp = 1;
	const Bytes bytes{0x93, 0x91, 0x94, 0xa1, 'Q', 0x03, 0xc3, 0xc2, 0x01, 0xc2};
	EXPECT_EQ(StateBytes<Quests>(session), bytes);
	session.quests().SetSerializedState(bytes);
	EXPECT_EQ(session.quests().QuestsStates(), (std::vector<M::DailyQuestState>{{"Q", 3, true, false}}));
	const std::string nilError = ThrownMessage(
		[&] {
			session.quests().SetSerializedState(Bytes{0x93, 0x91, 0xc0, 0x01, 0xc2});
		});
	// Only a part of the message is compared, so the words around it may change.
	EXPECT_NE(nilError.find("typecode is null, struct not supported"), std::string::npos) << nilError;
}

// The seed -392429568 gives Next(0, 101) = 8, 16, 91 for its first three samples. Over the five playable general
// quests (weights 10, 20, 25, 15, 30; total 100) the first draw is r = 8: the outskirts extraction. The next
// samples scaled to the smaller totals 90 and 70 give r = 14 (zombie hunt) and r = 64 (bounty); the fourth draw
// is r = 3 of 0..4 over the CompleteAll weights 1, 3: Q_AllB.
TEST(DailyQuestsModule, FixedTimestampRollsFixedQuests)
{
	QuestSession session;
	session.RollAt(FirstRoll);
	// After the extraction leaves the pool, the zombie hunt covers the first 20 of 90, and r = 14
	// falls there. Then scrap 25 and craft 15 fill the first 40 of 70, so r = 64 reaches the
	// bounty.
	EXPECT_EQ(session.Ids(), (std::vector<std::string>{"Q_ExtractOutskirts", "Q_HuntZombies", "Q_Bounty", "Q_AllB"}));
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"onQuestsRolled()"}));
	EXPECT_EQ(session.quests().RawState().LastStateRollTimestamp, FirstRoll);
	for (const M::DailyQuestState& quest : session.quests().QuestsStates())
	{
		EXPECT_EQ(quest.progressPoints, 0);
		EXPECT_FALSE(quest.isComplete || quest.isClaimed);
	}

	// A fresh session given the same timestamp must reach the same bytes, so nothing random may
	// enter a roll except through that timestamp.
	QuestSession again;
	again.RollAt(FirstRoll);
	EXPECT_EQ(StateBytes<Quests>(again), StateBytes<Quests>(session));
}

// With the factory unlocked all seven general quests play; the next day excludes the three of the first roll.
TEST(DailyQuestsModule, NextDayRollsNoQuestOfThePreviousRoll)
{
	QuestSession session;
	session.Module<M::ProgressionModule>().UnlockMap("Map_Factory");
	session.RollAt(FirstRoll);
	// The seven weights add up to 180, so the first sample, 8 of 101, scales to about 15. That is
	// past the 10 of the outskirts extraction and within the 50 of the factory extraction that
	// follows it.
	EXPECT_EQ(session.Ids(), (std::vector<std::string>{"Q_ExtractFactory", "Q_HuntZombies", "Q_Bounty", "Q_AllB"}));
	session.RollAt(NextDay);
	// Four general quests were left to draw from. Q_AllB comes again although Q_AllA was free, so
	// the exclusion covers general quests only.
	EXPECT_EQ(session.Ids(), (std::vector<std::string>{"Q_Scrap", "Q_HuntMutants", "Q_ExtractOutskirts", "Q_AllB"}));
}

// Five playable quests leave two after excluding the first roll: the previous roll's quests are admitted again
// instead of failing (and failing again at every later visit).
TEST(DailyQuestsModule, ShortPoolAdmitsThePreviousRollAgain)
{
	QuestSession session;
	session.RollAt(FirstRoll);
	session.RollAt(NextDay);
	EXPECT_EQ(session.Ids(), (std::vector<std::string>{"Q_Bounty", "Q_HuntZombies", "Q_Scrap", "Q_AllB"}));
	// The timestamp moves on with such a roll too, so this day counts as rolled.
	EXPECT_EQ(session.quests().RawState().LastStateRollTimestamp, NextDay);
}

TEST(DailyQuestsModule, OneRollPerUtcDay)
{
	QuestSession session;
	session.RollAt(FirstRoll);
	// One point and the inspected flag would both be reset by a roll, so the byte comparison below
	// notices even one that draws the same quests again.
	session.quests().State.QuestsStates->front().progressPoints = 1;
	C::DailyQuestsModule::RememberQuestsInspected();
	const Bytes rolled = StateBytes<Quests>(session);
	session.Take();

	struct Case
	{
		const char* Name;
		int64_t CommandTime;
		int64_t Timestamp;
	};
	// The first time stamps the command, the second is the one it carries. One tick before
	// midnight still belongs to the day of the first roll. In the third case the carried time has
	// reached the next day but the stamp has not, so a roll cannot be taken ahead of time.
	for (const Case& entry : std::vector<Case>{{"same day, later", NextMidnight - 1, NextMidnight - 1},
	                                           {"earlier day", FirstRoll, FirstRoll - Day},
	                                           {"later day than the command", FirstRoll, NextMidnight},
	                                           {"negative", FirstRoll, -Day}})
	{
		session.executor.Timestamp = entry.CommandTime;
		C::DailyQuestsModule::RollState(entry.Timestamp);
		EXPECT_EQ(StateBytes<Quests>(session), rolled) << entry.Name;
	}
	EXPECT_TRUE(session.Take().empty());

	// One tick after the first case the date changes. That alone allows a roll, though less than
	// three hours have passed since the last one.
	session.RollAt(NextMidnight);
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"onQuestsRolled()"}));
	EXPECT_FALSE(session.quests().QuestsInspected());
	EXPECT_EQ(session.quests().LastRollDateTime()->Ticks(), NextMidnight);
}

TEST(DailyQuestsModule, RollThatCannotBeFilledChangesNothing)
{
	struct Case
	{
		const char* Name;
		std::vector<Zarnok::DailyQuestDef> Rows;
		std::string Error;
	};
	// Scrap quests name no map, so the start profile can play them.
	const auto general = [](const char* id) { return Quest(id, DailyQuestType::Scrap, "", 1, "Currency_Soft", 1); };
	const Zarnok::DailyQuestDef all = Quest("Q_All", DailyQuestType::CompleteAll, "", 1, "Currency_Soft", 1);
	const std::string notEnough = "Looks like there are not enough DailyQuestDefs!";
	// The first three cases miss the three playable general quests or the CompleteAll quest. The
	// last has enough of both and still throws: a hunt whose mob is on no map is an error in the
	// data, not a quest to leave out.
	const std::vector<Case> cases = {
		{"two general quests", {general("Q_1"), general("Q_2"), all}, notEnough},
		{"general quest on a locked map",
	     {general("Q_1"), general("Q_2"),
	      Quest("Q_Factory", DailyQuestType::Extraction, "Map_Factory", 1, "Currency_Soft", 1), all},
	     notEnough},
		{"no CompleteAll quest", {general("Q_1"), general("Q_2"), general("Q_3")}, notEnough},
		{"mob without map",
	     {general("Q_1"), general("Q_2"), general("Q_3"),
	      Quest("Q_Ghost", DailyQuestType::MonsterHunt, "Unit_Ghost", 1, "Currency_Soft", 1), all},
	     std::string(platform::runtime::NoMatchingElementText)},
	};
	for (const Case& entry : cases)
	{
		Zarnok::Definitions defs = QuestDefinitions();
		// Only the quests are replaced. The mob rows stay, and none of them names Unit_Ghost.
		defs.DailyQuestDefs = entry.Rows;
		defs.OnAfterDeserialize();
		QuestSession session(std::move(defs));
		// Stored progress of 2 points, which must survive when the roll throws.
		session.SetQuests({{"Q_1", 2, false, false}});
		const Bytes before = StateBytes<Quests>(session);
		session.executor.Timestamp = FirstRoll;
		EXPECT_EQ(ThrownMessage([] { C::DailyQuestsModule::RollState(FirstRoll); }), entry.Error) << entry.Name;
		EXPECT_EQ(StateBytes<Quests>(session), before) << entry.Name;
		EXPECT_TRUE(session.Take().empty()) << entry.Name;
	}
}

TEST(DailyQuestsModule, ScoreGrowsProgressUpToTheTarget)
{
	QuestSession session;
	session.SetQuests({{"Q_Scrap", 1, false, false}, {"Q_Bounty", 0, false, false}});
	struct Step
	{
		const char* Id;
		int32_t Amount;
		std::vector<std::string> Events;
	};
	// The scored event gives the points really gained, then the new progress: 5 points on 1 of 3
	// count as 2. A complete quest takes no more, and zero or negative amounts are ignored. The
	// largest integer on top of 1 must not overflow; it too counts as 2. Q_Craft has a definition
	// but is not among the stored quests, so scoring it does nothing.
	const std::vector<Step> steps = {
		{"Q_Scrap", 5, {"onQuestScored(Q_Scrap, 2, 3)", "onQuestCompleted(Q_Scrap)"}},
		{"Q_Scrap", 1, {}},
		{"Q_Bounty", -4, {}},
		{"Q_Bounty", 0, {}},
		{"Q_Bounty", 1, {"onQuestScored(Q_Bounty, 1, 1)"}},
		{"Q_Bounty",
	     std::numeric_limits<int32_t>::max(),
	     {"onQuestScored(Q_Bounty, 2, 3)", "onQuestCompleted(Q_Bounty)"}},
		{"Q_Craft", 1, {}},
	};
	for (const Step& step : steps)
	{
		C::DailyQuestsModule::TryScoreQuest(std::string(step.Id), step.Amount);
		EXPECT_EQ(session.Take(), step.Events) << step.Id << " " << step.Amount;
	}
	// A missing id is ignored like an id that was not rolled.
	C::DailyQuestsModule::TryScoreQuest(std::nullopt, 1);
	EXPECT_EQ(session.quests().QuestsStates(),
	          (std::vector<M::DailyQuestState>{{"Q_Scrap", 3, true, false}, {"Q_Bounty", 3, true, false}}));
	EXPECT_EQ(session.quests().GetCompleteUnclaimedQuestsCount(), 2);
}

TEST(DailyQuestsModule, QuestWithoutDefinitionFailsScoringAndClaiming)
{
	QuestSession session;
	// Stored, but without a definition. The quest is already complete and scoring still throws, so
	// being complete does not end the call before the definition is looked up.
	session.SetQuests({{"Q_Removed", 3, true, false}});
	const Bytes before = StateBytes<Quests>(session);
	EXPECT_THROW(C::DailyQuestsModule::TryScoreQuest(std::string("Q_Removed"), 1), platform::runtime::KeyNotFoundError);
	EXPECT_THROW(C::DailyQuestsModule::TryClaimReward(std::string("Q_Removed")), platform::runtime::KeyNotFoundError);
	EXPECT_EQ(StateBytes<Quests>(session), before);
}

TEST(DailyQuestsModule, OnlyACompleteQuestsRewardIsClaimedOnce)
{
	QuestSession session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	session.SetQuests({{"Q_Craft", 2, false, false}, {"Q_Bounty", 3, true, false}});
	const Bytes incomplete = StateBytes<Quests>(session);
	C::DailyQuestsModule::TryClaimReward(std::string("Q_Craft"));
	EXPECT_EQ(StateBytes<Quests>(session), incomplete);
	EXPECT_EQ(routing.GetItemCount(std::string("Currency_Soft")), 100);

	// 2 + 1 reaches the target of 3, which makes the quest claimable.
	C::DailyQuestsModule::TryScoreQuest(std::string("Q_Craft"), 1);
	session.Take();
	C::DailyQuestsModule::TryClaimReward(std::string("Q_Craft"));
	// 100 soft from the start plus the reward of 250.
	EXPECT_EQ(routing.GetItemCount(std::string("Currency_Soft")), 350);
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"onRewardClaimed(Q_Craft)", "onMoneyGained(Soft, 250)"}));
	// A second claim returns quietly: no exception, no event, no payment.
	C::DailyQuestsModule::TryClaimReward(std::string("Q_Craft"));
	EXPECT_EQ(routing.GetItemCount(std::string("Currency_Soft")), 350);
	EXPECT_TRUE(session.Take().empty());
	EXPECT_TRUE(session.quests().GetQuestState("Q_Craft").isClaimed);
	EXPECT_EQ(session.quests().GetCompleteUnclaimedQuestsCount(), 1);
	// Claiming an id that is not stored is ignored, while asking for its state throws.
	C::DailyQuestsModule::TryClaimReward(std::string("Q_Unknown"));
	EXPECT_EQ(ThrownMessage([&] { session.quests().GetQuestState("Q_Unknown"); }),
	          "There is no 'DailyQuestState' matching id 'Q_Unknown'!");
}

// The scrap quest pays one stim; with the stim storage full the reward stays claimable.
TEST(DailyQuestsModule, RefusedRewardStaysClaimable)
{
	QuestSession session;
	// Three stims are all the storage takes, so the reward has no room.
	session.Module<M::ItemsRoutingModule>().AddItem({"Supply_Stim", 3});
	session.SetQuests({{"Q_Scrap", 3, true, false}});
	C::DailyQuestsModule::TryClaimReward(std::string("Q_Scrap"));
	EXPECT_FALSE(session.quests().GetQuestState("Q_Scrap").isClaimed);
	// Using one stim makes room, and the same claim then succeeds.
	C::SuppliesModule::UseSupply(std::string("Supply_Stim"));
	session.Take();
	C::DailyQuestsModule::TryClaimReward(std::string("Q_Scrap"));
	EXPECT_TRUE(session.quests().GetQuestState("Q_Scrap").isClaimed);
	// A stim is no currency, so no onMoneyGained follows the claim.
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"onRewardClaimed(Q_Scrap)"}));
}

TEST(DailyQuestsModule, InspectionLastsUntilTheNextRoll)
{
	QuestSession session;
	// Inspection can be remembered before any quest was rolled.
	C::DailyQuestsModule::RememberQuestsInspected();
	EXPECT_TRUE(session.quests().QuestsInspected());
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"onQuestsInspected()"}));
	session.RollAt(FirstRoll);
	EXPECT_FALSE(session.quests().QuestsInspected());
}

} // namespace
