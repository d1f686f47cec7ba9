#include "backend/storage/WalCheckpointer.h"

#include "StorageTestSupport.h"
#include "backend/storage/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace
{

constexpr std::uintmax_t PageBytes = 4096;
/// A WAL frame is a page and its 24-byte header; the file starts with a 32-byte header.
constexpr std::uintmax_t FrameBytes = PageBytes + 24;

/// A database in WAL mode whose every commit adds a row about one page long.
class WalCheckpointerTest : public StorageTests::TempDirTest
{
protected:
	void SetUp() override
	{
		TempDirTest::SetUp();
		path = dir / "log.sqlite";
		writer.emplace(path);
		writer->Execute("PRAGMA page_size=4096");
		writer->Execute("PRAGMA journal_mode=WAL");
		writer->Execute("PRAGMA synchronous=NORMAL");
		writer->Execute("CREATE TABLE rows(id INTEGER PRIMARY KEY, data BLOB NOT NULL)");
	}
	void TearDown() override
	{
		writer.reset();
		TempDirTest::TearDown();
	}

	void CommitRow(int id)
	{
		SaveSystem::SqliteTransaction transaction(*writer);
		SaveSystem::SqliteStatement insert(*writer, "INSERT INTO rows(id, data) VALUES(?1, ?2)");
		insert.BindInt64(1, id);
		insert.BindBlob(2, std::vector<uint8_t>(3000, static_cast<uint8_t>(id)));
		insert.Step();
		transaction.Commit();
	}

	std::uintmax_t FileBytes(const std::filesystem::path& file) const
	{
		std::error_code error;
		const std::uintmax_t size = std::filesystem::file_size(file, error);
		return error ? 0 : size;
	}

	std::filesystem::path path;
	std::optional<SaveSystem::SqliteDatabase> writer;
};

TEST_F(WalCheckpointerTest, TheThreadCopiesAFullLogIntoTheDatabase)
{
	{
		// The writer never checkpoints itself here: only the thread can grow the database file.
		SaveSystem::WalCheckpointer checkpointer(*writer, path, 20, 1'000'000);
		for (int id = 1; id <= 30; ++id)
		{
			CommitRow(id);
		}
	}
	EXPECT_GE(FileBytes(path), 20 * PageBytes);
}

TEST_F(WalCheckpointerTest, TheWriterCheckpointsOnceTheLogReachesTheInlineLimit)
{
	constexpr int Rows = 400;
	constexpr int InlinePages = 50;
	std::uintmax_t largestLog = 0;
	{
		// The thread is never asked: every checkpoint is the writer's own.
		SaveSystem::WalCheckpointer checkpointer(*writer, path, 1'000'000, InlinePages);
		for (int id = 1; id <= Rows; ++id)
		{
			CommitRow(id);
			largestLog = std::max(largestLog, FileBytes(dir / "log.sqlite-wal"));
		}
	}
	EXPECT_LE(largestLog, 32 + (InlinePages + 4) * FrameBytes);
	EXPECT_GE(FileBytes(path), Rows * PageBytes / 2);

	writer.reset();
	SaveSystem::SqliteDatabase reader(path);
	SaveSystem::SqliteStatement count(reader, "SELECT COUNT(*), SUM(length(data)) FROM rows");
	ASSERT_TRUE(count.Step());
	EXPECT_EQ(count.ColumnInt64(0), Rows);
	EXPECT_EQ(count.ColumnInt64(1), int64_t{Rows} * 3000);
}

TEST_F(WalCheckpointerTest, TheWriterCheckpointsOnItsOwnAgainOnceTheThreadIsGone)
{
	{
		SaveSystem::WalCheckpointer checkpointer(*writer, path, 1'000'000, 1'000'000);
	}
	for (int id = 1; id <= 1200; ++id)
	{
		CommitRow(id);
	}
	// SQLite's own checkpoint at 1000 pages restarted the log.
	EXPECT_LT(FileBytes(dir / "log.sqlite-wal"), 1100 * FrameBytes);
	EXPECT_GE(FileBytes(path), 900 * PageBytes);
}

} // namespace
