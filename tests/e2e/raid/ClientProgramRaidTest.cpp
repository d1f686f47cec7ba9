// The zarnok program itself, headless, plays a new player's tutorial raid out through its extraction zone with
// the key presses of an input script: on the room service it starts in its own process, and against the zarnok-room
// program on loopback. The stored profile and the analytics record of its data folder are checked after it exits.
#include "tests/e2e/raid/StoredRaidRecords.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

/// What a new player carries into the tutorial.
const std::vector<std::string> StartingWeapons = {"Weapon_Pistol_Glock_Shop", "Melee_Knife"};

class ClientProgramRaidTest : public ::testing::Test
{
protected:
	std::filesystem::path UserDir() const { return scratch.Path() / "user"; }
	std::filesystem::path LogFile() const { return scratch.Path() / "zarnok.log"; }

	/// Runs zarnok headless on the design data folder until its frames are done, at five times the game speed so
	/// that the zone's capture is over in seconds; its exit code, with its output in LogFile().
	int RunClient(const std::filesystem::path& designData) const
	{
		const std::string command = std::string("'") + ZARNOK_CLIENT_PROGRAM +
		                            "' --headless --frames 900 --time-scale 5 --input-script '" +
		                            ZARNOK_TUTORIAL_SCRIPT + "' --resources '" + designData.string() +
		                            "' --data-dir '" + UserDir().string() + "' > '" + LogFile().string() + "' 2>&1";
		const int status = std::system(command.c_str());
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	std::string Log() const { return platform::core::ScratchDirectory::ReadFile(LogFile()); }

	/// The tutorial ended by the extraction, once, and the player keeps what it carried out.
	void ExpectTutorialExtracted(const std::filesystem::path& designData) const
	{
		RaidTest::ExpectOneExtractionWith(RaidTest::StoredProfile(UserDir(), designData), StartingWeapons);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "RaidStart"), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "RaidEvac"), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "PlayerDeath"), 0);
	}

	platform::core::ScratchDirectory scratch;
};

TEST_F(ClientProgramRaidTest, TheHeadlessClientWalksOutOfTheTutorialOnTheRoomServiceItStartsItself)
{
	ASSERT_EQ(RunClient(ZARNOK_DESIGN_DATA), 0) << Log();
	EXPECT_NE(Log().find("the room service runs in this process on 127.0.0.1:"), std::string::npos);
	ExpectTutorialExtracted(ZARNOK_DESIGN_DATA);
}

TEST_F(ClientProgramRaidTest, TheHeadlessClientWalksOutOfTheTutorialOnTheRoomProgram)
{
	const std::filesystem::path dataDir = scratch.Path() / "data";
	std::filesystem::copy(ZARNOK_DESIGN_DATA, dataDir, std::filesystem::copy_options::recursive);
	Fixture::ChildProcess room(ZARNOK_ROOM_PROGRAM,
	                           {"--port", "0", "--bind", "127.0.0.1", "--design-data", dataDir.string()}, true);
	ASSERT_TRUE(room.Started());
	const uint16_t port = Fixture::ListeningPort(room.ReadLine(10000));
	ASSERT_NE(port, 0) << "zarnok-room listens";
	RaidTest::PointClientAt(dataDir, port);

	ASSERT_EQ(RunClient(dataDir), 0) << Log();
	EXPECT_EQ(Log().find("the room service runs in this process"), std::string::npos);
	EXPECT_NE(Log().find("Joined room"), std::string::npos);
	ExpectTutorialExtracted(dataDir);
	EXPECT_EQ(room.Stop(SIGTERM, 5000), 0);
}

} // namespace
