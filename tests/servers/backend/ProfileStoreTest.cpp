/*
 * Saves from many threads at once into one profile store on a real SQLite file and checks what
 * ends up stored. The first test mixes known players with one the store was not told of, then
 * reads the results through a second store. The other holds the file's write lock from a separate
 * connection, so the saves have to wait before they can commit. Each writer thread has a player of
 * its own, and ProfileOf makes the stored bytes show whose save they came from.
 */
#include "servers/backend/internal/ProfileStore.h"

#include "backend/storage/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace servers::backend::testing
{
namespace
{

using platform::runtime::Guid;

class ProfileStoreTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp replaces the X's in place, so the pattern has to be a writable string, and it
		// holds the real path only after the call.
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-profile-store-XXXXXX").string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
	}
	void TearDown() override
	{
		std::error_code error;
		std::filesystem::remove_all(dir, error);
	}

	std::filesystem::path dir;
};

/// The profile a writer stores in its round `round`: it differs per player and per round.
std::vector<uint8_t> ProfileOf(int player, int round)
{
	// Round -1 is the profile a player is created with: for player 0 it gives 7 bytes of 255,
	// where round 0 gives 8 bytes of 0. The value repeats every 16 rounds and the length every 40,
	// so the pair repeats only after 80, more than the tests run.
	return std::vector<uint8_t>(static_cast<std::size_t>(8 + (player * 7 + round) % 40),
	                            static_cast<uint8_t>(player * 16 + round % 16));
}

TEST_F(ProfileStoreTest, ConcurrentSavesAreEachCommittedAndOnlyTheUnknownPlayerFails)
{
	constexpr int Players = 8;
	constexpr int Rounds = 60;
	std::vector<Guid> ids;
	{
		internal::ProfileStore store(dir);
		for (int player = 0; player < Players; ++player)
		{
			ids.push_back(Guid::NewGuid());
			store.CreatePlayer(ids.back(), ProfileOf(player, -1), 100);
		}
		const Guid stranger = Guid::NewGuid();
		// One slot per writer, the last for the stranger. Each thread changes its own slot alone,
		// so the counts need no lock.
		std::vector<int> failures(Players + 1, 0);
		std::vector<std::thread> writers;
		for (int player = 0; player <= Players; ++player)
		{
			writers.emplace_back(
				[&, player]
				{
					for (int round = 0; round < Rounds; ++round)
					{
						try
						{
							store.SaveProgress(player < Players ? ids[player] : stranger, ProfileOf(player, round),
							                   1000 * player + round);
						}
						catch (const SaveSystem::StorageError&)
						{
							++failures[player];
						}
					}
				});
		}
		for (std::thread& writer : writers)
		{
			writer.join();
		}
		std::vector<int> expected(Players, 0);
		expected.push_back(Rounds);
		EXPECT_EQ(failures, expected) << "every save of the unknown player fails, no other";
	}
	// Each player's last save, read back from the file by a new store.
	internal::ProfileStore reopened(dir);
	for (int player = 0; player < Players; ++player)
	{
		const std::optional<internal::StoredPlayer> stored = reopened.LoadPlayer(ids[player]);
		ASSERT_TRUE(stored) << player;
		EXPECT_EQ(stored->Profile, ProfileOf(player, Rounds - 1)) << player;
		// Player 3, for example, must end with its round 59, stamped 3000 + 59 = 3059.
		EXPECT_EQ(stored->LastTimestamp, 1000 * player + Rounds - 1) << player;
	}
}

TEST_F(ProfileStoreTest, SavesWaitingLongerThanTheyStayAwakeAreWokenByTheCommit)
{
	constexpr int Players = 6;
	std::vector<Guid> ids;
	internal::ProfileStore store(dir);
	for (int player = 0; player < Players; ++player)
	{
		ids.push_back(Guid::NewGuid());
		store.CreatePlayer(ids.back(), ProfileOf(player, -1), 100);
	}
	// Another connection holds the write lock, so the first commit waits for it and every other save sleeps.
	SaveSystem::SqliteDatabase blocker(dir / internal::ProfileStore::FileName);
	// IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would leave it free until the
	// first write.
	blocker.Execute("BEGIN IMMEDIATE");
	std::vector<std::thread> writers;
	for (int player = 0; player < Players; ++player)
	{
		writers.emplace_back([&, player] { store.SaveProgress(ids[player], ProfileOf(player, 0), player); });
	}
	// Holds the lock long enough for the writers to start and fall asleep before the commit can go
	// through.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	blocker.Execute("COMMIT");
	for (std::thread& writer : writers)
	{
		// A save that missed its wake-up would show as a hang here, not as a failed check.
		writer.join();
	}
	for (int player = 0; player < Players; ++player)
	{
		const std::optional<internal::StoredPlayer> stored = store.LoadPlayer(ids[player]);
		ASSERT_TRUE(stored) << player;
		EXPECT_EQ(stored->Profile, ProfileOf(player, 0)) << player;
	}
}

} // namespace
} // namespace servers::backend::testing
