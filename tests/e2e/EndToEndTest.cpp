// The client's backend stack (SQLite storage, request queue over HTTP, command processor, the game's logic core on
// the shipped design data) against the real zarnok-backend program on loopback.
#include "backend/client/RequestQueue.h"
#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/AuthKeyFile.h"
#include "backend/storage/SQLiteStorage.h"
#include "platform/core/Log.h"
#include "platform/core/LogCapture.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/TextEncoding.h"
#include "servers/backend/internal/ProfileStore.h"
#include "servers/room/token/RoomToken.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/core/SharedConfig.h"
#include "tests/e2e/ClientStack.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/backend/BackendHttp.h"
#include "tests/fixtures/backend/MetaCommandScenario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace EndToEnd
{
namespace
{

using platform::runtime::Guid;
using S::ResponseCode;
using TavrikLib::SharedLogicBase::Command;
using TavrikLib::SharedLogicBase::CommandBatch;

constexpr const char* Key = "5f4dcc3b5aa765d61d8327deb882cf99";
constexpr const char* WrongKey = "00000000000000000000000000000001";
constexpr const char* RoomKey = "3f1e2d4c5b6a79881726354453627180aa9b8c7d6e5f40312233445566778899";
/// Frames (about 1 ms each, plus the work) a flow may take before the test gives up on it.
constexpr int StartFrames = 20000;
constexpr int SyncFrames = 60000;

class EndToEndTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		platform::core::Log::SetConsoleEnabled(false);
		log = std::make_unique<platform::core::LogCapture>();
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-e2e-XXXXXX").string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		keyFile = dir / "auth.key";
		ASSERT_TRUE(platform::runtime::WriteAllText(keyFile, std::string(Key) + "\n"));
		chmod(keyFile.c_str(), 0600);
		TavrikLib::ServerShared::MessageCoder::SetAuthKey(Key);
		const std::filesystem::path design = ZARNOK_DESIGN_DATA;
		shared = TavrikLib::SharedConfig::FromJson(*platform::runtime::ReadAllText(design / "sharedConfig.json"));
		definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(design / "Definitions");
		StartBackend(0, {});
	}

	void TearDown() override
	{
		backend.reset();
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
		std::filesystem::remove_all(dir, error);
	}

	/// Starts zarnok-backend on `requestedPort` (0: a free one) over the test's server folder, with `extraArguments`
	/// after the common ones.
	void StartBackend(uint16_t requestedPort, const std::vector<std::string>& extraArguments)
	{
		std::vector<std::string> arguments{"--port",          std::to_string(requestedPort),
		                                   "--data",          ServerData().string(),
		                                   "--auth-key-file", keyFile.string(),
		                                   "--design-data",   ZARNOK_DESIGN_DATA};
		arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
		backend.emplace(ZARNOK_BACKEND_PROGRAM, std::move(arguments), true);
		ASSERT_TRUE(backend->Started());
		port = Fixture::ListeningPort(backend->ReadLine(60000));
		ASSERT_NE(port, 0);
	}

	/// SIGKILL: no clean stop, whatever was in progress is cut off.
	void KillBackend()
	{
		backend->Stop(SIGKILL, 10000);
		backend.reset();
	}

	std::unique_ptr<ClientStack> NewClient(const std::string& name, bool offlineLog)
	{
		ClientOptions options;
		options.Port = port;
		options.Directory = dir / name;
		std::filesystem::create_directories(options.Directory);
		// The client's key file, as the backend was started with it.
		std::filesystem::copy_file(keyFile, options.Directory / SaveSystem::AuthKeyFileName,
		                           std::filesystem::copy_options::skip_existing);
		options.OfflineLog = offlineLog;
		options.BatchSize = 10;
		options.SharedLogicCrc = shared.SharedLogicCrc;
		options.DefinitionsVersion = shared.DefinitionsVersion;
		return std::make_unique<ClientStack>(options, definitions);
	}

	/// A started client; none when start-up failed.
	std::unique_ptr<ClientStack> StartedClient(const std::string& name, bool offlineLog)
	{
		std::unique_ptr<ClientStack> client = NewClient(name, offlineLog);
		return client->Start(StartFrames) ? std::move(client) : nullptr;
	}

	/// Executes `count` commands the modules accept, one frame after each; the accepted count per module.
	std::map<std::string, int> Play(ClientStack& client, int count)
	{
		std::map<std::string, int> accepted;
		for (int executed = 0; executed < count;)
		{
			Fixture::MetaCommandScenario::Pick pick =
				scenario.Next(client.Core(), client.Processor().CommandTimestamp());
			if (client.ExecuteIfAccepted(pick.Data))
			{
				++executed;
				++accepted[std::string(pick.Module)];
			}
			client.Frame();
		}
		return accepted;
	}

	std::optional<servers::backend::internal::StoredPlayer> StoredPlayer(const Guid& playerId)
	{
		servers::backend::internal::ProfileStore store(ServerData());
		return store.LoadPlayer(playerId);
	}

	/// The server's profile of the player as its database holds it (empty when unknown).
	std::vector<uint8_t> ServerProfile(const Guid& playerId)
	{
		const std::optional<servers::backend::internal::StoredPlayer> stored = StoredPlayer(playerId);
		return stored ? stored->Profile : std::vector<uint8_t>{};
	}

	/// The client and the server hold the same profile, at `serial`.
	void ExpectSameProfile(ClientStack& client, int32_t serial)
	{
		EXPECT_EQ(client.Core().CommandSerialNumber(), serial);
		const std::vector<uint8_t> server = ServerProfile(client.Queue().PlayerId());
		ASSERT_FALSE(server.empty());
		EXPECT_EQ(Wire::DecodeOrThrow<S::UserProfile>(server).CommandSerialNumber, serial);
		EXPECT_EQ(server, client.Core().SerializedState());
	}

	/// POSTs a body to the backend; the decoded reply (the test fails when none comes or it does not decode).
	S::DecodedReply Post(const std::string& method, const std::vector<uint8_t>& body)
	{
		return Fixture::PostToBackend(port, method, body);
	}

	/// The headers as the client's queue stamps them for this player.
	S::Request HeaderOf(ClientStack& client)
	{
		S::Request header;
		const auto id = client.Queue().PlayerId().ToByteArray();
		header.UserId = std::vector<uint8_t>(id.begin(), id.end());
		header.SessionId = client.Queue().SessionId();
		header.SharedLogicVersion = S::WireInt32(shared.SharedLogicCrc);
		return header;
	}

	std::filesystem::path ServerData() const { return dir / "server"; }

	std::unique_ptr<platform::core::LogCapture> log;
	std::filesystem::path dir;
	std::filesystem::path keyFile;
	TavrikLib::SharedConfig shared;
	Zarnok::Definitions definitions;
	std::optional<Fixture::ChildProcess> backend;
	uint16_t port = 0;
	Fixture::MetaCommandScenario scenario{20260101};
};

/// The serials of every batch the client sent, in sending order.
std::vector<int32_t> SentBatchSerials(const ClientStack& client)
{
	std::vector<int32_t> serials;
	for (const SentRequest& request : client.Transport().Sent())
	{
		if (!request.Url.ends_with("/ProcessCommandsBatchRequest"))
		{
			continue;
		}
		const auto decoded = S::ReadRequestBody(request.Body);
		EXPECT_TRUE(decoded.Ok() && decoded.Value.Data.has_value());
		if (!decoded.Ok() || !decoded.Value.Data)
		{
			continue;
		}
		const CommandBatch batch = Wire::DecodeOrThrow<CommandBatch>(*decoded.Value.Data);
		for (const std::optional<Command>& command : *batch.commandsList)
		{
			serials.push_back(command.value().SerialNumber);
		}
	}
	return serials;
}

TEST_F(EndToEndTest, NewPlayersSyncAThousandCommandsAcrossAllModulesInBothSendingModes)
{
	constexpr int Commands = 1000;
	for (const bool offlineLog : {true, false})
	{
		SCOPED_TRACE(offlineLog ? "offline log" : "direct");
		std::unique_ptr<ClientStack> client = StartedClient(offlineLog ? "log" : "direct", offlineLog);
		ASSERT_NE(client, nullptr);
		ASSERT_FALSE(client->Queue().PlayerId().IsEmpty());
		EXPECT_GT(client->Queue().ShortId(), 0);
		EXPECT_EQ(client->Core().CommandSerialNumber(), 0);
		ExpectSameProfile(*client, 0);

		const std::map<std::string, int> accepted = Play(*client, Commands);
		ASSERT_TRUE(client->SyncAll(SyncFrames));

		EXPECT_TRUE(client->FailedCodes().empty());
		EXPECT_EQ(client->Processor().State(), TavrikLib::SharedLogic::CommandProcessorState::Ready);
		ExpectSameProfile(*client, Commands);
		for (const std::string_view module : Fixture::MetaCommandScenario::Modules())
		{
			EXPECT_GT(accepted.count(std::string(module)), 0u) << module;
		}
		// Each command went out once, in order, in batches: nothing lost, nothing sent twice.
		std::vector<int32_t> expected(Commands);
		std::iota(expected.begin(), expected.end(), 1);
		EXPECT_EQ(SentBatchSerials(*client), expected);
	}
}

TEST_F(EndToEndTest, HashMismatchReplacesTheLocalProfileWithTheServersAndPlayGoesOnAfterARestart)
{
	std::unique_ptr<ClientStack> client = StartedClient("client", true);
	ASSERT_NE(client, nullptr);
	Play(*client, 40);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	const Guid playerId = client->Queue().PlayerId();

	// The profile changes behind the processor's back (a memory editor): same serial, another state.
	TavrikLib::SharedLogic::SharedLogicCore& core = client->Core();
	const int32_t serial = core.CommandSerialNumber();
	core.Process(
		Command{client->Processor().CommandTimestamp(), serial + 1,
	            SharedLogicCommand::PackCommand(S::CurrencyModule_AddCurrency{Zarnok::CurrencyType::Hard, 777})});
	core.SetCommandSerialNumber(serial);
	Play(*client, 10);
	ASSERT_TRUE(client->RunUntil([&] { return client->Processor().BlockedUntilGameRestart(); }, SyncFrames));

	EXPECT_EQ(client->FailedCodes(), std::vector<ResponseCode>{ResponseCode::HASH_CHECK_FAILED});
	// The server replayed the batch on its own state and handed that state over; the log is gone.
	EXPECT_EQ(client->Storage().UserProfile(), ServerProfile(playerId));
	EXPECT_FALSE(client->Storage().IsHaveAnyCommands());
	EXPECT_EQ(Wire::DecodeOrThrow<S::UserProfile>(ServerProfile(playerId)).CommandSerialNumber, 50);
	// Blocked until the game restarts: commands change nothing.
	EXPECT_FALSE(client->Processor()
	                 .ExecuteCommand(SharedLogicCommand::PackCommand(S::CommonModule_RememberAppLaunch{}))
	                 .has_value());
	EXPECT_EQ(client->Core().CommandSerialNumber(), 50);

	client.reset();
	client = StartedClient("client", true);
	ASSERT_NE(client, nullptr);
	EXPECT_EQ(client->Queue().PlayerId(), playerId);
	ExpectSameProfile(*client, 50);
	Play(*client, 20);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	EXPECT_TRUE(client->FailedCodes().empty());
	ExpectSameProfile(*client, 70);
}

TEST_F(EndToEndTest, BackendKilledMidSessionAndRestartedCatchesUpWithNothingLostOrDuplicated)
{
	std::unique_ptr<ClientStack> client = StartedClient("client", true);
	ASSERT_NE(client, nullptr);
	Play(*client, 95);
	// Killed with a batch in flight: it may or may not have been applied, and its reply never comes.
	ASSERT_TRUE(client->Processor().SaveBufferedCommands());
	ASSERT_TRUE(client->RunUntil([&] { return client->Processor().HasBatchInFlight(); }, SyncFrames));
	const uint16_t samePort = port;
	KillBackend();
	Play(*client, 100);
	EXPECT_TRUE(client->Storage().IsHaveAnyCommands());

	StartBackend(samePort, {});
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	EXPECT_TRUE(client->FailedCodes().empty());
	EXPECT_EQ(client->Processor().State(), TavrikLib::SharedLogic::CommandProcessorState::Ready);
	ExpectSameProfile(*client, 195);

	Play(*client, 15);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	ExpectSameProfile(*client, 210);
}

TEST_F(EndToEndTest, ClientRestartWithUnsentCommandsResumesThemBeforeNewOnes)
{
	std::unique_ptr<ClientStack> client = StartedClient("client", true);
	ASSERT_NE(client, nullptr);
	Play(*client, 30);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	const Guid playerId = client->Queue().PlayerId();
	const uint16_t samePort = port;

	// The backend is gone; the player goes on, then quits with a batch in flight and commands in the buffer.
	KillBackend();
	Play(*client, 25);
	ASSERT_TRUE(client->RunUntil([&] { return client->Processor().HasBatchInFlight(); }, SyncFrames));
	EXPECT_TRUE(client->Processor().SaveBufferedCommands());
	const std::vector<uint8_t> played = client->Core().SerializedState();
	client.reset();

	StartBackend(samePort, {});
	client = NewClient("client", true);
	EXPECT_EQ(client->Storage().LastCommandSerial(), 55);
	ASSERT_TRUE(client->Start(StartFrames));
	EXPECT_EQ(client->Queue().PlayerId(), playerId);
	// The server's profile (30 commands) with the stored 25 replayed on top: the state the player left.
	EXPECT_EQ(client->Core().SerializedState(), played);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	ExpectSameProfile(*client, 55);

	Play(*client, 10);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	EXPECT_TRUE(client->FailedCodes().empty());
	ExpectSameProfile(*client, 65);
}

TEST_F(EndToEndTest, ForgedSignatureAndReplayedOldBatchAreRefusedAndChangeNothing)
{
	std::unique_ptr<ClientStack> client = StartedClient("client", true);
	ASSERT_NE(client, nullptr);
	Play(*client, 30);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	const Guid playerId = client->Queue().PlayerId();
	const std::vector<uint8_t> before = ServerProfile(playerId);

	// The next serial with a generous grant, signed with a key that is not the deployment's.
	CommandBatch forged;
	forged.SharedLogicCrc = shared.SharedLogicCrc;
	forged.DefinitionsVersion = shared.DefinitionsVersion;
	forged.commandsList->push_back(
		Command{client->Processor().CommandTimestamp(), 31,
	            SharedLogicCommand::PackCommand(S::CurrencyModule_AddCurrency{Zarnok::CurrencyType::Hard, 100000})});
	S::Request batchHeader = HeaderOf(*client);
	batchHeader.ProcessCommandsBatchRequest = S::ProcessCommandsBatchRequest{0, 1};
	S::Request initHeader = HeaderOf(*client);
	initHeader.InitRequest.emplace();
	TavrikLib::ServerShared::MessageCoder::SetAuthKey(WrongKey);
	const std::vector<uint8_t> forgedBatch = S::BuildRequestBody(batchHeader, Wire::Encode(forged), before);
	const std::vector<uint8_t> forgedInit = S::BuildRequestBody(initHeader, std::nullopt, std::nullopt);
	TavrikLib::ServerShared::MessageCoder::SetAuthKey(Key);
	EXPECT_EQ(Post("ProcessCommandsBatchRequest", forgedBatch).Response.ResponseCode, ResponseCode::BAD_SIGNATURE);
	EXPECT_EQ(Post("InitRequest", forgedInit).Response.ResponseCode, ResponseCode::BAD_SIGNATURE);

	// The first batch the client sent, captured on the way and sent again.
	const auto first =
		std::find_if(client->Transport().Sent().begin(), client->Transport().Sent().end(),
	                 [](const SentRequest& request) { return request.Url.ends_with("/ProcessCommandsBatchRequest"); });
	ASSERT_NE(first, client->Transport().Sent().end());
	EXPECT_EQ(Post("ProcessCommandsBatchRequest", first->Body).Response.ResponseCode,
	          ResponseCode::WRONG_COMMAND_ORDER);
	EXPECT_EQ(ServerProfile(playerId), before);

	Play(*client, 10);
	ASSERT_TRUE(client->SyncAll(SyncFrames));
	EXPECT_TRUE(client->FailedCodes().empty());
	ExpectSameProfile(*client, 40);
}

// The room service admits a player by the token of the "InitRequest" reply, which the backend signs when it has a
// room key; the start-up also puts the client's processor behind the command facade.
TEST_F(EndToEndTest, RemoteStartKeepsTheRoomTokenOfTheInitReplyAndWiresTheFacade)
{
	const std::filesystem::path roomKeyFile = dir / "room.key";
	ASSERT_TRUE(platform::runtime::WriteAllText(roomKeyFile, std::string(RoomKey) + "\n"));
	chmod(roomKeyFile.c_str(), 0600);
	servers::room::token::RoomKey key;
	const std::optional<std::vector<uint8_t>> keyBytes = platform::runtime::FromHex(RoomKey);
	ASSERT_TRUE(keyBytes.has_value());
	std::copy(keyBytes->begin(), keyBytes->end(), key.Bytes.begin());
	for (const bool withRoomKey : {false, true})
	{
		SCOPED_TRACE(withRoomKey ? "room key" : "no room key");
		KillBackend();
		StartBackend(0, withRoomKey ? std::vector<std::string>{"--room-key-file", roomKeyFile.string()}
		                            : std::vector<std::string>{});
		std::unique_ptr<ClientStack> client = StartedClient(withRoomKey ? "keyed" : "plain", true);
		ASSERT_NE(client, nullptr);
		const std::string& token = client->Queue().RoomToken();
		if (withRoomKey)
		{
			const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(token.data()), token.size());
			const std::string playerId = client->Queue().PlayerId().ToString();
			EXPECT_EQ(servers::room::token::CheckRoomToken(key, bytes, playerId, 0),
			          servers::room::token::TokenCheck::Valid);
			EXPECT_EQ(servers::room::token::CheckRoomToken(key, bytes, Guid::NewGuid().ToString(), 0),
			          servers::room::token::TokenCheck::OtherUser);
		}
		else
		{
			EXPECT_TRUE(token.empty());
		}

		ASSERT_EQ(SharedLogicCommand::CommandExecutor(), &client->Processor());
		SharedLogicCommand::CommonModule::RememberAppLaunch();
		ASSERT_TRUE(client->SyncAll(SyncFrames));
		EXPECT_TRUE(client->FailedCodes().empty());
		ExpectSameProfile(*client, 1);
		EXPECT_EQ(client->Core().GetModule<TavrikLib::SharedLogic::Modules::CommonModule>()->State.LaunchCounter, 1);
		client.reset();
		EXPECT_EQ(SharedLogicCommand::CommandExecutor(), nullptr) << "the client takes itself off the facade";
	}
}

} // namespace
} // namespace EndToEnd
