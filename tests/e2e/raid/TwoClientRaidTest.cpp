// Two zarnok programs, headless and driven from the main menu by input scripts, meet in one raid of the zarnok-room
// program on loopback with its bots, and each hero stands where it spawned until the bots kill it. Each client's
// stored profile and analytics record are checked after it exits, and its item table against the authority's.
#include "tests/e2e/raid/StoredRaidRecords.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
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

class TwoClientRaidTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::filesystem::copy(ZARNOK_DESIGN_DATA, DataDir(), std::filesystem::copy_options::recursive);
		// The room program's log goes to a file, read after the raid; its standard output gives the port.
		room = std::make_unique<Fixture::ChildProcess>(
			"/bin/sh", std::vector<std::string>{"-c", "exec '" + std::string(ZARNOK_ROOM_PROGRAM) +
			                                              "' --port 0 --bind 127.0.0.1 --design-data '" +
			                                              DataDir().string() + "' 2> '" + RoomLogFile().string() + "'"});
		ASSERT_TRUE(room->Started());
		const uint16_t port = Fixture::ListeningPort(room->ReadLine(10000));
		ASSERT_NE(port, 0) << "zarnok-room listens";
		RaidTest::PointClientAt(DataDir(), port);
	}
	void TearDown() override
	{
		if (room != nullptr)
		{
			EXPECT_EQ(room->Stop(SIGTERM, 5000), 0);
		}
	}

	std::filesystem::path DataDir() const { return scratch.Path() / "data"; }
	std::filesystem::path UserDir(int client) const { return scratch.Path() / ("user" + std::to_string(client)); }
	std::filesystem::path LogFile(int client) const
	{
		return scratch.Path() / ("zarnok" + std::to_string(client) + ".log");
	}
	std::filesystem::path RoomLogFile() const { return scratch.Path() / "room.log"; }
	std::string Log(int client) const { return platform::core::ScratchDirectory::ReadFile(LogFile(client)); }

	/// Starts zarnok headless on the script, at three times the game speed: 1800 frames are 90 game seconds at
	/// 60 frames per second, many times what the menu, the wait for players and the raid take.
	std::unique_ptr<Fixture::ChildProcess> StartClient(int client, const char* script) const
	{
		return std::make_unique<Fixture::ChildProcess>(
			"/bin/sh", std::vector<std::string>{
						   "-c", "exec '" + std::string(ZARNOK_CLIENT_PROGRAM) +
									 "' --headless --frames 1800 --time-scale 3 --input-script '" + script +
									 "' --resources '" + DataDir().string() + "' --data-dir '" +
									 UserDir(client).string() + "' > '" + LogFile(client).string() + "' 2>&1"});
	}

	/// The client died in a raid of two players, once, and the weapons it carried are marked lost.
	void ExpectOneDeathInARaidOfTwo(int client) const
	{
		const nlohmann::json modules = RaidTest::StoredProfile(UserDir(client), DataDir());
		EXPECT_EQ(modules["GameStatisticModule"]["TotalMatches"], 4) << "three stored and this raid";
		EXPECT_EQ(modules["GameStatisticModule"]["TotalExtractions"], 0);
		const nlohmann::json& result = modules["MatchResultsModule"]["lastResult"];
		ASSERT_TRUE(result.is_object()) << "the raid's result was registered";
		EXPECT_EQ(result["extracted"], false);
		EXPECT_EQ(RaidTest::LostDefIds(modules), StartingWeapons) << "the equipment left in the bag is marked lost";
		EXPECT_TRUE(RaidTest::EquippedDefIds(modules).empty());

		EXPECT_EQ(RaidTest::CountEvents(UserDir(client), "RaidStart"), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(client), "PlayerDeath"), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(client), "RaidEvac"), 0);
		const nlohmann::json start = RaidTest::LastEventParameters(UserDir(client), "RaidStart");
		EXPECT_EQ(start["MapID"], "Map_Outskirts");
		EXPECT_EQ(start["PlayersInMatch"], 2);
	}

	platform::core::ScratchDirectory scratch;
	std::unique_ptr<Fixture::ChildProcess> room;
};

TEST_F(TwoClientRaidTest, TwoClientsFromTheMainMenuMeetInOneRaidWithBotsAndKeepTheAuthoritysItemTable)
{
	// Past the tutorial and the first raids, matchmaking looks for a room others can join.
	for (const int client : {0, 1})
	{
		ASSERT_NO_FATAL_FAILURE(RaidTest::StorePlayerPastTheTutorial(UserDir(client), DataDir(), 3));
	}
	// Started at once; the second deploys while the first's room waits for players.
	const auto first = StartClient(0, ZARNOK_DEPLOY_FIRST_SCRIPT);
	const auto second = StartClient(1, ZARNOK_DEPLOY_SECOND_SCRIPT);
	ASSERT_TRUE(first->Started() && second->Started());
	ASSERT_EQ(first->Stop(0, 240000), 0) << Log(0);
	ASSERT_EQ(second->Stop(0, 240000), 0) << Log(1);
	ASSERT_EQ(room->Stop(SIGTERM, 5000), 0);
	room.reset();

	const std::string roomLog = platform::core::ScratchDirectory::ReadFile(RoomLogFile());
	std::vector<std::string> actors;
	for (const int client : {0, 1})
	{
		SCOPED_TRACE("client " + std::to_string(client));
		const std::string log = Log(client);
		EXPECT_EQ(Find(log, "Joined room '([^']+)'"), Find(Log(0), "Joined room '([^']+)'")) << "one room";
		ExpectOneDeathInARaidOfTwo(client);

		// Its item table as it left is the authority's as the player left, or as the room closed after the last.
		const std::optional<std::string> actor = Find(log, "actor (\\d+) leaves the raid with the item table");
		const std::optional<std::string> table = Find(log, "leaves the raid with the item table ([0-9a-f]{16})");
		ASSERT_TRUE(actor && table) << log;
		actors.push_back(*actor);
		const std::optional<std::string> left =
			Find(roomLog, "actor " + *actor + " left the raid with the item table ([0-9a-f]{16})");
		EXPECT_EQ(left.value_or(Find(roomLog, "the room closes with the item table ([0-9a-f]{16})").value_or("")),
		          *table)
			<< roomLog;
	}
	EXPECT_NE(actors.front(), actors.back());
	EXPECT_NE(roomLog.find("the room closes with the item table"), std::string::npos) << roomLog;
}

} // namespace
