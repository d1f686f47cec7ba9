#include "tests/fixtures/ChildProcess.h"
#include "tests/servers/room/RoomTestClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace servers::room
{
namespace
{

using testing::PumpUntil;
using testing::TestClient;

/// zarnok-room as a child process.
struct RoomProcess : Fixture::ChildProcess
{
	explicit RoomProcess(std::vector<std::string> arguments) : ChildProcess(ZARNOK_ROOM_PROGRAM, std::move(arguments))
	{
	}
};

TEST(RoomProgram, TwoClientsMeetThroughTheProgramAndItStopsOnSigterm)
{
	RoomProcess process({"--port", "0"});
	ASSERT_TRUE(process.Started());
	const uint16_t port = Fixture::ListeningPort(process.ReadLine(10000));
	ASSERT_NE(port, 0);

	TestClient first;
	TestClient second;
	ASSERT_TRUE(testing::ConnectClient(nullptr, first, port, "first", {}));
	ASSERT_TRUE(testing::ConnectClient(nullptr, second, port, "second", {&first}));
	const std::vector<TestClient*> both = {&first, &second};

	platform::room::RoomOptions options;
	options.CustomRoomPropertiesForLobby = {"mpid"};
	options.CustomRoomProperties = {{"mpid", std::string("42")}};
	ASSERT_TRUE(first.Client.CreateRoom("", options));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&first] { return first.Client.InRoom(); }));
	EXPECT_FALSE(first.Client.RoomName().empty()); // the server named it
	ASSERT_TRUE(second.Client.JoinRandomRoom({{"mpid", std::string("42")}}, 6));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return second.Client.InRoom() && first.Entered.size() == 1; }));
	EXPECT_EQ(second.Client.RoomName(), first.Client.RoomName());
	EXPECT_EQ(second.Client.LocalActorNumber(), 2);

	ASSERT_TRUE(second.Client.RaiseEvent(9, std::vector<uint8_t>{1, 2}, {platform::room::TargetGroup::All, {}, true}));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return first.Events.size() == 1 && second.Events.size() == 1; }));
	EXPECT_EQ(first.Events[0].Sender, 2);
	EXPECT_EQ(second.Events[0].Sender, 2);

	EXPECT_EQ(process.Stop(SIGTERM, 5000), 0);
	// The clients notice the server going away.
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return !first.Disconnects.empty() && !second.Disconnects.empty(); }));
}

TEST(RoomProgram, HelpAndBadOptions)
{
	struct Case
	{
		std::vector<std::string> arguments;
		int exitCode;
		std::string output;
	};
	const std::vector<Case> cases = {
		{{"--help"}, 0, "--port"},
		{{"--port", "70000"}, 0, ""},
		{{"--port", "abc"}, 0, ""},
		{{"--unknown"}, 0, ""},
	};
	for (const Case& testCase : cases)
	{
		RoomProcess process(testCase.arguments);
		ASSERT_TRUE(process.Started());
		const std::string text = process.ReadLine(5000);
		const auto code = process.Stop(0, 5000);
		ASSERT_TRUE(code.has_value()) << testCase.arguments[0];
		if (testCase.output.empty())
		{
			EXPECT_NE(*code, 0) << testCase.arguments[0];
			EXPECT_EQ(text.find("listening"), std::string::npos);
		}
		else
		{
			EXPECT_EQ(*code, testCase.exitCode);
			EXPECT_NE(text.find(testCase.output), std::string::npos);
		}
	}
}

} // namespace
} // namespace servers::room
