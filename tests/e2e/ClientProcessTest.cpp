// The zarnok client program and the zarnok-backend program as separate processes on loopback: pushed definitions
// (applied, or refused by the client), the remote diagnostic log and command batches across a client restart.
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/SQLiteStorage.h"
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
#include <string_view>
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
		std::filesystem::create_directories(Pushed());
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

	/// Starts the backend pushing the pages in Pushed() and writes the client's resources.
	void StartBackend()
	{
		const std::filesystem::path design = ZARNOK_DESIGN_DATA;
		backend.emplace(ZARNOK_BACKEND_PROGRAM,
		                std::vector<std::string>{"--port", "0", "--data", (dir / "server").string(), "--auth-key-file",
		                                         (dir / "auth.key").string(), "--design-data", design.string(),
		                                         "--definitions", Pushed().string(), "--definitions-version",
		                                         std::to_string(pushedVersion)},
		                true);
		ASSERT_TRUE(backend->Started());
		port = Fixture::ListeningPort(backend->ReadLine(60000));
		ASSERT_NE(port, 0);
		WriteResources(design);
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

	/// The player's profile as the backend stores it; none when there is none.
	std::optional<std::vector<uint8_t>> ServerProfile(const std::string& playerId)
	{
		const std::optional<platform::runtime::Guid> id = platform::runtime::Guid::Parse(playerId);
		if (!id)
		{
			return std::nullopt;
		}
		servers::backend::internal::ProfileStore store(dir / "server");
		const auto player = store.LoadPlayer(*id);
		if (!player)
		{
			return std::nullopt;
		}
		return player->Profile;
	}

	/// The launch counter of the player's profile as the backend stores it; -1 when there is none.
	int32_t ServerLaunchCounter(const std::string& playerId)
	{
		const std::optional<std::vector<uint8_t>> profile = ServerProfile(playerId);
		if (!profile)
		{
			return -1;
		}
		Zarnok::Definitions definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(
			std::filesystem::path(ZARNOK_DESIGN_DATA) / "Definitions");
		TavrikLib::SharedLogic::SharedLogicCore core(Wire::DecodeOrThrow<S::UserProfile>(*profile),
		                                             std::move(definitions), {});
		return core.GetModule<Modules::CommonModule>()->State.LaunchCounter;
	}

	/// The pushed set kept in the client's data folder.
	std::optional<S::DefsData> StoredSet() const
	{
		return TavrikLib::SharedLogic::DefinitionsUpdater::ReadDefsData(
			ClientData() / std::string(TavrikLib::SharedLogic::DefinitionsUpdater::FileName));
	}

	std::filesystem::path ClientData() const { return dir / "client"; }
	std::filesystem::path Resources() const { return dir / "resources"; }
	std::filesystem::path Pushed() const { return dir / "pushed"; }

	std::filesystem::path dir;
	TavrikLib::SharedConfig shared;
	uint32_t pushedVersion = 0;
	std::optional<Fixture::ChildProcess> backend;
	uint16_t port = 0;
};

TEST_F(ClientProcessTest, PushedDefinitionsAreStoredAppliedAfterARestartAndTheRemoteLogArrives)
{
	// The pushed set: one page, as the design data has it.
	std::filesystem::copy_file(std::filesystem::path(ZARNOK_DESIGN_DATA) / "Definitions" / "Currency.json",
	                           Pushed() / "Currency.json");
	ASSERT_NO_FATAL_FAILURE(StartBackend());
	ASSERT_EQ(RunClient(), 0);
	const std::optional<S::DefsData> stored = StoredSet();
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

// A client build whose tables lack an item that the pushed set names cannot apply the set: it keeps running its
// built-in tables and stamps their version, and the backend replays its batches on its own built-in tables.
TEST_F(ClientProcessTest, ASetTheClientCannotApplyLeavesItOnItsTablesAndItsBatchesAreStillAccepted)
{
	const std::filesystem::path design = std::filesystem::path(ZARNOK_DESIGN_DATA) / "Definitions";
	constexpr std::string_view MissingItem = "SellableLoot_Phone";
	std::string loot = *platform::runtime::ReadAllText(design / "LootablesMapping.json");
	loot.insert(loot.find('[') + 1, R"({"LootableId": "Lootable_Box", "ItemId": ")" + std::string(MissingItem) +
	                                    R"(", "Weight": 1, "PoolPersistent": false, "ExclusionTags": ""},)");
	ASSERT_TRUE(platform::runtime::WriteAllText(Pushed() / "LootablesMapping.json", loot));
	ASSERT_NO_FATAL_FAILURE(StartBackend());
	const std::filesystem::path clientItems = Resources() / "Definitions" / "Items.json";
	std::string items = *platform::runtime::ReadAllText(clientItems);
	const std::size_t itemRow = items.find(R"({"Id": ")" + std::string(MissingItem));
	ASSERT_NE(itemRow, std::string::npos);
	items.erase(itemRow, items.find('\n', itemRow) - itemRow + 1);
	ASSERT_TRUE(platform::runtime::WriteAllText(clientItems, items));

	ASSERT_EQ(RunClient(), 0);
	ASSERT_EQ(RunClient(), 0);

	const std::optional<S::DefsData> stored = StoredSet();
	ASSERT_TRUE(stored.has_value()) << "the set stays for a build that can apply it";
	EXPECT_EQ(stored->Version, static_cast<int32_t>(pushedVersion));
	const std::vector<RemoteLogRow> errors = LogRows("engine-error");
	EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
	                        [&](const RemoteLogRow& row)
	                        {
								return row.Message.find("Invalid definitions data: ") != std::string::npos &&
		                               row.Message.find(MissingItem) != std::string::npos;
							}))
		<< "the client reported why it keeps its tables";
	const std::vector<RemoteLogRow> messages = LogRows("message");
	ASSERT_FALSE(messages.empty());
	const std::string playerId = messages.back().PlayerId;
	EXPECT_EQ(ServerLaunchCounter(playerId), 2) << "both runs' batches were accepted";

	// Nothing is left unsent, and the client's stored profile is the backend's.
	TavrikLib::ServerShared::MessageCoder::SetAuthKey(Key);
	{
		SQLiteStorage::Storage storage(ClientData() / std::string(SQLiteStorage::Storage::FileName));
		EXPECT_FALSE(storage.IsHaveAnyCommands());
		EXPECT_EQ(storage.UserProfile(), ServerProfile(playerId));
	}
	TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
}

} // namespace
} // namespace EndToEnd
