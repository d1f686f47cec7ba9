/*
 * Checks the play counters, the app rating and the session clock of the statistics module. Most
 * tests send commands through the facade while a Session is alive, then read the results from that
 * session's module; the state tests load and compare raw bytes instead. The rating is one number
 * with three meanings: -1 for never asked, 0 for refused and a positive value for rated.
 */
#include "shared_logic/modules/GameStatisticModule.h"

#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
// Time is counted in units of 100 nanoseconds: 86,400 seconds times 10,000,000 gives this value,
// and 60 seconds give the minute below.
constexpr int64_t Day = 864'000'000'000;
constexpr int64_t Minute = 600'000'000;

TEST(GameStatisticModule, NewStateHasNeverBeenAskedToRate)
{
	Session session;
	auto& statistics = session.Module<M::GameStatisticModule>();
	// 0xff is -1 in MessagePack. The rating cannot start at 0 like the six counters, because 0
	// means refused.
	EXPECT_EQ(StateBytes<M::GameStatisticModule>(session), (Bytes{0x97, 0, 0, 0, 0, 0, 0, 0xff}));
	EXPECT_FALSE(statistics.AppRated());
	EXPECT_FALSE(statistics.AppRateRefused());
}

TEST(GameStatisticModule, StateWithoutRatingReadsAsNeverAsked)
{
	Session session;
	auto& statistics = session.Module<M::GameStatisticModule>();
	// A state with six elements and one whose seventh is nil must both load as -1. Both are
	// written back in the full seven-element form, so the bytes change on the first save.
	const std::vector<Bytes> withoutRating = {Bytes{0x96, 1, 2, 3, 4, 5, 6}, Bytes{0x97, 1, 2, 3, 4, 5, 6, 0xc0}};
	for (const Bytes& bytes : withoutRating)
	{
		statistics.SetSerializedState(bytes);
		EXPECT_EQ(statistics.AppRating(), -1);
		EXPECT_FALSE(statistics.AppRateRefused());
		EXPECT_EQ(statistics.SerializedState(), (Bytes{0x97, 1, 2, 3, 4, 5, 6, 0xff}));
	}
	// An explicit 0 is kept apart from a missing value and counts as a refusal.
	statistics.SetSerializedState(Bytes{0x97, 1, 2, 3, 4, 5, 6, 0});
	EXPECT_TRUE(statistics.AppRateRefused());
}

TEST(GameStatisticModule, CommandsCountAsTheirRulesSay)
{
	Session session(ProfileOf({0x12, 0x34, 0x56, 0x78}), SampleDefinitions(), true);
	auto& statistics = session.Module<M::GameStatisticModule>();
	C::GameStatisticModule::AddStartedGames();
	C::GameStatisticModule::AddExtraction();
	C::GameStatisticModule::AddTotalPurchases();
	C::GameStatisticModule::AddPlayedTime(60);
	C::GameStatisticModule::AddPlayedTime(-5);
	C::GameStatisticModule::DebugAddMatches(-5);
	// One started game plus -5 gives -4: the debug command does not stop at zero. Played time does
	// ignore a negative amount, so it stays at 60.
	EXPECT_EQ(statistics.TotalMatches(), -4);
	EXPECT_EQ(statistics.TotalExtractions(), 1);
	EXPECT_EQ(statistics.TotalPurchases(), 1);
	EXPECT_EQ(statistics.TotalPlayedTime(), 60);
	C::GameStatisticModule::SetAppRated(4);
	EXPECT_TRUE(statistics.AppRated());
	C::GameStatisticModule::RefuseRateApp();
	EXPECT_TRUE(statistics.AppRateRefused());
	// A negative rating ends the earlier refusal too, leaving neither flag set.
	C::GameStatisticModule::SetAppRated(-3);
	EXPECT_FALSE(statistics.AppRated());
	EXPECT_FALSE(statistics.AppRateRefused());
}

TEST(GameStatisticModule, DevelopmentCommandIsRefusedOutsideDebug)
{
	Session session;
	C::GameStatisticModule::DebugAddMatches(7);
	EXPECT_EQ(session.Module<M::GameStatisticModule>().TotalMatches(), 0);
	EXPECT_EQ(session.core.CommandSerialNumber(), 1);
}

TEST(GameStatisticModule, FirstSessionTodayFollowsTheUtcDay)
{
	Session session;
	EventLog log(session);
	// 23:59 on a day. Half a minute later is the same day, so no event; two minutes later is 00:01
	// of the next day, so the event comes again although far less than 24 hours have passed.
	const int64_t lateEvening = 738000 * Day + 23 * 60 * Minute + 59 * Minute;
	struct Step
	{
		int64_t Time;
		bool Raised;
	};
	for (const Step& step : {Step{lateEvening, true}, Step{lateEvening + Minute / 2, false},
	                         Step{lateEvening + 2 * Minute, true}, Step{lateEvening + 3 * Minute, false}})
	{
		// Must be set before the command, which takes the session time from the executor.
		session.executor.Timestamp = step.Time;
		C::GameStatisticModule::AddNewSession();
		EXPECT_EQ(log.Take().size(), step.Raised ? 1u : 0u) << step.Time;
		// The timestamp moves and the session is counted even when no event is raised, hence the
		// total of 4.
		EXPECT_EQ(session.Module<M::GameStatisticModule>().LastSessionTimestamp(), step.Time);
	}
	EXPECT_EQ(session.Module<M::GameStatisticModule>().TotalSessions(), 4);
}

} // namespace
