/*
 * Starts the room server program as a child process and tests it from outside: its options, its
 * first output line, its exit codes and its behaviour towards real clients. Most tests ask for
 * port 0, read the chosen port from the line the program prints, connect clients to it and end
 * with SIGTERM. As the server runs in its own process, the pump helpers get a null server and
 * service the clients alone.
 */
#include "platform/runtime/Clock.h"
#include "platform/runtime/Files.h"
#include "servers/room/token/RoomToken.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/servers/room/PeerFlood.h"
#include "tests/servers/room/RoomTestClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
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
	// Port 0 lets the system choose, so tests running side by side do not collide; the real port
	// is read from the output.
	RoomProcess process({"--port", "0"});
	ASSERT_TRUE(process.Started());
	const std::string listening = process.ReadLine(10000);
	const uint16_t port = Fixture::ListeningPort(listening);
	ASSERT_NE(port, 0);
	EXPECT_NE(listening.find("open: no room key file"), std::string::npos) << listening;

	TestClient first;
	TestClient second;
	ASSERT_TRUE(testing::ConnectClient(nullptr, first, port, "first", {}));
	// The first client is passed along so that it is still serviced while the second one connects.
	ASSERT_TRUE(testing::ConnectClient(nullptr, second, port, "second", {&first}));
	const std::vector<TestClient*> both = {&first, &second};

	platform::room::RoomOptions options;
	// The property is listed for the lobby and given a value; the random join below asks for that
	// same value.
	options.CustomRoomPropertiesForLobby = {"mpid"};
	options.CustomRoomProperties = {{"mpid", std::string("42")}};
	ASSERT_TRUE(first.Client.CreateRoom("", options));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&first] { return first.Client.InRoom(); }));
	EXPECT_FALSE(first.Client.RoomName().empty()); // the server named it
	ASSERT_TRUE(second.Client.JoinRandomRoom({{"mpid", std::string("42")}}, 6));
	// The second client can be in the room before the first has heard of it, so both facts are
	// awaited.
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return second.Client.InRoom() && first.Entered.size() == 1; }));
	EXPECT_EQ(second.Client.RoomName(), first.Client.RoomName());
	// The creator is actor 1 and the next to join is actor 2, which is also the sender that both
	// see below.
	EXPECT_EQ(second.Client.LocalActorNumber(), 2);

	ASSERT_TRUE(second.Client.RaiseEvent(9, std::vector<uint8_t>{1, 2}, {platform::room::TargetGroup::All, {}, true}));
	// The target group All includes the sender, so the second client receives its own event too.
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return first.Events.size() == 1 && second.Events.size() == 1; }));
	EXPECT_EQ(first.Events[0].Sender, 2);
	EXPECT_EQ(second.Events[0].Sender, 2);

	// A requested stop has to end within five seconds and counts as success, hence exit code 0.
	EXPECT_EQ(process.Stop(SIGTERM, 5000), 0);
	// The clients notice the server going away.
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return !first.Disconnects.empty() && !second.Disconnects.empty(); }));
}

TEST(RoomProgram, WithARoomKeyFileOnlyHoldersOfAValidTokenConnect)
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarnok-room-program-key";
	std::filesystem::create_directories(folder);
	const std::filesystem::path keyFile = folder / "room.key";
	const std::filesystem::path badKeyFile = folder / "bad.key";
	ASSERT_TRUE(platform::runtime::WriteAllText(keyFile, std::string(64, '7') + "\n"));
	ASSERT_TRUE(platform::runtime::WriteAllText(badKeyFile, "not a key\n"));
	// This replaces the whole mode, so that only the owner can read and write the key file.
	std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

	{
		RoomProcess refused({"--port", "0", "--room-key-file", badKeyFile.string()});
		ASSERT_TRUE(refused.Started());
		// A key file that cannot be used must stop the start. If the program fell back to running
		// without a key, it would print the listening line and let everyone in.
		EXPECT_EQ(refused.ReadLine(5000).find("listening"), std::string::npos);
		const auto code = refused.Stop(0, 5000);
		ASSERT_TRUE(code.has_value());
		EXPECT_EQ(*code, 1);
	}

	RoomProcess process({"--port", "0", "--room-key-file", keyFile.string()});
	ASSERT_TRUE(process.Started());
	const std::string listening = process.ReadLine(10000);
	const uint16_t port = Fixture::ListeningPort(listening);
	ASSERT_NE(port, 0);
	EXPECT_NE(listening.find("room tokens required"), std::string::npos) << listening;

	// Loaded from the same file as the program's key, so tokens issued here pass its signature
	// check.
	const token::RoomKey key = token::LoadRoomKey(keyFile);
	// The child process runs on real time, so the expiry is counted from the system clock and not
	// from a manual one.
	const int64_t expiry = platform::runtime::SystemClock().UtcNow().Ticks() + 36000000000; // an hour
	struct Case
	{
		std::string UserId;
		std::vector<uint8_t> Token;
		bool Connects;
	};
	// The second player presents a token that is genuine but issued to the first, and the third
	// presents none.
	const std::vector<Case> cases = {
		{"player-1", token::IssueRoomToken(key, "player-1", expiry), true},
		{"player-2", token::IssueRoomToken(key, "player-1", expiry), false},
		{"player-3", {}, false},
	};
	for (const Case& testCase : cases)
	{
		TestClient client;
		platform::room::ConnectSettings settings;
		settings.Port = port;
		settings.UserId = testCase.UserId;
		settings.Token = testCase.Token;
		ASSERT_TRUE(client.Client.Connect(settings));
		ASSERT_TRUE(PumpUntil(nullptr, {&client},
		                      [&client] { return client.ConnectedToMaster > 0 || !client.Disconnects.empty(); }))
			<< testCase.UserId;
		EXPECT_EQ(client.ConnectedToMaster == 1, testCase.Connects) << testCase.UserId;
		// A refused client is told so exactly once, and an accepted one never.
		EXPECT_EQ(client.AuthenticationFailures.size(), testCase.Connects ? 0u : 1u) << testCase.UserId;
	}
	EXPECT_EQ(process.Stop(SIGTERM, 5000), 0);
	std::filesystem::remove_all(folder);
}

TEST(RoomProgram, EventsOnlyTheAuthorityRaisesAreNeverRelayedFromAPlayer)
{
	RoomProcess process({"--port", "0"});
	ASSERT_TRUE(process.Started());
	const uint16_t port = Fixture::ListeningPort(process.ReadLine(10000));
	ASSERT_NE(port, 0);
	TestClient forger;
	TestClient victim;
	ASSERT_TRUE(testing::ConnectClient(nullptr, forger, port, "forger", {}));
	ASSERT_TRUE(testing::ConnectClient(nullptr, victim, port, "victim", {&forger}));
	const std::vector<TestClient*> both = {&forger, &victim};
	ASSERT_TRUE(forger.Client.CreateRoom("r", {}));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&forger] { return forger.Client.InRoom(); }));
	ASSERT_TRUE(victim.Client.JoinRoom("r"));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&victim] { return victim.Client.InRoom(); }));

	// Damage and heal orders, spawns, the match start, a server exception; then one ordinary event.
	for (const uint8_t code : {1, 4, 16, 20, 27, 30, 199, 10})
	{
		// The call returns true for these codes as well: the client sends them, and it is the
		// server that drops them.
		ASSERT_TRUE(forger.Client.RaiseEvent(code, std::vector<uint8_t>{0x90},
		                                     {platform::room::TargetGroup::All, {}, true}));
	}
	ASSERT_TRUE(PumpUntil(nullptr, both, [&victim] { return !victim.Events.empty(); }));
	// Code 10 is raised last and all eight are reliable, so had one of the seven before it been
	// relayed, it would be in this list too.
	ASSERT_EQ(victim.Events.size(), 1u);
	EXPECT_EQ(victim.Events[0].Code, 10);
	ASSERT_EQ(forger.Events.size(), 1u);
	EXPECT_EQ(forger.Events[0].Code, 10);
	EXPECT_EQ(process.Stop(SIGTERM, 5000), 0);
}

TEST(RoomProgram, HalfOpenAndSilentFloodsDoNotLockAPlayerOutAndSilentPeersAreDropped)
{
	// The short hello time-out lets the test see silent peers being dropped without a long wait.
	RoomProcess process({"--port", "0", "--hello-timeout-ms", "1500"});
	ASSERT_TRUE(process.Started());
	const uint16_t port = Fixture::ListeningPort(process.ReadLine(10000));
	ASSERT_NE(port, 0);

	// 300 connects that never complete, then 300 connections that never say hello, each flood from one address.
	testing::PeerFlood halfOpen("127.0.0.2", port, 300);
	// A different loopback address gives this flood its own share, so the half-open peers do not
	// use it up.
	testing::PeerFlood silent("127.0.0.3", port, 300);
	ASSERT_TRUE(halfOpen.Started());
	ASSERT_TRUE(silent.Started());
	// This host is not serviced afterwards, so the server's answers to its connects stay
	// unanswered.
	halfOpen.SendConnectsOnly();
	// At least half a second in all: time for the connections to be made, and meant to end before
	// the 1500 ms hello time-out drops them.
	for (int pass = 0; pass < 500; ++pass)
	{
		silent.Service();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_EQ(silent.Connected(), 32u); // the default share of one address

	TestClient player;
	// Connects while both floods are in place, which is the point of the test: they must not use
	// up the room for others.
	ASSERT_TRUE(testing::ConnectClient(nullptr, player, port, "player", {}));
	ASSERT_TRUE(player.Client.CreateRoom("", {}));
	ASSERT_TRUE(PumpUntil(nullptr, {&player}, [&player] { return player.Client.InRoom(); }));

	// Past the hello time-out the silent ones are gone; the player stays.
	ASSERT_TRUE(PumpUntil(nullptr, {&player},
	                      [&silent]
	                      {
							  // The peers learn of the server's disconnect only when their host is
							  // serviced, so the count would otherwise never fall.
							  silent.Service();
							  return silent.Connected() == 0;
						  }));
	EXPECT_TRUE(player.Disconnects.empty());
	EXPECT_TRUE(player.Client.InRoom());
	// Connecting without a hello earns no message, so nothing was sent to the silent peers.
	EXPECT_EQ(silent.Received, 0u);
	EXPECT_EQ(process.Stop(SIGTERM, 5000), 0);
}

TEST(RoomProgram, HelpAndBadOptions)
{
	struct Case
	{
		// Passed to the program as they stand. A row with an empty output must fail with a nonzero
		// code, and its exitCode is not compared.
		std::vector<std::string> arguments;
		int exitCode;
		std::string output;
	};
	// 70000 lies above the largest port, 65535, and a limit of 9 peers per address does not fit
	// into 8 peers in all.
	const std::vector<Case> cases = {
		{{"--help"}, 0, "--port"},
		{{"--port", "70000"}, 0, ""},
		{{"--port", "abc"}, 0, ""},
		{{"--unknown"}, 0, ""},
		{{"--hello-timeout-ms", "0"}, 0, ""},
		{{"--max-peers", "8", "--max-peers-per-address", "9"}, 0, ""},
		{{"--design-data", "/nonexistent"}, 0, ""},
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
			// Bad options have to be found before the server opens its port.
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
