#include "servers/backend/internal/BatchVerifier.h"

#include "shared_logic/modules/records/WireCodec.h"
#include "tests/servers/backend/BackendTestClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servers::backend::testing
{
namespace
{

// A batch replayed on the server ends where the client's processor ended after running the same commands one by
// one: a command that throws after changing its module's state leaves nothing of it behind, keeps its serial, and
// the commands before and after it stay applied. Each letter is a command: "t" throws after changing the equipment
// module, "e" changes the equipment module, "d" the daily rewards module.
TEST(ReplayBatch, EndsWhereTheClientEndedWhereverCommandsFail)
{
	struct Case
	{
		const char* Commands;
		std::vector<int32_t> FailedSerials;
	};
	const Case cases[] = {
		{"edede", {}},          {"tedde", {1}},     {"edtde", {3}},         {"ededt", {5}},
		{"ettde", {2, 3}},      {"ttt", {1, 2, 3}}, {"etedtd", {2, 5}},     {"t", {1}},
		{"dddddddddt", {10}},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Commands);
		const std::vector<uint8_t> profile = Wire::Encode(S::UserProfile{});
		TestPlayer client(profile, false);
		int64_t at = StartTicks;
		int32_t index = 0;
		for (const char* letter = testCase.Commands; *letter != '\0'; ++letter, at += 10, ++index)
		{
			if (*letter == 'd')
			{
				client.Run(S::DailyRewardsModule_TryClaimReward{index}, at);
			}
			else
			{
				client.Run(S::EquipmentModule_SetItemSeen{std::string(*letter == 't' ? "throw" : "item")}, at);
			}
		}
		const std::vector<Command> commands = client.TakePending();
		FixtureCore server(Wire::DecodeOrThrow<S::UserProfile>(profile), Fixture::FixtureDefinitions{},
		                   TavrikLib::SharedLogicBase::EngineOptions{false});

		std::string failures;
		EXPECT_EQ(internal::ReplayBatch(server, commands, failures), commands.back().Timestamp);

		EXPECT_EQ(server.SerializedState(), client.State());
		EXPECT_EQ(server.CommandSerialNumber(), static_cast<int32_t>(commands.size()));
		std::string expected;
		for (const int32_t serial : testCase.FailedSerials)
		{
			expected += "#" + std::to_string(serial) + ": fixture failure in SetItemSeen\n";
		}
		EXPECT_EQ(failures, expected);
	}
}

} // namespace
} // namespace servers::backend::testing
