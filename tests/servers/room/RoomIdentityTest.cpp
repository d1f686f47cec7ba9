/*
 * Checks who may connect to a room server that has a room key, and that a server without one
 * ignores tokens. The fixture starts the server with a key and a manual clock; Connect then
 * presents a user id with a token and pumps until the server has either let the client in or
 * turned it away. The table test reuses one server for its cases, so the count of refused tokens
 * grows from case to case.
 */
#include "platform/core/LogCapture.h"
#include "platform/runtime/Clock.h"
#include "servers/room/RoomServer.h"
#include "servers/room/token/RoomToken.h"
#include "tests/servers/room/RoomTestClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servers::room
{
namespace
{

using platform::room::DisconnectCause;
using testing::PumpUntil;
using testing::TestClient;
using token::TokenCheck;

/// 2026-01-01 00:00:00 UTC in ticks.
constexpr int64_t StartTicks = 639028224000000000;
// 3600 seconds of 10000000 ticks each.
constexpr int64_t Hour = 36000000000;

token::RoomKey KeyOf(uint8_t fill)
{
	token::RoomKey key;
	key.Bytes.fill(fill);
	return key;
}

/// A server that needs room tokens, on a clock the test moves.
class RoomIdentityTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		RoomServerOptions options;
		// Setting a key is what makes the server ask for tokens; the open server further down is
		// started without one.
		options.RoomKey = key;
		options.TokenClock = &clock;
		ASSERT_TRUE(server.Start(options));
	}

	/// Connects as userId with token and pumps until the client reached the master or was disconnected.
	void Connect(TestClient& client, const std::string& userId, const std::vector<uint8_t>& token)
	{
		platform::room::ConnectSettings settings;
		settings.Port = server.Port();
		settings.NickName = userId;
		settings.UserId = userId;
		settings.Token = token;
		ASSERT_TRUE(client.Client.Connect(settings));
		// Either outcome ends the wait, so a refusal is seen at once and not as a time-out.
		ASSERT_TRUE(PumpUntil(&server, {&client},
		                      [&client] { return client.ConnectedToMaster > 0 || !client.Disconnects.empty(); }));
	}

	token::RoomKey key = KeyOf(0x5A);
	// Declared before the server, which holds a pointer to it: members are destroyed in reverse
	// order, so the clock outlives the server.
	platform::runtime::ManualClock clock{*platform::runtime::DateTime::FromTicks(StartTicks)};
	RoomServer server;
};

TEST_F(RoomIdentityTest, OnlyAValidUnexpiredTokenForTheClaimedUserConnects)
{
	const std::vector<uint8_t> alicesToken = token::IssueRoomToken(key, "alice", StartTicks + Hour);
	std::vector<uint8_t> forged = alicesToken;
	// The replacement always differs from the old character ('0' becomes '1', anything else
	// becomes '0'), and the length stays the same. The last character is part of the signature, so
	// only the signature check can fail.
	forged[forged.size() - 1] = forged.back() == '0' ? '1' : '0';
	struct Case
	{
		const char* Name;
		std::string UserId;
		std::vector<uint8_t> Token;
		int64_t NowTicks;
		TokenCheck Expected;
	};
	// The expiry tick itself is already too late: StartTicks + Hour - 1 connects and StartTicks +
	// Hour does not. The token signed with another key has the right user and expiry, so its
	// signature alone refuses it.
	const std::vector<Case> cases = {
		{"valid", "alice", alicesToken, StartTicks, TokenCheck::Valid},
		{"valid until its last tick", "alice", alicesToken, StartTicks + Hour - 1, TokenCheck::Valid},
		{"no token", "alice", {}, StartTicks, TokenCheck::Missing},
		{"forged signature", "alice", forged, StartTicks, TokenCheck::BadSignature},
		{"signed with another key", "alice", token::IssueRoomToken(KeyOf(1), "alice", StartTicks + Hour), StartTicks,
	     TokenCheck::BadSignature},
		{"expired", "alice", alicesToken, StartTicks + Hour, TokenCheck::Expired},
		{"another user's", "mallory", alicesToken, StartTicks, TokenCheck::OtherUser},
		{"not a token", "alice", {'x', 'y'}, StartTicks, TokenCheck::Malformed},
	};
	// Created before the first connect, so that it captures the log lines of every case.
	platform::core::LogCapture log;
	uint64_t refused = 0;
	const std::string tokenText(alicesToken.begin(), alicesToken.end());
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Name);
		// The server reads this clock when it checks a token, so the time is set before the client
		// connects.
		clock.SetUtcNow(*platform::runtime::DateTime::FromTicks(testCase.NowTicks));
		TestClient client;
		Connect(client, testCase.UserId, testCase.Token);
		if (testCase.Expected == TokenCheck::Valid)
		{
			EXPECT_EQ(client.ConnectedToMaster, 1);
			EXPECT_TRUE(client.AuthenticationFailures.empty());
			// A connected peer can go on to a room.
			ASSERT_TRUE(client.Client.CreateRoom("", {}));
			ASSERT_TRUE(PumpUntil(&server, {&client}, [&client] { return client.Client.InRoom(); }));
			continue;
		}
		++refused;
		EXPECT_EQ(client.ConnectedToMaster, 0);
		// The client is told the reason once, in the text Describe gives for the expected check
		// result.
		EXPECT_EQ(client.AuthenticationFailures, std::vector<std::string>{token::Describe(testCase.Expected)});
		EXPECT_EQ(client.Disconnects, std::vector<DisconnectCause>{DisconnectCause::CustomAuthenticationFailed});
		EXPECT_EQ(client.Client.State(), platform::room::ClientState::Disconnected);
		// The server's count runs over all cases, so it is compared with the number of refusals so
		// far, not with 1.
		EXPECT_EQ(server.Stats().TokensRefused, refused);
	}
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "refused user 'mallory'"));
	for (const platform::core::LogMessage& line : log.Messages())
	{
		// The text from the last dot on is the signature. Without it a logged token could not be
		// presented again, so no log line may contain it.
		EXPECT_EQ(line.Message.find(tokenText.substr(tokenText.rfind('.'))), std::string::npos) << line.Message;
	}
}

TEST_F(RoomIdentityTest, AnOpenServerTakesAnyUserIdAndIgnoresTokens)
{
	// Default options hold no room key, so neither an empty token nor a one-byte one is checked or
	// counted as refused.
	RoomServer open;
	ASSERT_TRUE(open.Start({}));
	for (const std::vector<uint8_t>& anyToken : {std::vector<uint8_t>{}, std::vector<uint8_t>{'x'}})
	{
		TestClient client;
		platform::room::ConnectSettings settings;
		settings.Port = open.Port();
		settings.UserId = "whoever";
		settings.Token = anyToken;
		ASSERT_TRUE(client.Client.Connect(settings));
		ASSERT_TRUE(PumpUntil(&open, {&client}, [&client] { return client.ConnectedToMaster == 1; }));
		EXPECT_EQ(open.Stats().TokensRefused, 0u);
	}
}

} // namespace
} // namespace servers::room
