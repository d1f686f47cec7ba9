// The zarnok client program and the zarnok-backend program as separate processes on loopback: pushed definitions,
// the remote diagnostic log and command batches across a client restart.
#include "platform/runtime/Files.h"
#include "platform/runtime/Guid.h"
#include "servers/backend/internal/ProfileStore.h"
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/core/SharedConfig.h"
#include "tests/fixtures/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace EndToEnd
{
namespace
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using servers::backend::internal::RemoteLogRow;

constexpr const char* Key = "5f4dcc3b5aa765d61d8327deb882cf99";
/// Frames of one client run: 6 s at the game's 60 frames per second, time for the remote log's first batch (after
/// 2 s) and a few passes of its send loop.
constexpr int ClientFrames = 360;

class ClientProcessTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-process-e2e-XXXXXX").string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		const std::filesystem::path design = ZARNOK_DESIGN_DATA;
		shared = TavrikLib::SharedConfig::FromJson(*platform::runtime::ReadAllText(design / "sharedConfig.json"));
		pushedVersion = shared.DefinitionsVersion + 1;

		const std::filesystem::path keyFile = dir / "auth.key";
		ASSERT_TRUE(platform::runtime::WriteAllText(keyFile, std::string(Key) + "\n"));
		chmod(keyFile.c_str(), 0600);
		std::filesystem::create_directories(ClientData());
		std::filesystem::copy_file(keyFile, ClientData() / "auth.key");
		// The pushed set: one page, as the design data has it.
		std::filesystem::create_directories(dir / "pushed");
		std::filesystem::copy_file(design / "Definitions" / "Currency.json", dir / "pushed" / "Currency.json");

		backend.emplace(ZARNOK_BACKEND_PROGRAM,
		                std::vector<std::string>{"--port", "0", "--data", (dir / "server").string(), "--auth-key-file",
		                                         keyFile.string(), "--design-data", design.string(), "--definitions",
		                                         (dir / "pushed").string(), "--definitions-version",
		                                         std::to_string(pushedVersion)},
		                true);
		ASSERT_TRUE(backend->Started());
		port = Fixture::ListeningPort(backend->ReadLine(60000));
		ASSERT_NE(port, 0);
		WriteResources(design);
	}

	void TearDown() override
	{
		backend.reset();
		if (!HasFailure())
		{
			std::error_code error;
			std::filesystem::remove_all(dir, error);
		}
	}

	/// A copy of the design data whose client configuration talks to the backend and its remote log, and without
	/// the benchmark table, so that the start-up logs an engine error (the missing asset).
	void WriteResources(const std::filesystem::path& design)
	{
		std::filesystem::copy(design, Resources(), std::filesystem::copy_options::recursive);
		std::filesystem::remove(Resources() / "Singleton" / "GPUBenchmarkResults.json");
		const std::string base = "http://127.0.0.1:" + std::to_string(port);
		ASSERT_TRUE(platform::runtime::WriteAllText(Resources() / "Singleton" / "ZarnokConfig.json",
		                                            R"({
	"type": "ZarnokConfig",
	"UseLocalState": false,
	"CommandsBatchSize": 1,
	"CommandsSyncTimeout": 0,
	"DynamicURL": ")" + base + R"(",
	"RoomServers": [{"Name": "Local", "Uri": "127.0.0.1", "Port": 5055}],
	"LogServerEnabled": true,
	"LogServer": ")" + base + R"(/",
	"LogCollectEngineErrors": true
})"));
	}

	/// One run of the client program for ClientFrames frames; its exit code. Its log goes to this test's output.
	std::optional<int> RunClient()
	{
		Fixture::ChildProcess client(ZARNOK_CLIENT_PROGRAM,
		                             {"--headless", "--frames", std::to_string(ClientFrames), "--data-dir",
		                              ClientData().string(), "--resources", Resources().string()});
		if (!client.Started())
		{
			return std::nullopt;
		}
		return client.Stop(0, 120000);
	}

	/// The server's remote-log rows of one kind ("message" or "engine-error").
	std::vector<RemoteLogRow> LogRows(std::string_view kind)
	{
		servers::backend::internal::ProfileStore store(dir / "server");
		return store.LogRows(kind);
	}

	/// The launch counter of the player's profile as the backend stores it; -1 when there is none.
	int32_t ServerLaunchCounter(const std::string& playerId)
	{
		const std::optional<platform::runtime::Guid> id = platform::runtime::Guid::Parse(playerId);
		if (!id)
		{
			return -1;
		}
		servers::backend::internal::ProfileStore store(dir / "server");
		const auto player = store.LoadPlayer(*id);
		if (!player)
		{
			return -1;
		}
		Zarnok::Definitions definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(
			std::filesystem::path(ZARNOK_DESIGN_DATA) / "Definitions");
		TavrikLib::SharedLogic::SharedLogicCore core(Wire::DecodeOrThrow<S::UserProfile>(player->Profile),
		                                             std::move(definitions), {});
		return core.GetModule<Modules::CommonModule>()->State.LaunchCounter;
	}

	std::filesystem::path ClientData() const { return dir / "client"; }
	std::filesystem::path Resources() const { return dir / "resources"; }

	std::filesystem::path dir;
	TavrikLib::SharedConfig shared;
	uint32_t pushedVersion = 0;
	std::optional<Fixture::ChildProcess> backend;
	uint16_t port = 0;
};

TEST_F(ClientProcessTest, PushedDefinitionsAreStoredAppliedAfterARestartAndTheRemoteLogArrives)
{
	ASSERT_EQ(RunClient(), 0);
	const std::optional<S::DefsData> stored = TavrikLib::SharedLogic::DefinitionsUpdater::ReadDefsData(
		ClientData() / std::string(TavrikLib::SharedLogic::DefinitionsUpdater::FileName));
	ASSERT_TRUE(stored.has_value()) << "the pushed set is kept in the client's data folder";
	EXPECT_EQ(stored->Version, static_cast<int32_t>(pushedVersion));
	ASSERT_TRUE(stored->PageName.has_value());
	EXPECT_EQ(*stored->PageName, std::vector<std::string>{"Currency"});

	// The restarted client reads the set from its file and stamps its version on every batch; the backend refuses
	// batches of any other definitions version, so the second launch reaching the server's profile proves it.
	ASSERT_EQ(RunClient(), 0);
	const std::vector<RemoteLogRow> messages = LogRows("message");
	ASSERT_FALSE(messages.empty()) << "the remote log's posts reached WriteLog.ashx";
	EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
	                        [](const RemoteLogRow& row)
	                        { return row.Tag == "SaveSystem" && row.Message.find("Commands") != std::string::npos; }))
		<< "the processor's command-log events are tagged SaveSystem";
	EXPECT_EQ(messages.front().Game, "Zarnok");
	EXPECT_EQ(ServerLaunchCounter(messages.back().PlayerId), 2) << "both runs' batches were accepted";

	const std::vector<RemoteLogRow> errors = LogRows("engine-error");
	EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
	                        [](const RemoteLogRow& row)
	                        { return row.Message.find("GPUBenchmarkResults") != std::string::npos; }))
		<< "the engine's error reached CountLogError.ashx";
}

} // namespace
} // namespace EndToEnd
