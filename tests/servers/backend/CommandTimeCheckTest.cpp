/*
 * Tests how a time is taken out of a command's arguments and how the batch check compares it with
 * the command's own stamp. Both tests wrap packed records with Stamped, so the stamp and the time
 * inside the data can differ. The first calls ArgumentTimestamp directly; the second goes through
 * CheckBatch on a fixture core, where the time in the arguments is the one thing that changes from
 * case to case.
 */
#include "servers/backend/internal/CommandTimeCheck.h"

#include "servers/backend/internal/BatchVerifier.h"
#include "tests/servers/backend/BackendTestClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace servers::backend::testing
{
namespace
{

using S::ResponseCode;

// A tick is 100 ns, so 60 seconds of 10,000,000 ticks make 600,000,000.
constexpr int64_t Minute = 600'000'000;

Command Stamped(std::vector<uint8_t> data, int64_t timestamp)
{
	return Command{timestamp, 1, std::move(data)};
}

// Each command whose arguments carry a time gives that time; others, and bytes that do not decode, give none.
TEST(CommandTimeCheck, ArgumentTimestampReadsEveryTimedCommand)
{
	// Differs from the StartTicks stamped on the commands below, so returning the command's own
	// stamp in place of its argument would fail the test.
	const int64_t at = StartTicks + 7;
	struct Case
	{
		const char* Name;
		std::vector<uint8_t> Data;
		std::optional<int64_t> Expected;
	};
	const std::vector<Case> cases = {
		{"daily-quest roll", SharedLogicCommand::PackCommand(S::DailyQuestsModule_RollState{at}), at},
		{"mercenary offer roll",
	     SharedLogicCommand::PackCommand(S::MercsModule_RollAndAddMercOffer{Zarnok::MercOfferType::Premium, at}), at},
		{"radiation zone entry", SharedLogicCommand::PackCommand(S::RadiationModule_EnterRadiationZone{at, "map"}), at},
		{"radiation zone exit", SharedLogicCommand::PackCommand(S::RadiationModule_GetOutRadiationZone{at}), at},
		{"radiation check", SharedLogicCommand::PackCommand(S::RadiationModule_RadiationCheck{at}), at},
		{"untimed command", SharedLogicCommand::PackCommand(S::CommonModule_RememberRaidFinish{true}), std::nullopt},
		{"not an envelope", {0xc1, 0x01, 0x02}, std::nullopt},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(internal::ArgumentTimestamp(Stamped(testCase.Data, StartTicks)), testCase.Expected) << testCase.Name;
	}
}

// A mercenary offer roll is seeded by its timestamp argument: the batch check holds it to its command's own time,
// so a client cannot pick a favourable seed.
TEST(CommandTimeCheck, MercenaryRollTimeMustLieInItsCommandsWindow)
{
	FixtureCore core(S::UserProfile{}, Fixture::FixtureDefinitions{}, {false});
	const internal::BatchLimits limits{*platform::runtime::DateTime::FromTicks(StartTicks + 10 * Minute),
	                                   platform::runtime::TimeSpan::FromWholeMinutes(5),
	                                   platform::runtime::TimeSpan::FromWholeHours(1), 0};
	const int64_t commandTime = StartTicks + 10 * Minute;
	struct Case
	{
		const char* Name;
		int64_t ArgumentTime;
		ResponseCode Expected;
	};
	// The accepted range runs from one hour before the command's stamp up to the stamp itself,
	// both ends included. With the command at StartTicks + 10 minutes, an argument of StartTicks -
	// 50 minutes passes; one tick earlier is refused, and so is one tick after the stamp.
	const std::vector<Case> cases = {
		{"equal to its command", commandTime, ResponseCode::OK},
		{"at the window's start", commandTime - 60 * Minute, ResponseCode::OK},
		{"after its command", commandTime + 1, ResponseCode::WRONG_REQUEST_DATA},
		{"before the window", commandTime - 60 * Minute - 1, ResponseCode::WRONG_REQUEST_DATA},
		{"far in the future", commandTime + 24 * 60 * Minute, ResponseCode::WRONG_REQUEST_DATA},
	};
	for (const Case& testCase : cases)
	{
		const std::vector<Command> commands = {
			Stamped(SharedLogicCommand::PackCommand(
						S::MercsModule_RollAndAddMercOffer{Zarnok::MercOfferType::Free, testCase.ArgumentTime}),
		            commandTime)};
		const internal::BatchVerdict verdict = internal::CheckBatch(core, commands, core.GetStateControlHash(), limits);
		EXPECT_EQ(verdict.Code, testCase.Expected) << testCase.Name;
		// The verdict's kind is checked besides its code: Apply has to come with OK and must not
		// come with a refusal.
		EXPECT_EQ(verdict.Verdict == internal::BatchVerdict::Kind::Apply, testCase.Expected == ResponseCode::OK)
			<< testCase.Name;
	}
}

} // namespace
} // namespace servers::backend::testing
