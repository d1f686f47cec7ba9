/*
 * Implements the client side and the fixture behind the backend tests: a player that runs commands
 * locally and queues them, and helpers that start the server, post signed bodies and read back
 * stored profiles. SetUp prepares the log capture, data directory, key and clock before the first
 * server starts, and TearDown stops the server before releasing them. CreatePlayer makes a client
 * from the server's own answer, TestPlayer::Apply numbers and queues its commands, and SyncPending
 * hands them to SendBatch, which goes through Call and Post.
 */
#include "tests/servers/backend/BackendTestClient.h"

#include "backend/protocol/MessageCoder.h"
#include "servers/backend/internal/ProfileStore.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>

namespace servers::backend::testing
{

// The definitions passed in are ignored: cores built here use the fixture's own tables, as does
// the TestPlayer constructor that takes bytes, so client and server compute alike.
CoreFactory FixtureFactory()
{
	return [](S::UserProfile profile, const Zarnok::Definitions&, TavrikLib::SharedLogicBase::EngineOptions options)
	{ return std::make_unique<FixtureCore>(std::move(profile), Fixture::FixtureDefinitions{}, options); };
}

// The server takes over the tables it is given, so each start gets its own copy and the fixture's
// tables remain usable for the next restart. OnAfterDeserialize has to run on the clone before it
// is handed out.
Zarnok::Definitions CopyOf(const Zarnok::Definitions& definitions)
{
	Zarnok::Definitions copy = Zarnok::Definitions::CloneTables(definitions);
	copy.OnAfterDeserialize();
	return copy;
}

TestPlayer::TestPlayer(const std::vector<uint8_t>& profile, bool allowDevCommands)
	: core(std::make_unique<FixtureCore>(Wire::DecodeOrThrow<S::UserProfile>(profile), Fixture::FixtureDefinitions{},
                                         TavrikLib::SharedLogicBase::EngineOptions{allowDevCommands}))
{
}

TestPlayer::TestPlayer(std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> playerCore)
	: core(std::move(playerCore))
{
}

std::vector<Command> TestPlayer::TakePending()
{
	// Leaves the queue empty but does not touch the core, so the next command continues the
	// serials.
	return std::exchange(pending, {});
}

void TestPlayer::Apply(std::vector<uint8_t> commandData, int64_t timestamp)
{
	Command command;
	command.Timestamp = timestamp;
	// Read before Process, which advances the number: after serial 3 this command gets 4.
	command.SerialNumber = core->CommandSerialNumber() + 1;
	command.SerializedCommandData = std::move(commandData);
	// Queued before it runs, so a command that throws is still sent. Leaving it out would open a
	// gap in the serials.
	pending.push_back(command);
	try
	{
		core->Process(command);
	}
	catch (const std::exception&)
	{
		return; // states restored, serial used: as on the server
	}
	// Scheduled work follows a successful command only, first the event and then the ordered
	// actions, since both can change the state that gets hashed.
	core->OnExecuteScheduled().Raise();
	core->ExecuteOrderedScheduledActions();
}

void BackendFixture::SetUp()
{
	platform::core::Log::SetConsoleEnabled(false);
	log = std::make_unique<platform::core::LogCapture>();
	std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-backend-XXXXXX").string();
	// mkdtemp replaces the X characters in place, so afterwards pattern holds the real path,
	// unique to this test.
	ASSERT_NE(mkdtemp(pattern.data()), nullptr);
	dataDirectory = pattern;
	TavrikLib::ServerShared::MessageCoder::SetAuthKey(TestKey);
	clock = std::make_unique<platform::runtime::ManualClock>(*platform::runtime::DateTime::FromTicks(StartTicks));
	options.DataDirectory = dataDirectory / "data";
	StartServer();
}

void BackendFixture::TearDown()
{
	// Stopped first, so that the server no longer logs or writes while the capture and the
	// directory are taken away.
	StopServer();
	// Console output is off during a test, so the captured lines are printed here when something
	// failed.
	if (HasFailure())
	{
		for (const platform::core::LogMessage& line : log->Messages())
		{
			std::fprintf(stderr, "[%s] %s\n", line.Source.c_str(), line.Message.c_str());
		}
	}
	log.reset();
	platform::core::Log::SetConsoleEnabled(true);
	TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
	std::error_code error;
	std::filesystem::remove_all(dataDirectory, error);
}

void BackendFixture::StartServer()
{
	// The old server must let go of the data directory before its successor opens it.
	StopServer();
	std::optional<Zarnok::Definitions> previous;
	if (previousServerTables)
	{
		previous = CopyOf(*previousServerTables);
	}
	server = std::make_unique<BackendServer>(options, CopyOf(serverTables), std::move(previous), factory, *clock);
	// Port 0 lets the system choose a free port, so it can differ after a restart; Post asks the
	// server for it on each call.
	ASSERT_TRUE(server->Start(0));
}

void BackendFixture::StopServer()
{
	server.reset();
}

std::pair<int, std::string> BackendFixture::Post(const std::string& method, const std::vector<uint8_t>& body)
{
	httplib::Client client("127.0.0.1", server->Port());
	client.set_read_timeout(30, 0);
	const httplib::Result result =
		client.Post(("/" + method).c_str(), std::string(body.begin(), body.end()), "application/octet-stream");
	if (!result)
	{
		// Status 0 means that no HTTP answer arrived, which keeps it apart from any status a
		// server sends.
		return {0, {}};
	}
	return {result->status, result->body};
}

S::DecodedReply BackendFixture::Call(const std::string& method, const S::Request& header, const S::NullableBytes& data,
                                     const S::NullableBytes& state)
{
	const auto [status, body] = Post(method, S::BuildRequestBody(header, data, state));
	// EXPECT is used because gtest's fatal ASSERT macros need a function returning void. After a
	// failure the caller still gets a reply value.
	EXPECT_EQ(status, 200) << method;
	S::EnvelopeResult<S::DecodedReply> reply =
		S::ReadReplyBody(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
	EXPECT_TRUE(reply.Ok()) << method << ": " << reply.Message;
	return reply.Value;
}

S::DecodedReply BackendFixture::Init(const platform::runtime::Guid& playerId)
{
	S::Request header;
	header.InitRequest.emplace();
	// Leaving UserId out is what asks the server for a new player.
	if (!playerId.IsEmpty())
	{
		header.UserId = std::vector<uint8_t>(playerId.ToByteArray().begin(), playerId.ToByteArray().end());
	}
	return Call("InitRequest", header);
}

BackendFixture::NewPlayer BackendFixture::CreatePlayer(bool allowDevCommands)
{
	const S::DecodedReply reply = Init(platform::runtime::Guid::Empty());
	NewPlayer player;
	EXPECT_EQ(reply.Response.ResponseCode, S::ResponseCode::OK);
	player.Id = platform::runtime::Guid::FromBytes(reply.Response.PlayerId.value_or(std::vector<uint8_t>{}))
	                .value_or(platform::runtime::Guid::Empty());
	player.SessionId = reply.Response.SessionId;
	// Built through the fixture's factory, so a test that installs another one gets a client core
	// matching the server's.
	player.Client = std::make_unique<TestPlayer>(
		factory(Wire::DecodeOrThrow<S::UserProfile>(reply.Data.value_or(std::vector<uint8_t>{})), serverTables,
	            TavrikLib::SharedLogicBase::EngineOptions{allowDevCommands}));
	return player;
}

S::DecodedReply BackendFixture::SendBatch(NewPlayer& player, const std::vector<Command>& commands, int32_t hash)
{
	S::Request header;
	header.UserId = std::vector<uint8_t>(player.Id.ToByteArray().begin(), player.Id.ToByteArray().end());
	header.SessionId = player.SessionId;
	header.DefsVersion = S::WireInt32(player.DefinitionsVersion);
	header.ProcessCommandsBatchRequest = S::ProcessCommandsBatchRequest{hash, static_cast<int32_t>(commands.size())};
	// The state sent along is the client's present one, even when an older batch and hash are sent
	// again.
	return Call("ProcessCommandsBatchRequest", header, EncodeBatch(commands, player.DefinitionsVersion),
	            player.Client->State());
}

S::DecodedReply BackendFixture::SyncPending(NewPlayer& player)
{
	// The queue is emptied whatever the server answers, so a refused batch is not sent again by
	// the next call.
	const int32_t hash = player.Client->Hash();
	return SendBatch(player, player.Client->TakePending(), hash);
}

std::vector<uint8_t> BackendFixture::ServerProfile(const platform::runtime::Guid& playerId)
{
	// Opens a store of its own on the data directory, so the result is what has reached the disk
	// and not what the server holds in memory.
	internal::ProfileStore store(options.DataDirectory);
	const std::optional<internal::StoredPlayer> stored = store.LoadPlayer(playerId);
	EXPECT_TRUE(stored.has_value());
	return stored ? stored->Profile : std::vector<uint8_t>{};
}

std::vector<uint8_t> EncodeBatch(const std::vector<Command>& commands, uint32_t definitionsVersion)
{
	TavrikLib::SharedLogicBase::CommandBatch batch;
	// An empty input still produces a list that is present, with no entries in it.
	batch.commandsList.emplace(commands.begin(), commands.end());
	batch.DefinitionsVersion = definitionsVersion;
	return Wire::Encode(batch);
}

} // namespace servers::backend::testing
