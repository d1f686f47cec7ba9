// Two zarnok programs, headless and driven from the main menu by input scripts, meet in one raid with bots on a room
// service on loopback: the zarnok-room program, or the one a client runs in its own process on its embedded default,
// which the other client is configured to use. One hero stands where it spawned, in an extraction zone there, which
// takes it out; the other walks about its spawn, heard by the bots, until they kill it. Each client's stored profile
// and analytics record are checked after it exits, and its item table against the authority's.
#include "tests/e2e/raid/StoredRaidRecords.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

/// What a player past the tutorial carries into a raid.
const std::vector<std::string> StartingWeapons = {"Weapon_Pistol_Glock_Shop", "Melee_Knife"};

/// The first capture of pattern's group 1 in text; nullopt when it does not occur.
std::optional<std::string> Find(const std::string& text, const std::string& pattern)
{
	std::smatch match;
	if (!std::regex_search(text, match, std::regex(pattern)))
	{
		return std::nullopt;
	}
	return match[1].str();
}

/// The first capture of pattern's group 1 in the text of file, read again every 50 ms until it occurs or timeoutMs
/// passed; nullopt then.
std::optional<std::string> AwaitInFile(const std::filesystem::path& file, const std::string& pattern, int timeoutMs)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (true)
	{
		std::error_code error;
		if (std::filesystem::exists(file, error))
		{
			if (std::optional<std::string> found = Find(platform::core::ScratchDirectory::ReadFile(file), pattern))
			{
				return found;
			}
		}
		if (std::chrono::steady_clock::now() >= deadline)
		{
			return std::nullopt;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
}

/// Rewrites the Outskirts scene of a data folder: edit gets its list of root objects.
void EditOutskirts(const std::filesystem::path& dataDir, const std::function<void(nlohmann::json&)>& edit)
{
	const std::filesystem::path file = dataDir / "Scenes" / "Outskirts.json";
	nlohmann::json scene = nlohmann::json::parse(platform::core::ScratchDirectory::ReadFile(file));
	edit(scene["objects"]);
	platform::core::ScratchDirectory::WriteFile(file, scene.dump(1, '\t'));
}

/// The child of objects named name; throws when there is none.
nlohmann::json& Named(nlohmann::json& objects, const std::string& name)
{
	for (nlohmann::json& object : objects)
	{
		if (object.value("name", "") == name)
		{
			return object;
		}
	}
	throw std::out_of_range("no object " + name);
}

/// The first component of type on object; throws when there is none.
nlohmann::json& ComponentOf(nlohmann::json& object, const std::string& type)
{
	for (nlohmann::json& component : object["components"])
	{
		if (component.value("type", "") == type)
		{
			return component;
		}
	}
	throw std::out_of_range("no " + type + " on " + object.value("name", ""));
}

/// Outskirts without mobs: the bots are the only danger, and they take seconds to find and kill a hero.
void WithoutMobs(nlohmann::json& objects)
{
	ComponentOf(Named(objects, "Monsters"), "GenrefGroup")["range"] = {0, 0};
}

/// Outskirts with its spawn points drawn in to a ring of 8 m around the centre: the bots, who start two points away
/// from the heroes, start within earshot of them.
void WithSpawnPointsDrawnIn(nlohmann::json& objects)
{
	for (nlohmann::json& spawn : Named(objects, "SpawnPoints")["children"])
	{
		nlohmann::json& position = spawn["transform"]["position"];
		position[0] = position[0].get<double>() * 8.0 / 18.0;
		position[2] = position[2].get<double>() * 8.0 / 18.0;
	}
}

/// Outskirts where every spawn point has an extraction zone of its own on it, captured in the least time.
void WithAZoneOnEverySpawn(nlohmann::json& objects)
{
	nlohmann::json& zones = Named(objects, "ExtractionZones");
	const nlohmann::json model = Named(zones["children"], "Extraction_0");
	zones["children"] = nlohmann::json::array();
	nlohmann::json& group = ComponentOf(zones, "GenrefGroup");
	group["range"] = {1, 1};
	group["genrefs"] = nlohmann::json::array();
	nlohmann::json& spawns = Named(objects, "SpawnPoints")["children"];
	for (std::size_t index = 0; index < spawns.size(); ++index)
	{
		const std::string name = "Extraction_" + std::to_string(index);
		nlohmann::json zone = model;
		zone["name"] = name;
		zone["transform"]["position"] = spawns[index]["transform"]["position"];
		nlohmann::json& genref = ComponentOf(zone, "ExtractionZoneGenref");
		genref["id"] = 100 + static_cast<int>(index);
		genref["captureTimeSpan"] = {0, 0};
		zones["children"].push_back(std::move(zone));
		group["genrefs"].push_back({{"ref", name}});
		ComponentOf(spawns[index], "UnitSpawnPoint")["AvailableExtractionPoints"] = {
			{{"ref", "/ExtractionZones/" + name}, {"component", "ExtractionZoneGenref"}}};
	}
}

/// Where the raid's room service runs.
enum class RoomHost
{
	/// The zarnok-room program.
	RoomProgram,
	/// The dying client, on its embedded default; the extracting one is configured with its address.
	DyingClient,
};

void PrintTo(RoomHost host, std::ostream* out)
{
	*out << (host == RoomHost::RoomProgram ? "RoomProgram" : "DyingClient");
}

/// Client 1 starts first and deploys second, into the room client 0 made; client 0 extracts, client 1 dies, its
/// raid the longer one, so that a room in its process outlives both.
class TwoClientRaidTest : public ::testing::TestWithParam<RoomHost>
{
protected:
	static constexpr int Extracting = 0;
	static constexpr int Dying = 1;

	void SetUp() override
	{
		std::filesystem::copy(ZARNOK_DESIGN_DATA, DataDir(), std::filesystem::copy_options::recursive);
		ASSERT_NO_THROW(EditOutskirts(DataDir(), WithoutMobs));
		ASSERT_NO_THROW(EditOutskirts(DataDir(), WithSpawnPointsDrawnIn));
		if (GetParam() == RoomHost::RoomProgram)
		{
			// The room program's log goes to a file, read after the raid; its standard output gives the port.
			room = std::make_unique<Fixture::ChildProcess>(
				"/bin/sh", std::vector<std::string>{"-c", "exec '" + std::string(ZARNOK_ROOM_PROGRAM) +
			                                                  "' --port 0 --bind 127.0.0.1 --design-data '" +
			                                                  DataDir().string() + "' 2> '" + RoomLogFile().string() +
			                                                  "'"});
			ASSERT_TRUE(room->Started());
			const uint16_t port = Fixture::ListeningPort(room->ReadLine(10000));
			ASSERT_NE(port, 0) << "zarnok-room listens";
			RaidTest::PointClientAt(DataDir(), port);
		}
		// The extracting client's own copy: extraction zones are placed and captured by each client alone.
		std::filesystem::copy(DataDir(), ExtractorData(), std::filesystem::copy_options::recursive);
		ASSERT_NO_THROW(EditOutskirts(ExtractorData(), WithAZoneOnEverySpawn));
		// Past the tutorial and the first raids, matchmaking looks for a room others can join.
		for (const int client : {Extracting, Dying})
		{
			ASSERT_NO_FATAL_FAILURE(RaidTest::StorePlayerPastTheTutorial(UserDir(client), DataDir(), 3));
		}
	}
	void TearDown() override
	{
		if (room != nullptr)
		{
			EXPECT_EQ(room->Stop(SIGTERM, 5000), 0);
		}
	}

	std::filesystem::path DataDir() const { return scratch.Path() / "data"; }
	std::filesystem::path ExtractorData() const { return scratch.Path() / "extractor-data"; }
	std::filesystem::path UserDir(int client) const { return scratch.Path() / ("user" + std::to_string(client)); }
	std::filesystem::path LogFile(int client) const
	{
		return scratch.Path() / ("zarnok" + std::to_string(client) + ".log");
	}
	std::filesystem::path RoomLogFile() const { return scratch.Path() / "room.log"; }
	std::string Log(int client) const { return platform::core::ScratchDirectory::ReadFile(LogFile(client)); }
	/// The log of the process the authority runs in.
	std::string AuthorityLog() const
	{
		return platform::core::ScratchDirectory::ReadFile(GetParam() == RoomHost::RoomProgram ? RoomLogFile()
		                                                                                       : LogFile(Dying));
	}

	/// Starts zarnok headless on the script, at three times the game speed: 3600 frames are 180 game seconds at
	/// 60 frames per second, room enough for the menu, the wait for players and a raid whose bots are slow to come
	/// or fight each other first.
	std::unique_ptr<Fixture::ChildProcess> StartClient(int client, const char* script,
	                                                   const std::filesystem::path& designData) const
	{
		return std::make_unique<Fixture::ChildProcess>(
			"/bin/sh", std::vector<std::string>{"-c", "exec '" + std::string(ZARNOK_CLIENT_PROGRAM) +
		                                                  "' --headless --frames 3600 --time-scale 3 --input-script '" +
		                                                  script + "' --resources '" + designData.string() +
		                                                  "' --data-dir '" + UserDir(client).string() + "' > '" +
		                                                  LogFile(client).string() + "' 2>&1"});
	}

	/// The client's one raid was on Outskirts with two players and ended once: by the extraction or by the death.
	void ExpectOneRaidOfTwoEndedBy(int client, bool extraction) const
	{
		EXPECT_EQ(RaidTest::CountEvents(UserDir(client), "RaidStart"), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(client), "RaidEvac"), extraction ? 1 : 0);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(client), "PlayerDeath"), extraction ? 0 : 1);
		const nlohmann::json start = RaidTest::LastEventParameters(UserDir(client), "RaidStart");
		EXPECT_EQ(start["MapID"], "Map_Outskirts");
		EXPECT_EQ(start["PlayersInMatch"], 2);

		const nlohmann::json modules = RaidTest::StoredProfile(UserDir(client), DataDir());
		EXPECT_EQ(modules["GameStatisticModule"]["TotalMatches"], 4) << "three stored and this raid";
		if (extraction)
		{
			RaidTest::ExpectOneExtractionWith(modules, StartingWeapons);
			return;
		}
		EXPECT_EQ(modules["GameStatisticModule"]["TotalExtractions"], 0);
		const nlohmann::json& result = modules["MatchResultsModule"]["lastResult"];
		ASSERT_TRUE(result.is_object()) << "the raid's result was registered";
		EXPECT_EQ(result["extracted"], false);
		EXPECT_EQ(RaidTest::LostDefIds(modules), StartingWeapons) << "the equipment left in the bag is marked lost";
		EXPECT_TRUE(RaidTest::EquippedDefIds(modules).empty());
	}

	platform::core::ScratchDirectory scratch;
	std::unique_ptr<Fixture::ChildProcess> room;
};

TEST_P(TwoClientRaidTest, FromTheMainMenuOneClientExtractsAndTheOtherDiesInOneRaidWithBots)
{
	const auto dying = StartClient(Dying, ZARNOK_DEPLOY_SECOND_SCRIPT, DataDir());
	ASSERT_TRUE(dying->Started());
	if (GetParam() == RoomHost::DyingClient)
	{
		// Its room service listens on a free loopback port, which its log names.
		const std::optional<std::string> port =
			AwaitInFile(LogFile(Dying), "room service runs in this process on 127\\.0\\.0\\.1:(\\d+)", 60000);
		ASSERT_TRUE(port) << Log(Dying);
		RaidTest::PointClientAt(ExtractorData(), static_cast<uint16_t>(std::stoi(*port)));
	}
	// The dying client deploys while the extracting one's room waits for players.
	const auto extracting = StartClient(Extracting, ZARNOK_DEPLOY_FIRST_SCRIPT, ExtractorData());
	ASSERT_TRUE(extracting->Started());
	ASSERT_EQ(extracting->Stop(0, 240000), 0) << Log(Extracting);
	ASSERT_EQ(dying->Stop(0, 240000), 0) << Log(Dying);
	if (room != nullptr)
	{
		ASSERT_EQ(room->Stop(SIGTERM, 5000), 0);
		room.reset();
	}
	EXPECT_EQ(Log(Extracting).find("room service runs in this process"), std::string::npos)
		<< "a configured room is used as it stands";

	const std::string authorityLog = AuthorityLog();
	std::vector<std::string> actors;
	for (const int client : {Extracting, Dying})
	{
		SCOPED_TRACE("client " + std::to_string(client));
		const std::string log = Log(client);
		EXPECT_EQ(Find(log, "Joined room '([^']+)'"), Find(Log(Extracting), "Joined room '([^']+)'")) << "one room";
		ExpectOneRaidOfTwoEndedBy(client, client == Extracting);

		// Its item table as it left is the authority's as the player left, or as the room closed after the last.
		const std::optional<std::string> actor = Find(log, "actor (\\d+) leaves the raid with the item table");
		const std::optional<std::string> table = Find(log, "leaves the raid with the item table ([0-9a-f]{16})");
		ASSERT_TRUE(actor && table) << log;
		actors.push_back(*actor);
		const std::optional<std::string> left =
			Find(authorityLog, "actor " + *actor + " left the raid with the item table ([0-9a-f]{16})");
		EXPECT_EQ(left.value_or(Find(authorityLog, "the room closes with the item table ([0-9a-f]{16})").value_or("")),
		          *table)
			<< authorityLog;
	}
	EXPECT_NE(actors.front(), actors.back());
	EXPECT_NE(authorityLog.find("the room closes with the item table"), std::string::npos) << authorityLog;
}

INSTANTIATE_TEST_SUITE_P(Hosts, TwoClientRaidTest,
                         ::testing::Values(RoomHost::RoomProgram, RoomHost::DyingClient),
                         [](const ::testing::TestParamInfo<RoomHost>& host)
                         { return host.param == RoomHost::RoomProgram ? "OnZarnokRoom" : "OnAClientsEmbeddedRoom"; });

} // namespace
