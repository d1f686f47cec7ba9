/*
 * Drives a running backend server over HTTP the way a game client would and checks its answers and
 * the profiles it stores. Most tests run commands on a local client core, which stamps them with
 * serials and keeps them pending, then post them as a batch together with the state hash the
 * client reached. The server replays the batch on its own copy, so a test can compare the stored
 * profile with the client's state byte for byte. Time comes from a manual clock that stands at
 * StartTicks until a test advances it. Options are read when the server is built, so a test that
 * changes them calls StartServer again before its first request.
 */
#include "backend/protocol/HashMismatchInfo.h"
#include "backend/protocol/MessageCoder.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/servers/backend/BackendTestClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servers::backend::testing
{
namespace
{

using platform::runtime::Guid;
using S::ResponseCode;

// A tick is 100 nanoseconds, so a second is 10,000,000 ticks and a minute 600,000,000. Command
// timestamps are StartTicks plus multiples of these.
constexpr int64_t Second = 10000000;
constexpr int64_t Minute = 60 * Second;

// An absent value is passed on as an empty buffer, so the decoder has to deal with it and the
// optional is not read while empty.
S::UserProfile DecodeProfile(const S::NullableBytes& bytes)
{
	return Wire::DecodeOrThrow<S::UserProfile>(bytes.value_or(std::vector<uint8_t>{}));
}

/// Runs one command of each of several modules on the player's client side, `step` ticks apart from `start`.
void RunMixedCommands(TestPlayer& client, int64_t start, int count)
{
	for (int index = 0; index < count; ++index)
	{
		// Command number index is stamped index seconds after start, so ten commands span nine
		// seconds. Callers place their batches a minute apart, which keeps timestamps rising
		// across batches; the server refuses a command older than the one before it.
		const int64_t at = start + index * Second;
		switch (index % 4)
		{
			case 0:
				// The flag alternates between the calls that reach this case: true for index 0,
				// false for 4, true again for 8.
				client.Run(S::CommonModule_RememberRaidFinish{index % 8 == 0}, at);
				break;
			case 1:
				client.Run(S::BestiaryModule_SetItemSeen{"wolf" + std::to_string(index)}, at);
				break;
			case 2:
				client.Run(S::DailyRewardsModule_TryClaimReward{index}, at);
				break;
			// A failing command still uses up its serial, so a run of ten commands moves the
			// serial number by ten even though indexes 3 and 7 end here.
			default:
				client.Run(S::EquipmentModule_SetItemSeen{std::string("throw")}, at); // fails on both sides
				break;
		}
	}
}

class BackendServerTest : public BackendFixture
{
};

TEST_F(BackendServerTest, InitRequestGivesNewPlayersAndReturnsTheSameProfileLater)
{
	// An empty id asks for a new player. Short ids count up from 1 in the fresh data directory
	// each test gets, hence 1 here and 2 for the next newcomer.
	const S::DecodedReply first = Init(Guid::Empty());
	ASSERT_EQ(first.Response.ResponseCode, ResponseCode::OK);
	const std::optional<Guid> firstId = Guid::FromBytes(first.Response.PlayerId.value_or(std::vector<uint8_t>{}));
	ASSERT_TRUE(firstId.has_value());
	EXPECT_FALSE(firstId->IsEmpty());
	EXPECT_EQ(first.Response.ShortId, 1);
	EXPECT_GT(first.Response.SessionId, 0);
	// The clock has not been advanced, so the server's time is exactly StartTicks.
	EXPECT_EQ(first.Response.Timestamp, StartTicks);
	const S::UserProfile profile = DecodeProfile(first.Data);
	EXPECT_EQ(profile.UserId, first.Response.PlayerId);
	EXPECT_EQ(profile.CommandSerialNumber, 0);
	EXPECT_FALSE(profile.ModulesDict->IsEmpty()); // the core wrote its default module states

	const S::DecodedReply second = Init(Guid::Empty());
	EXPECT_EQ(second.Response.ShortId, 2);
	EXPECT_NE(second.Response.PlayerId, first.Response.PlayerId);

	// Asking with a known id opens another session but leaves the profile alone: the returned
	// bytes must equal those of the first answer.
	const S::DecodedReply again = Init(*firstId);
	ASSERT_EQ(again.Response.ResponseCode, ResponseCode::OK);
	EXPECT_EQ(again.Response.PlayerId, first.Response.PlayerId);
	EXPECT_EQ(again.Response.ShortId, 1);
	EXPECT_NE(again.Response.SessionId, first.Response.SessionId);
	EXPECT_EQ(again.Data, first.Data);
}

TEST_F(BackendServerTest, BatchesAreReplayedAndTheStatesStayEqual)
{
	NewPlayer player = CreatePlayer(false);
	for (int batch = 0; batch < 5; ++batch)
	{
		// The clock stays at StartTicks and the server accepts stamps up to five minutes ahead.
		// The last batch ends at 4 minutes 9 seconds, so five batches fit; a sixth would start at
		// the limit and its second command would be refused.
		RunMixedCommands(*player.Client, StartTicks + batch * Minute, 10);
		const S::DecodedReply reply = SyncPending(player);
		ASSERT_EQ(reply.Response.ResponseCode, ResponseCode::OK) << reply.Response.ServerStackTrace.value_or("");
		EXPECT_EQ(reply.Response.SessionId, player.SessionId);
		EXPECT_EQ(reply.Response.ShortId, 1);
	}
	// Five batches of ten give serials 1 to 50, with the failed commands counted, which is why the
	// last log line names 41..50.
	EXPECT_EQ(player.Client->Core().CommandSerialNumber(), 50);
	// This compares whole encoded profiles, so a difference in one module or in the encoding
	// itself shows up here even when the hashes agreed.
	EXPECT_EQ(ServerProfile(player.Id), player.Client->State());
	// One line per request, naming the short id but never the player's GUID.
	EXPECT_TRUE(log->Contains(platform::core::LogLevel::Info,
	                          "POST /ProcessCommandsBatchRequest 200 code=2 short=1 commands=10 serials=41..50"));
	for (const platform::core::LogMessage& line : log->Messages())
	{
		EXPECT_EQ(line.Message.find(player.Id.ToString()), std::string::npos) << line.Message;
	}
}

TEST_F(BackendServerTest, HashMismatchAnswersWithTheServersProfileAndTheMismatchInfo)
{
	// A client that runs development commands, against a server that treats them as unknown.
	NewPlayer player = CreatePlayer(true);
	// This client copies the state before a command has run, so both start from identical bytes.
	// It stands in for the server's side of the replay, and what it computes becomes the expected
	// server profile.
	TestPlayer release(player.Client->State(), false);
	for (TestPlayer* client : {player.Client.get(), &release})
	{
		client->Run(S::BestiaryModule_SetItemSeen{std::string("wolf")}, StartTicks);
		client->Run(S::ProgressionModule_AddRankPoints_DEV{500}, StartTicks + Second);
	}
	// The commands of this client are dropped, not sent. Only the batch of the development client
	// goes to the server.
	release.TakePending();
	const S::DecodedReply reply = SyncPending(player);

	ASSERT_EQ(reply.Response.ResponseCode, ResponseCode::HASH_CHECK_FAILED);
	EXPECT_EQ(DecodeProfile(reply.Response.ActualUserProfile).CommandSerialNumber, 2); // both serials were used
	// The server's copy is what a client without development commands makes of the same commands, and it is kept.
	EXPECT_NE(release.Hash(), player.Client->Hash());
	EXPECT_EQ(reply.Response.ActualUserProfile, release.State());
	EXPECT_EQ(ServerProfile(player.Id), release.State());

	const std::optional<S::HashMismatchInfo> info = S::HashMismatchInfoFromJson(reply.Response.DebugInfo.value_or(""));
	ASSERT_TRUE(info.has_value());
	// The batch listing contains the command because it was sent, while the call with its argument
	// appears on the client's side alone, since the server did not execute it.
	EXPECT_NE(info->Commands.value_or("").find("ProgressionModule_AddRankPoints_DEV"), std::string::npos);
	EXPECT_NE(info->Client.value_or("").find("AddRankPoints_DEV(500)"), std::string::npos);
	EXPECT_EQ(info->Server.value_or("").find("AddRankPoints_DEV(500)"), std::string::npos);
}

TEST_F(BackendServerTest, DevelopmentCommandsRunOnlyWhenTheServerAllowsThem)
{
	// SetUp has already started a server with the default options, so the switch takes effect
	// through the restart on the next line.
	options.AllowDevCommands = true;
	StartServer();
	NewPlayer player = CreatePlayer(true);
	player.Client->Run(S::ProgressionModule_AddRankPoints_DEV{500}, StartTicks);
	player.Client->Run(S::ItemsRoutingModule_DebugAddItem{std::string("ammo")}, StartTicks + Second);
	const S::DecodedReply reply = SyncPending(player);
	ASSERT_EQ(reply.Response.ResponseCode, ResponseCode::OK);
	EXPECT_EQ(ServerProfile(player.Id), player.Client->State());
}

TEST_F(BackendServerTest, SerialGapAnswersLostCommandsWithTheServersProfile)
{
	NewPlayer player = CreatePlayer(false);
	// These three commands take serials 1 to 3, so the server expects serial 4 next. The client
	// then produces 4 to 7 and the test removes the first of them.
	RunMixedCommands(*player.Client, StartTicks, 3);
	ASSERT_EQ(SyncPending(player).Response.ResponseCode, ResponseCode::OK);
	const std::vector<uint8_t> confirmed = ServerProfile(player.Id);

	RunMixedCommands(*player.Client, StartTicks + Minute, 4);
	std::vector<Command> commands = player.Client->TakePending();
	commands.erase(commands.begin()); // serial 4 never arrives
	// SendBatch counts the list it is given, so the header announces three commands for three
	// sent. The refusal therefore comes from the gap in the serials and not from a wrong count.
	const S::DecodedReply reply = SendBatch(player, commands, player.Client->Hash());
	EXPECT_EQ(reply.Response.ResponseCode, ResponseCode::LOST_COMMANDS);
	EXPECT_EQ(reply.Response.ActualUserProfile, confirmed);
	EXPECT_NE(reply.Response.ServerStackTrace.value_or("").find("#4"), std::string::npos);
	EXPECT_EQ(ServerProfile(player.Id), confirmed);
}

// The broken bodies are derived from one genuine body, or signed with the right key around wrong
// content, so each case fails for one reason. The genuine body is posted last and must still be
// accepted, which shows that the refusals used up neither the serials nor the session.
TEST_F(BackendServerTest, ForgedOrBrokenBodiesAreRefusedAndChangeNothing)
{
	NewPlayer player = CreatePlayer(false);
	RunMixedCommands(*player.Client, StartTicks, 3);
	const int32_t hash = player.Client->Hash();
	const std::vector<Command> commands = player.Client->TakePending();
	S::Request header;
	header.UserId = std::vector<uint8_t>(player.Id.ToByteArray().begin(), player.Id.ToByteArray().end());
	header.SessionId = player.SessionId;
	header.ProcessCommandsBatchRequest = S::ProcessCommandsBatchRequest{hash, 3};
	const std::vector<uint8_t> genuine = S::BuildRequestBody(header, EncodeBatch(commands, 0), std::nullopt);

	std::vector<uint8_t> otherKey;
	// The key is static state shared by everything that signs in this process. It has to be put
	// back before notAnEnvelope is built, or that body would fail on its signature and not on its
	// content.
	TavrikLib::ServerShared::MessageCoder::SetAuthKey("ffeeddccbbaa99887766554433221100");
	otherKey = S::BuildRequestBody(header, EncodeBatch(commands, 0), std::nullopt);
	TavrikLib::ServerShared::MessageCoder::SetAuthKey(TestKey);
	std::vector<uint8_t> tampered = genuine;
	// Flipping the lowest bit of the last byte keeps the length intact, so the signature
	// comparison is what has to notice the change.
	tampered.back() ^= 0x01;
	const std::vector<uint8_t> notAnEnvelope =
		TavrikLib::ServerShared::MessageCoder::AddSignature(std::vector<uint8_t>{0x93, 0x01, 0x02, 0x03});

	struct Case
	{
		const char* Name;
		std::vector<uint8_t> Body;
		ResponseCode Expected;
	};
	const std::vector<Case> cases = {
		{"signed with another key", otherKey, ResponseCode::BAD_SIGNATURE},
		{"one byte changed", tampered, ResponseCode::BAD_SIGNATURE},
		{"shorter than a signature", {0x01, 0x02}, ResponseCode::BAD_SIGNATURE},
		{"empty", {}, ResponseCode::BAD_SIGNATURE},
		{"signed but no envelope", notAnEnvelope, ResponseCode::WRONG_REQUEST_DATA},
	};
	for (const Case& testCase : cases)
	{
		const auto [status, body] = Post("ProcessCommandsBatchRequest", testCase.Body);
		// A refusal by the protocol is still HTTP 200; the reason travels as a response code
		// inside a normal signed reply.
		ASSERT_EQ(status, 200) << testCase.Name;
		const auto reply = S::ReadReplyBody(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
		ASSERT_TRUE(reply.Ok()) << testCase.Name;
		EXPECT_EQ(reply.Value.Response.ResponseCode, testCase.Expected) << testCase.Name;
		EXPECT_FALSE(reply.Value.Response.ActualUserProfile.has_value()) << testCase.Name;
	}
	// Serial 0 means that no command of the refused bodies was applied.
	EXPECT_EQ(DecodeProfile(ServerProfile(player.Id)).CommandSerialNumber, 0);

	const auto [status, body] = Post("ProcessCommandsBatchRequest", genuine);
	ASSERT_EQ(status, 200);
	EXPECT_EQ(S::ReadReplyBody(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()))
	              .Value.Response.ResponseCode,
	          ResponseCode::OK);
}

TEST_F(BackendServerTest, ReplayedOldBatchIsRefusedWhileAnExactRetryIsConfirmedAgain)
{
	NewPlayer player = CreatePlayer(false);
	RunMixedCommands(*player.Client, StartTicks, 4);
	// The hash describes the core's present state, so it must be taken before the next commands
	// run. Otherwise the first batch would be sent with the hash of the second.
	const int32_t firstHash = player.Client->Hash();
	const std::vector<Command> first = player.Client->TakePending();
	ASSERT_EQ(SendBatch(player, first, firstHash).Response.ResponseCode, ResponseCode::OK);
	RunMixedCommands(*player.Client, StartTicks + Minute, 4);
	const int32_t secondHash = player.Client->Hash();
	const std::vector<Command> second = player.Client->TakePending();
	ASSERT_EQ(SendBatch(player, second, secondHash).Response.ResponseCode, ResponseCode::OK);
	// The stored profile now includes serials 1 to 8. The later sends are compared with it, so
	// applying a batch twice would be noticed.
	const std::vector<uint8_t> confirmed = ServerProfile(player.Id);

	// The reply to the second batch was lost and the client sends it again: confirmed, applied once.
	EXPECT_EQ(SendBatch(player, second, secondHash).Response.ResponseCode, ResponseCode::OK);
	EXPECT_EQ(ServerProfile(player.Id), confirmed);
	// An older batch sent again is refused.
	const S::DecodedReply replayed = SendBatch(player, first, firstHash);
	// The first batch starts at serial 1 while the server expects 9. Serials that lie behind give
	// this code, whereas a jump ahead gives LOST_COMMANDS.
	EXPECT_EQ(replayed.Response.ResponseCode, ResponseCode::WRONG_COMMAND_ORDER);
	// The last batch again with another hash is no retry either.
	EXPECT_EQ(SendBatch(player, second, secondHash + 1).Response.ResponseCode, ResponseCode::WRONG_COMMAND_ORDER);
	EXPECT_EQ(ServerProfile(player.Id), confirmed);
}

TEST_F(BackendServerTest, CommandTimesOutsideTheRulesAreRefused)
{
	NewPlayer player = CreatePlayer(false);
	player.Client->Run(S::CommonModule_RememberRaidFinish{true}, StartTicks + Minute);
	ASSERT_EQ(SyncPending(player).Response.ResponseCode, ResponseCode::OK);
	// Two limits follow from this setup: a command may not be older than StartTicks plus one
	// minute, and not later than StartTicks plus five minutes, because the clock still stands at
	// StartTicks.
	const int64_t previous = StartTicks + Minute;
	const int64_t tolerance = 5 * Minute;

	struct Case
	{
		const char* Name;
		int64_t CommandTime;
		std::optional<int64_t> ArgumentTime; // a radiation check carrying this time
		ResponseCode Expected;
	};
	// The order of the cases matters, because an accepted case moves the last known timestamp
	// forward. "argument just before its command" is applied at previous plus one second, and that
	// is the stamp the next case repeats to show that equal times are allowed. The case at the
	// tolerance has the latest stamp and so comes last.
	const std::vector<Case> cases = {
		{"beyond the tolerance", StartTicks + tolerance + 1, std::nullopt, ResponseCode::WRONG_REQUEST_DATA},
		{"before the previous command", previous - 1, std::nullopt, ResponseCode::WRONG_REQUEST_DATA},
		{"argument after its command", previous + Second, previous + 2 * Second, ResponseCode::WRONG_REQUEST_DATA},
		{"argument far before its command", previous + Second, previous + Second - 61 * Minute,
	     ResponseCode::WRONG_REQUEST_DATA},
		{"argument just before its command", previous + Second, previous, ResponseCode::OK},
		{"equal to the previous command", previous + Second, std::nullopt, ResponseCode::OK},
		{"exactly at the tolerance", StartTicks + tolerance, std::nullopt, ResponseCode::OK},
	};
	for (const Case& testCase : cases)
	{
		const std::vector<uint8_t> before = ServerProfile(player.Id);
		// Each attempt starts from the profile the server holds now. A refused command thus leaves
		// no trace in the next attempt, and the serial it tried to use is simply used again.
		TestPlayer attempt(before, false);
		if (testCase.ArgumentTime)
		{
			attempt.Run(S::RadiationModule_RadiationCheck{*testCase.ArgumentTime}, testCase.CommandTime);
		}
		else
		{
			// The case name serves as the item name, so successive cases mark different items.
			attempt.Run(S::BestiaryModule_SetItemSeen{std::string(testCase.Name)}, testCase.CommandTime);
		}
		const S::DecodedReply reply = SendBatch(player, attempt.TakePending(), attempt.Hash());
		EXPECT_EQ(reply.Response.ResponseCode, testCase.Expected) << testCase.Name;
		if (testCase.Expected == ResponseCode::OK)
		{
			EXPECT_EQ(ServerProfile(player.Id), attempt.State()) << testCase.Name;
		}
		else
		{
			EXPECT_EQ(ServerProfile(player.Id), before) << testCase.Name;
		}
	}
	// The clock moves on and the same stamp is no longer in the future.
	clock->Advance(platform::runtime::TimeSpan::FromWholeMinutes(10));
	// With the clock ten minutes on, the limit is StartTicks plus 15 minutes, so a stamp at 14
	// minutes passes although it was far beyond the earlier limit of five.
	TestPlayer later(ServerProfile(player.Id), false);
	later.Run(S::CommonModule_RememberRaidFinish{false}, StartTicks + 14 * Minute);
	EXPECT_EQ(SendBatch(player, later.TakePending(), later.Hash()).Response.ResponseCode, ResponseCode::OK);
}

TEST_F(BackendServerTest, SessionsDecideWhoMaySendBatches)
{
	NewPlayer phone = CreatePlayer(false);
	RunMixedCommands(*phone.Client, StartTicks, 2);
	ASSERT_EQ(SyncPending(phone).Response.ResponseCode, ResponseCode::OK);

	// The same player starts on a second device: a new session, and the first device's session is stale.
	NewPlayer tablet;
	tablet.Id = phone.Id;
	// This call alone makes the phone's session stale. The phone is not told until it sends its
	// next batch.
	const S::DecodedReply init = Init(phone.Id);
	tablet.SessionId = init.Response.SessionId;
	tablet.Client = std::make_unique<TestPlayer>(init.Data.value_or(std::vector<uint8_t>{}), false);
	RunMixedCommands(*phone.Client, StartTicks + Minute, 2);
	const S::DecodedReply stale = SyncPending(phone);
	EXPECT_EQ(stale.Response.ResponseCode, ResponseCode::WRONG_SESSION);
	// The refused phone receives the current profile to continue from. The comparison has to come
	// before the tablet runs commands of its own, while its state still equals the server's.
	EXPECT_EQ(stale.Response.ActualUserProfile, tablet.Client->State());

	RunMixedCommands(*tablet.Client, StartTicks + Minute, 2);
	ASSERT_EQ(SyncPending(tablet).Response.ResponseCode, ResponseCode::OK);

	// A client that flushes its log before "InitRequest" sends session 0: accepted, and a new session begins.
	tablet.SessionId = 0;
	RunMixedCommands(*tablet.Client, StartTicks + 2 * Minute, 2);
	const S::DecodedReply flushed = SyncPending(tablet);
	ASSERT_EQ(flushed.Response.ResponseCode, ResponseCode::OK);
	// The flush opened a session of its own with a higher id, so the id from the tablet's
	// InitRequest, restored below, is now out of date.
	EXPECT_GT(flushed.Response.SessionId, init.Response.SessionId);
	tablet.SessionId = init.Response.SessionId;
	RunMixedCommands(*tablet.Client, StartTicks + 3 * Minute, 1);
	EXPECT_EQ(SyncPending(tablet).Response.ResponseCode, ResponseCode::WRONG_SESSION);
}

TEST_F(BackendServerTest, MalformedBatchCallsAreRefusedWithTheirCode)
{
	// The value lies above 2147483647, the largest int32, so the test also covers a number with
	// its top bit set passing through the signed fields of the header.
	options.SharedLogicCrc = 0xdeadbeef;
	options.DefinitionsVersion = 7;
	StartServer();
	S::Request initHeader;
	initHeader.InitRequest.emplace();
	initHeader.SharedLogicVersion = S::WireInt32(0xdeadbeef);
	const S::DecodedReply init = Call("InitRequest", initHeader);
	ASSERT_EQ(init.Response.ResponseCode, ResponseCode::OK);
	// The player is assembled by hand because CreatePlayer sends an InitRequest without a
	// SharedLogicVersion, and this server is configured to expect one.
	NewPlayer player;
	player.Id = *Guid::FromBytes(*init.Response.PlayerId);
	player.SessionId = init.Response.SessionId;
	player.Client = std::make_unique<TestPlayer>(*init.Data, false);
	RunMixedCommands(*player.Client, StartTicks, 2);
	const int32_t hash = player.Client->Hash();
	const std::vector<Command> commands = player.Client->TakePending();

	// Builds a fresh valid header on each call, so a case can spoil one field without affecting
	// the others.
	auto header = [&]
	{
		S::Request request;
		request.UserId = std::vector<uint8_t>(player.Id.ToByteArray().begin(), player.Id.ToByteArray().end());
		request.SessionId = player.SessionId;
		request.SharedLogicVersion = S::WireInt32(0xdeadbeef);
		request.ProcessCommandsBatchRequest = S::ProcessCommandsBatchRequest{hash, 2};
		return request;
	};
	// The batch carries its own checksum and definitions number besides those in the header, and
	// the server compares both places. EncodeBatch leaves the checksum unset, so the record is
	// filled in here.
	auto batch = [&](uint32_t crc, uint32_t definitions)
	{
		TavrikLib::SharedLogicBase::CommandBatch record;
		record.commandsList.emplace(commands.begin(), commands.end());
		record.SharedLogicCrc = crc;
		record.DefinitionsVersion = definitions;
		return Wire::Encode(record);
	};
	TavrikLib::SharedLogicBase::CommandBatch withNull;
	// The null entry makes the list two long, matching the announced count of two, so the refusal
	// is due to the null.
	withNull.commandsList = {commands.front(), std::nullopt};
	withNull.SharedLogicCrc = 0xdeadbeef;
	withNull.DefinitionsVersion = 7;
	S::Request oldClient = header();
	oldClient.SharedLogicVersion = 1;
	S::Request miscounted = header();
	miscounted.ProcessCommandsBatchRequest->CommandCount = 3;
	S::Request noSlot = header();
	noSlot.ProcessCommandsBatchRequest.reset();
	S::Request stranger = header();
	// Sixteen bytes have the length of a player id but belong to nobody, while the five bytes
	// below cannot form an id at all.
	stranger.UserId = std::vector<uint8_t>(16, 0x42);
	S::Request shortId = header();
	shortId.UserId = std::vector<uint8_t>(5, 0x42);

	struct Case
	{
		const char* Name;
		S::Request Header;
		S::NullableBytes Data;
		ResponseCode Expected;
	};
	// The refused cases run first and the well-formed batch last, with the same serials 1 and 2;
	// it succeeds only if none of the others was applied. The empty batch still comes with a
	// header announcing two commands, so its code shows that emptiness is decided before the
	// counts are compared.
	const std::vector<Case> cases = {
		{"another shared logic", oldClient, batch(0xdeadbeef, 7), ResponseCode::WRONG_CLIENT_VERSION},
		{"batch of another shared logic", header(), batch(1, 7), ResponseCode::WRONG_CLIENT_VERSION},
		{"batch of other definitions", header(), batch(0xdeadbeef, 6), ResponseCode::WRONG_CLIENT_VERSION},
		{"miscounted", miscounted, batch(0xdeadbeef, 7), ResponseCode::INVALID_COMMAND_COUNTER},
		{"no slot", noSlot, batch(0xdeadbeef, 7), ResponseCode::INCOMPLETE_REQUEST},
		{"no batch", header(), std::nullopt, ResponseCode::INCOMPLETE_REQUEST},
		{"batch not decodable", header(), std::vector<uint8_t>{0x95, 0xc1}, ResponseCode::WRONG_REQUEST_DATA},
		{"empty batch", header(), Wire::Encode(TavrikLib::SharedLogicBase::CommandBatch{}),
	     ResponseCode::EMPTY_REQUEST},
		{"null command", header(), Wire::Encode(withNull), ResponseCode::WRONG_REQUEST_DATA},
		{"unknown player", stranger, batch(0xdeadbeef, 7), ResponseCode::WRONG_REQUEST_DATA},
		{"player id of 5 bytes", shortId, batch(0xdeadbeef, 7), ResponseCode::WRONG_REQUEST_DATA},
		{"well formed", header(), batch(0xdeadbeef, 7), ResponseCode::OK},
	};
	for (const Case& testCase : cases)
	{
		const S::DecodedReply reply = Call("ProcessCommandsBatchRequest", testCase.Header, testCase.Data);
		EXPECT_EQ(reply.Response.ResponseCode, testCase.Expected) << testCase.Name;
	}
	EXPECT_EQ(ServerProfile(player.Id), player.Client->State());
}

TEST_F(BackendServerTest, SyncTimeAndPushedDefinitions)
{
	S::DefsData pushed;
	pushed.PageName = std::vector<std::string>{"Items"};
	pushed.Json = std::vector<std::string>{"[]"};
	pushed.Version = 5;
	options.PushedDefinitions = pushed;
	options.DefinitionsVersion = 5;
	StartServer();
	clock->Advance(platform::runtime::TimeSpan::FromWholeSeconds(90));

	S::Request syncTime;
	syncTime.SyncTime.emplace();
	// This server has issued no session yet, so 77 can come back only by being copied from the
	// request.
	syncTime.SessionId = 77;
	syncTime.DefsVersion = 5;
	const S::DecodedReply time = Call("SyncTime", syncTime);
	EXPECT_EQ(time.Response.ResponseCode, ResponseCode::OK);
	EXPECT_EQ(time.Response.Timestamp, StartTicks + 90 * Second);
	EXPECT_EQ(time.Response.SessionId, 77); // handed back, so the client keeps its session
	EXPECT_FALSE(time.Response.DefsData.has_value());

	// A client one step behind the pushed number 5 gets the tables along with the time; at 5 it
	// got none.
	syncTime.DefsVersion = 4;
	const S::DecodedReply older = Call("SyncTime", syncTime);
	ASSERT_TRUE(older.Response.DefsData.has_value());
	EXPECT_EQ(older.Response.DefsData->Version, 5);
	EXPECT_EQ(older.Response.DefsData->PageName, pushed.PageName);

	S::Request defs;
	defs.DefsRequest.emplace();
	defs.DefsVersion = 5;
	// An explicit request is served even though the client already names number 5, and the tables
	// arrive in the data part of the reply, not in its DefsData field.
	const S::DecodedReply served = Call("DefsRequest", defs);
	ASSERT_EQ(served.Response.ResponseCode, ResponseCode::OK);
	const S::DefsData read = Wire::DecodeOrThrow<S::DefsData>(served.Data.value_or(std::vector<uint8_t>{}));
	EXPECT_EQ(read.Json, pushed.Json);
	EXPECT_EQ(read.Version, 5);

	// The header fills the SyncTime slot but is posted to DefsRequest; the slot has to match the
	// method called.
	EXPECT_EQ(Call("DefsRequest", syncTime).Response.ResponseCode, ResponseCode::INCOMPLETE_REQUEST);
}

TEST_F(BackendServerTest, FaultSwitches)
{
	NewPlayer player = CreatePlayer(false);
	S::Request syncTime;
	syncTime.SyncTime.emplace();
	syncTime.UserId = std::vector<uint8_t>(player.Id.ToByteArray().begin(), player.Id.ToByteArray().end());
	const std::vector<uint8_t> body = S::BuildRequestBody(syncTime, std::nullopt, std::nullopt);

	FaultOptions errors;
	errors.ErrorRate = 1;
	// Faults are swapped on the running server, and each call replaces the whole set. That is why
	// the garbage case below gets status 200 again and not the 500 of this one.
	server->SetFaults(errors);
	EXPECT_EQ(Post("SyncTime", body).first, 500);

	FaultOptions garbage;
	garbage.GarbageRate = 1;
	server->SetFaults(garbage);
	const auto [garbageStatus, garbageBody] = Post("SyncTime", body);
	EXPECT_EQ(garbageStatus, 200);
	// The transport succeeds and only the content is unusable, so a client has to check the
	// envelope as well as the HTTP status.
	EXPECT_FALSE(
		S::ReadReplyBody(std::span(reinterpret_cast<const uint8_t*>(garbageBody.data()), garbageBody.size())).Ok());

	FaultOptions maintenance;
	maintenance.Maintenance = true;
	maintenance.MaintenanceTimestamp = StartTicks + 60 * Minute;
	server->SetFaults(maintenance);
	const S::DecodedReply down = Call("SyncTime", syncTime);
	EXPECT_EQ(down.Response.ResponseCode, ResponseCode::SERVER_MAINTENANCE);
	EXPECT_EQ(down.Response.MaintenanceTimestamp, StartTicks + 60 * Minute);

	FaultOptions ban;
	// The ban is looked up by the player id in the request, which is why syncTime carries a
	// UserId.
	ban.BannedPlayers = {player.Id};
	ban.BanReason = "cheating";
	server->SetFaults(ban);
	const S::DecodedReply banned = Call("SyncTime", syncTime);
	EXPECT_EQ(banned.Response.ResponseCode, ResponseCode::BANNED);
	EXPECT_TRUE(banned.Response.Banned);
	EXPECT_EQ(banned.Response.DebugInfo, "cheating");
	EXPECT_EQ(Init(Guid::Empty()).Response.ResponseCode, ResponseCode::OK); // other players still play

	// Half the calls fail, and the same seed fails the same calls again.
	auto failures = [&]
	{
		FaultOptions half;
		half.ErrorRate = 0.5;
		half.Seed = 99;
		// Setting the faults again restarts the random sequence from the seed. Without this the
		// second run would continue the sequence and fail on other calls.
		server->SetFaults(half);
		std::vector<int> statuses;
		for (int call = 0; call < 40; ++call)
		{
			statuses.push_back(Post("SyncTime", body).first);
		}
		return statuses;
	};
	const std::vector<int> firstRun = failures();
	EXPECT_EQ(failures(), firstRun);
	const auto failed = std::count(firstRun.begin(), firstRun.end(), 500);
	// At a rate of one half about 20 of 40 calls should fail. The wide bounds rule out a switch
	// that is stuck on or off without depending on the exact sequence.
	EXPECT_GT(failed, 5);
	EXPECT_LT(failed, 35);
	// The calls that did not fail must be real successes; Post reports a broken connection as 0,
	// which would be missing from this count.
	EXPECT_EQ(std::count(firstRun.begin(), firstRun.end(), 200), 40 - failed);

	server->SetFaults({});
	EXPECT_EQ(Call("SyncTime", syncTime).Response.ResponseCode, ResponseCode::OK);
}

TEST_F(BackendServerTest, ProfilesAndSessionsSurviveARestart)
{
	NewPlayer player = CreatePlayer(false);
	RunMixedCommands(*player.Client, StartTicks, 6);
	ASSERT_EQ(SyncPending(player).Response.ResponseCode, ResponseCode::OK);

	// The old server is destroyed and a new one opens the same data directory, so what it knows
	// from here on was read from disk.
	StartServer();
	// The session goes on, the serials go on, and the last timestamp is still known.
	TestPlayer backwards(ServerProfile(player.Id), false);
	// The six commands before the restart ended at StartTicks plus five seconds, so this stamp
	// lies behind them. A separate client runs it, which leaves the serials of player.Client free
	// for the next batch: 7 to 12.
	backwards.Run(S::CommonModule_RememberRaidFinish{true}, StartTicks);
	EXPECT_EQ(SendBatch(player, backwards.TakePending(), backwards.Hash()).Response.ResponseCode,
	          ResponseCode::WRONG_REQUEST_DATA);
	RunMixedCommands(*player.Client, StartTicks + Minute, 6);
	ASSERT_EQ(SyncPending(player).Response.ResponseCode, ResponseCode::OK);
	EXPECT_EQ(ServerProfile(player.Id), player.Client->State());

	const S::DecodedReply next = Init(Guid::Empty());
	EXPECT_EQ(next.Response.ShortId, 2);
	const S::DecodedReply again = Init(player.Id);
	EXPECT_EQ(again.Response.ShortId, 1);
	EXPECT_EQ(again.Data, player.Client->State());
}

TEST_F(BackendServerTest, OnlyKnownPathsAndBoundedBodiesAreServed)
{
	// The oversized body below carries 2048 bytes of data alone, twice this limit, while a plain
	// SyncTime body stays under it.
	options.MaxBodyBytes = 1024;
	StartServer();
	S::Request syncTime;
	syncTime.SyncTime.emplace();
	EXPECT_EQ(Post("DeleteEverything", S::BuildRequestBody(syncTime, std::nullopt, std::nullopt)).first, 404);
	// The body is valid in both calls, so the path alone leads to 404. A path with a parent step
	// must not be resolved to the known method.
	EXPECT_EQ(Post("../SyncTime", S::BuildRequestBody(syncTime, std::nullopt, std::nullopt)).first, 404);
	EXPECT_EQ(Post("SyncTime", S::BuildRequestBody(syncTime, std::vector<uint8_t>(2048, 0x01), std::nullopt)).first,
	          413);
	EXPECT_EQ(Post("SyncTime", S::BuildRequestBody(syncTime, std::nullopt, std::nullopt)).first, 200);
}

} // namespace
} // namespace servers::backend::testing
