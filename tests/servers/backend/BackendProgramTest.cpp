/*
 * Runs the backend program as a child process and talks to it over HTTP as a game client would.
 * The fixture gives a test its own folder with a key file and data directory, and sets the same
 * key in the test process. A test starts the program, reads the port from its first line of
 * output, sends requests and checks the replies and the exit code. One test also runs the game
 * core locally, to compare its state with the one the server keeps.
 */
#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/MessageCoder.h"
#include "platform/runtime/Files.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/core/SharedConfig.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/backend/BackendHttp.h"
#include "tests/servers/backend/RawHttp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace servers::backend
{
namespace
{

// Goes both into the key file read by the program and into this process's MessageCoder, so the two
// sides share a key.
constexpr const char* Key = "0123456789abcdef0123456789abcdef";

/// zarnok-backend as a child process; its log (standard error) is discarded.
struct BackendProcess : Fixture::ChildProcess
{
	explicit BackendProcess(std::vector<std::string> arguments)
		: ChildProcess(ZARNOK_BACKEND_PROGRAM, std::move(arguments), true)
	{
	}
};

class BackendProgramTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-backend-program-XXXXXX").string();
		// mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
		// holds the real folder name afterwards.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		keyFile = dir / "auth.key";
		ASSERT_TRUE(platform::runtime::WriteAllText(keyFile, std::string(Key) + "\n"));
		chmod(keyFile.c_str(), 0600);
		TavrikLib::ServerShared::MessageCoder::SetAuthKey(Key);
		const std::filesystem::path design = ZARNOK_DESIGN_DATA;
		shared = TavrikLib::SharedConfig::FromJson(*platform::runtime::ReadAllText(design / "sharedConfig.json"));
	}
	void TearDown() override
	{
		// The key is set on the class and not on an object, so it would otherwise stay in place
		// for later tests in this process.
		TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
		std::error_code error;
		// The error_code overload reports a failed removal without throwing, so cleaning up cannot
		// fail the test.
		std::filesystem::remove_all(dir, error);
	}

	// The order matters: the start-up test replaces element 1 (the port) and element 5 (the key
	// file) by index. Port 0 lets the system choose a free port.
	std::vector<std::string> Arguments()
	{
		return {"--port",          "0",
		        "--data",          (dir / "data").string(),
		        "--auth-key-file", keyFile.string(),
		        "--design-data",   ZARNOK_DESIGN_DATA};
	}

	// header is a copy, so stamping the versions leaves the caller's request as it was.
	S::DecodedReply Call(uint16_t port, const std::string& method, S::Request header, const S::NullableBytes& data,
	                     const S::NullableBytes& state)
	{
		header.SharedLogicVersion = S::WireInt32(shared.SharedLogicCrc);
		header.DefsVersion = S::WireInt32(shared.DefinitionsVersion);
		return Fixture::PostToBackend(port, method, S::BuildRequestBody(header, data, state));
	}

	std::filesystem::path dir;
	std::filesystem::path keyFile;
	TavrikLib::SharedConfig shared;
};

TEST_F(BackendProgramTest, ServesAPlayerAcrossARestartAndStopsOnSigterm)
{
	// Held in an optional so that the test can replace the process with a second one later.
	std::optional<BackendProcess> process(Arguments());
	ASSERT_TRUE(process->Started());
	uint16_t port = Fixture::ListeningPort(process->ReadLine(60000));
	ASSERT_NE(port, 0);

	S::Request init;
	// An empty InitRequest without a user id asks for a new player; the returning request further
	// down adds the id.
	init.InitRequest.emplace();
	const S::DecodedReply created = Call(port, "InitRequest", init, std::nullopt, std::nullopt);
	ASSERT_EQ(created.Response.ResponseCode, S::ResponseCode::OK);
	ASSERT_TRUE(created.Data.has_value());

	// The client's side: the game's own core over the handed-out profile, stamped with the server's time.
	const Zarnok::Definitions definitions =
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::filesystem::path(ZARNOK_DESIGN_DATA) / "Definitions");
	auto core = TavrikLib::SharedLogic::CreateSharedLogicCore(
		Wire::DecodeOrThrow<S::UserProfile>(*created.Data),
		[&]
		{
			// The loaded tables are const, so the core gets a clone, on which OnAfterDeserialize
			// runs before it is handed over.
			auto copy = Zarnok::Definitions::CloneTables(definitions);
			copy.OnAfterDeserialize();
			return copy;
		}(),
		TavrikLib::SharedLogicBase::EngineOptions{false});
	TavrikLib::SharedLogicBase::CommandBatch batch;
	batch.SharedLogicCrc = shared.SharedLogicCrc;
	batch.DefinitionsVersion = shared.DefinitionsVersion;
	const std::vector<std::vector<uint8_t>> records = {
		SharedLogicCommand::PackCommand(S::CommonModule_RememberAppLaunch{}),
		SharedLogicCommand::PackCommand(S::CommonModule_RememberRaidFinish{true}),
		SharedLogicCommand::PackCommand(S::ProgressionModule_AddRankPoints_DEV{1000}), // refused on both sides
	};
	for (const std::vector<uint8_t>& record : records)
	{
		TavrikLib::SharedLogicBase::Command command;
		command.Timestamp = created.Response.Timestamp;
		// Read from the core for each command, because processing the one before may have moved
		// the number on.
		command.SerialNumber = core->CommandSerialNumber() + 1;
		command.SerializedCommandData = record;
		core->Process(command);
		// Scheduled work is run before the next command, so the hash and the state sent below
		// include its effects.
		core->OnExecuteScheduled().Raise();
		core->ExecuteOrderedScheduledActions();
		batch.commandsList->push_back(command);
	}
	S::Request sync;
	sync.UserId = created.Response.PlayerId;
	sync.SessionId = created.Response.SessionId;
	// The hash is taken after the last command, and the count of 3 includes the refused one, which
	// is in the batch as well.
	sync.ProcessCommandsBatchRequest =
		S::ProcessCommandsBatchRequest{core->GetStateControlHash(), static_cast<int32_t>(records.size())};
	const S::DecodedReply confirmed =
		Call(port, "ProcessCommandsBatchRequest", sync, Wire::Encode(batch), core->SerializedState());
	EXPECT_EQ(confirmed.Response.ResponseCode, S::ResponseCode::OK) << confirmed.Response.DebugInfo.value_or("");

	EXPECT_EQ(process->Stop(SIGTERM, 10000), 0);
	// The same arguments mean the same data folder, so the new process finds the stored player.
	// Its port may differ and is read again.
	process.emplace(Arguments());
	port = Fixture::ListeningPort(process->ReadLine(60000));
	ASSERT_NE(port, 0);
	S::Request returning;
	returning.InitRequest.emplace();
	returning.UserId = created.Response.PlayerId;
	const S::DecodedReply again = Call(port, "InitRequest", returning, std::nullopt, std::nullopt);
	EXPECT_EQ(again.Response.ShortId, created.Response.ShortId);
	// Equal bytes show that the confirmed commands were stored: the profile loaded after the
	// restart matches the client's own state.
	EXPECT_EQ(again.Data, core->SerializedState());
	EXPECT_EQ(process->Stop(SIGTERM, 10000), 0);
}

TEST_F(BackendProgramTest, ChunkedAndCompressedBodiesAreRefusedWhileAPlayerIsServed)
{
	BackendProcess process(Arguments());
	ASSERT_TRUE(process.Started());
	const uint16_t port = Fixture::ListeningPort(process.ReadLine(60000));
	ASSERT_NE(port, 0);

	// Four chunked bodies that would pass 8 MB, and a gzip body (no body form of the protocol).
	for (int attempt = 0; attempt < 4; ++attempt)
	{
		testing::RawHttp chunked(port);
		EXPECT_EQ(chunked.PostChunkedUntilAnswered("SyncTime", 64u * 1024 * 1024), 413) << attempt;
	}
	testing::RawHttp compressed(port);
	// The three bytes begin a gzip header and match the Content-Length, so the encoding is what
	// gets the request refused.
	compressed.Send(testing::PostHead("WriteLog.ashx", "Content-Encoding: gzip\r\nContent-Length: 3\r\n") + "\x1f\x8b\x08");
	EXPECT_EQ(compressed.ReadStatus(10000), 415);

	S::Request init;
	init.InitRequest.emplace();
	// An ordinary player must still be served by the same process after the five refusals.
	EXPECT_EQ(Call(port, "InitRequest", init, std::nullopt, std::nullopt).Response.ResponseCode, S::ResponseCode::OK);
	EXPECT_EQ(process.Stop(SIGTERM, 10000), 0);
}

TEST_F(BackendProgramTest, RefusesToStartWithoutAUsableKeyOrWithBadOptions)
{
	const std::filesystem::path badKey = dir / "bad.key";
	ASSERT_TRUE(platform::runtime::WriteAllText(badKey, "not a key\n"));
	auto withKey = [&](const std::filesystem::path& key)
	{
		std::vector<std::string> arguments = Arguments();
		arguments[5] = key.string();
		return arguments;
	};
	std::vector<std::string> badPort = Arguments();
	// Above 65535, the highest TCP port.
	badPort[1] = "70000";
	std::vector<std::string> pushedWithoutVersion = Arguments();
	pushedWithoutVersion.insert(pushedWithoutVersion.end(), {"--definitions", dir.string()});
	const std::vector<std::vector<std::string>> cases = {
		withKey(badKey), withKey(dir / "missing.key"), badPort, pushedWithoutVersion, {"--port", "0"}, {"--unknown"},
	};
	for (const std::vector<std::string>& arguments : cases)
	{
		BackendProcess process(arguments);
		ASSERT_TRUE(process.Started());
		const std::string text = process.ReadLine(20000);
		// Signal 0 sends nothing under POSIX, so the exit code has to come from the program ending
		// by itself.
		const std::optional<int> code = process.Stop(0, 20000);
		ASSERT_TRUE(code.has_value()) << arguments[0];
		EXPECT_NE(*code, 0) << arguments.size();
		EXPECT_EQ(text.find("listening"), std::string::npos);
		// The bad key file contains this text, so its content must not be repeated in the line the
		// program prints.
		EXPECT_EQ(text.find("not a key"), std::string::npos);
	}

	BackendProcess help({"--help"});
	const std::string text = help.ReadLine(20000);
	// Unlike the cases above, asking for help is a success and needs neither a key nor a data
	// folder.
	EXPECT_EQ(help.Stop(0, 20000), 0);
	EXPECT_NE(text.find("zarnok-backend"), std::string::npos);
}

} // namespace
} // namespace servers::backend
