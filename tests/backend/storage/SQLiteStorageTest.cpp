/*
 * Tests the storage that keeps commands, the profile and signed strings in one SQLite database.
 * Most tests write through the storage, change rows through a second raw connection, and then
 * check what the storage reports on the next read or write. Damaged commands make a read throw, a
 * damaged profile or string reads as missing or as the default, and a damaged profile is copied to
 * a numbered backup file before it is replaced. The signing key is global state set by the
 * fixture, so a test that changes it affects each later call until teardown.
 */
#include "backend/storage/SQLiteStorage.h"

#include "StorageTestSupport.h"
#include "backend/protocol/MessageCoder.h"
#include "platform/core/LogCapture.h"
#include "platform/runtime/Files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using SaveSystem::ProfileStatus;
using StorageTests::MakeCommand;
using StorageTests::Serials;
using TavrikLib::ServerShared::MessageCoder;

/// A second, raw connection to the same file, to look at and damage rows behind the storage's back.
class RawDb
{
public:
	// EXPECT is used because a gtest ASSERT returns from the function, which a constructor does
	// not allow.
	explicit RawDb(const std::filesystem::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
	~RawDb() { sqlite3_close(db); }

	void Exec(const std::string& sql)
	{
		// An ASSERT in this helper ends only the helper, so a failed edit is reported but the
		// calling test continues.
		ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
	}

	std::vector<std::string> Column(const std::string& sql)
	{
		// Stays null when the statement does not compile. The loop is then skipped, and finalizing
		// null does nothing.
		sqlite3_stmt* statement = nullptr;
		EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
		std::vector<std::string> values;
		// An error during stepping ends the loop just as the last row does, so the result may then
		// be short.
		while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
		{
			const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
			// The text belongs to SQLite and is valid only until the next step or finalize, hence
			// the copy. An SQL NULL comes as a null pointer and is shown as a marker.
			values.emplace_back(text != nullptr ? text : "<null>");
		}
		sqlite3_finalize(statement);
		return values;
	}

private:
	sqlite3* db = nullptr;
};

class SQLiteStorageTest : public StorageTests::TempDirTest
{
protected:
	std::filesystem::path DbPath() const { return dir / "database.sqlite"; }
	std::unique_ptr<SQLiteStorage::Storage> Open() { return SQLiteStorage::Storage::MakeDefaultStorage(dir); }
};

TEST_F(SQLiteStorageTest, FreshDatabaseHasTheSchemaAndReadsEmpty)
{
	auto storage = Open();
	EXPECT_TRUE(platform::runtime::FileExists(DbPath()));
	EXPECT_TRUE(storage->IsStorageEmpty());
	// True for an absent profile as well as for a damaged one; only the status tells the two
	// apart.
	EXPECT_TRUE(storage->IsUserProfileCorrupted());
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Absent);
	EXPECT_FALSE(storage->IsHaveAnyCommands());
	EXPECT_EQ(storage->FirstCommandSerial(), 0);
	EXPECT_EQ(storage->LastCommandSerial(), 0);

	RawDb raw(DbPath());
	const std::vector<std::string> tables =
		raw.Column("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
	EXPECT_EQ(tables, (std::vector<std::string>{"Command", "StringPair", "UserProfile"}));
	// Sorting by cid gives the declared column order, so moving a column fails this check too.
	EXPECT_EQ(raw.Column("SELECT name FROM pragma_table_info('Command') ORDER BY cid"),
	          (std::vector<std::string>{"SerialNumber", "SerializedCommandData", "SharedLogicCrc", "DefinitionsVersion",
	                                    "Hash", "Timestamp"}));
	EXPECT_EQ(raw.Column("SELECT name FROM pragma_table_info('Command') WHERE pk = 1"),
	          std::vector<std::string>{"SerialNumber"});
	EXPECT_EQ(raw.Column("SELECT name FROM pragma_table_info('StringPair') WHERE pk = 1"),
	          std::vector<std::string>{"Key"});
	EXPECT_EQ(raw.Column("SELECT name FROM pragma_table_info('UserProfile') WHERE pk = 1"),
	          std::vector<std::string>{"Id"});
	// Indexes that SQLite makes by itself for keys have no SQL text, so this counts only the two
	// created explicitly.
	EXPECT_EQ(raw.Column("SELECT count(*) FROM sqlite_master WHERE type='index' AND sql LIKE 'CREATE UNIQUE%'"),
	          std::vector<std::string>{"2"});
	// WAL mode is recorded in the database file, which is why another connection can see it.
	EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SQLiteStorageTest, CommandsComeBackInSerialOrderWithEveryField)
{
	auto storage = Open();
	// Inserted out of order, so that sorted results cannot come from the insertion order.
	for (const int32_t serial : {5, 3, 4, 1, 2})
	{
		ASSERT_TRUE(storage->AddCommand(MakeCommand(serial)));
	}
	// The first connection is closed before the second opens, so the rows must come from the file.
	storage.reset();
	storage = Open();
	const std::vector<SaveSystem::Command> all = storage->GetCommands(1, 5);
	ASSERT_EQ(Serials(all), (std::vector<int32_t>{1, 2, 3, 4, 5}));
	for (const SaveSystem::Command& command : all)
	{
		EXPECT_EQ(command, MakeCommand(command.SerialNumber));
	}
	EXPECT_EQ(Serials(storage->GetCommands(2, 3)), (std::vector<int32_t>{2, 3}));
	EXPECT_TRUE(storage->GetCommands(6, 9).empty());
	EXPECT_EQ(storage->FirstCommandSerial(), 1);
	EXPECT_EQ(storage->LastCommandSerial(), 5);
	EXPECT_TRUE(storage->IsHaveAnyCommands());
}

TEST_F(SQLiteStorageTest, RemoveRangeReturnsTheNumberRemoved)
{
	struct Case
	{
		int32_t from;
		int32_t to;
		int32_t removed;
	};
	// The cases run in order on the same ten rows. The second {5, 7} finds nothing left, {9, 20}
	// reaches past the end and removes 9 and 10, {-5, 1} removes only 1, and the reversed range
	// {3, 2} removes nothing. That leaves 2, 3, 4 and 8.
	const Case cases[] = {{0, 0, 0}, {5, 7, 3}, {5, 7, 0}, {9, 20, 2}, {-5, 1, 1}, {3, 2, 0}};
	auto storage = Open();
	for (int32_t serial = 1; serial <= 10; ++serial)
	{
		ASSERT_TRUE(storage->AddCommand(MakeCommand(serial)));
	}
	for (const Case& item : cases)
	{
		EXPECT_EQ(storage->RemoveCommandsRange(item.from, item.to), item.removed) << item.from << ".." << item.to;
	}
	EXPECT_EQ(Serials(storage->GetCommands(INT32_MIN, INT32_MAX)), (std::vector<int32_t>{2, 3, 4, 8}));
}

TEST_F(SQLiteStorageTest, DuplicateSerialIsRefusedLoggedAndKeepsTheStoredRow)
{
	auto storage = Open();
	ASSERT_TRUE(storage->AddCommand(MakeCommand(7)));
	// The same serial with 40 data bytes instead of 12, so an overwrite of the stored row would
	// show in the comparison below.
	SaveSystem::Command other = MakeCommand(7, 40);
	// Capturing starts after the first insert, so the logged error comes from the refused one.
	platform::core::LogCapture log;
	EXPECT_FALSE(storage->AddCommand(other));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "AddCommand: "));
	const std::vector<SaveSystem::Command> stored = storage->GetCommands(7, 7);
	ASSERT_EQ(stored.size(), 1u);
	EXPECT_EQ(stored[0], MakeCommand(7));
}

TEST_F(SQLiteStorageTest, EditedCommandRowsAreDetected)
{
	// Each edit changes one column, to show that the other columns are covered by the check as
	// well as the data.
	const std::string edits[] = {
		R"(UPDATE "Command" SET "Timestamp" = "Timestamp" + 1)",
		R"(UPDATE "Command" SET "Hash" = NULL)",
		R"(UPDATE "Command" SET "SharedLogicCrc" = 1)",
		R"(UPDATE "Command" SET "SerializedCommandData" = x'00')",
		R"(UPDATE "Command" SET "SerializedCommandData" = substr("SerializedCommandData", 1, 20) || x'ff')",
	};
	for (const std::string& edit : edits)
	{
		// Each edit starts from a new database. The storage of the previous round was closed at
		// the end of the loop body, so the file is no longer open here; on the first round there
		// is nothing to remove.
		std::filesystem::remove(DbPath());
		auto storage = Open();
		// An even serial gets a hash from MakeCommand, here -4000, so setting the column to NULL
		// is a real change.
		ASSERT_TRUE(storage->AddCommand(MakeCommand(4)));
		// The temporary connection closes at the end of this statement, before the storage reads
		// the row.
		RawDb(DbPath()).Exec(edit);
		// One bad row makes the whole read throw instead of returning a shortened list.
		EXPECT_THROW((void)storage->GetCommands(0, 10), SaveSystem::StorageError) << edit;
	}
}

TEST_F(SQLiteStorageTest, TransactionsCommitOrRollBackTogether)
{
	auto storage = Open();
	ASSERT_TRUE(storage->BeginTransaction());
	ASSERT_TRUE(storage->AddCommand(MakeCommand(1)));
	ASSERT_TRUE(storage->AddCommand(MakeCommand(2)));
	EXPECT_TRUE(storage->Rollback());
	EXPECT_FALSE(storage->IsHaveAnyCommands());

	ASSERT_TRUE(storage->BeginTransaction());
	for (int32_t serial = 1; serial <= 10; ++serial)
	{
		ASSERT_TRUE(storage->AddCommand(MakeCommand(serial)));
	}
	EXPECT_TRUE(storage->Commit());
	EXPECT_EQ(storage->GetCommands(1, 10).size(), 10u);

	platform::core::LogCapture log;
	// No transaction is open after the commit above, so this one has to fail and be logged.
	EXPECT_FALSE(storage->Commit());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "SQLiteStorage.Commit"));
}

TEST_F(SQLiteStorageTest, ProfileRoundTripAndTamperedByteIsTold)
{
	const std::vector<uint8_t> profile = {0x97, 0xc0, 0xc4, 0x02, 0xaa, 0xbb, 0x05, 0x80, 0x01, 0x02, 0x03};
	{
		auto storage = Open();
		ASSERT_TRUE(storage->SetUserProfile(profile));
	}
	auto storage = Open();
	EXPECT_EQ(storage->UserProfile(), profile);
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Valid);
	EXPECT_FALSE(storage->IsUserProfileCorrupted());
	EXPECT_FALSE(storage->IsStorageEmpty());

	// One changed byte, in the signature and in the data.
	for (const int offset : {3, 20})
	{
		// SQL substr counts from 1: the first part keeps the bytes before the offset, and the last
		// part resumes at offset + 2, just after the replaced byte. The length stays the same.
		RawDb(DbPath()).Exec("UPDATE \"UserProfile\" SET \"Data\" = substr(\"Data\", 1, " + std::to_string(offset) +
		                     ") || x'5a' || substr(\"Data\", " + std::to_string(offset + 2) + ")");
		EXPECT_FALSE(storage->UserProfile()) << offset;
		EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Corrupted);
		EXPECT_TRUE(storage->IsUserProfileCorrupted());
		// With no commands stored, a damaged profile leaves the storage counting as empty.
		EXPECT_TRUE(storage->IsStorageEmpty());
		// This restores a good profile for the next round and also sets the damaged one aside,
		// which gives the two backup files checked below.
		ASSERT_TRUE(storage->SetUserProfile(profile));
	}
	// Each damaged profile was kept aside before being replaced.
	EXPECT_TRUE(platform::runtime::FileExists(DbPath().string() + ".corrupt-profile"));
	EXPECT_TRUE(platform::runtime::FileExists(DbPath().string() + ".corrupt-profile.1"));
	const std::optional<std::vector<uint8_t>> kept =
		platform::runtime::ReadAllBytes(DbPath().string() + ".corrupt-profile");
	ASSERT_TRUE(kept);
	EXPECT_FALSE(MessageCoder::CheckSignature(*kept));
	// The backup holds the stored blob with its signature, 11 + 16 = 27 bytes, not just the
	// profile.
	EXPECT_EQ(kept->size(), profile.size() + 16);
	EXPECT_EQ(storage->UserProfile(), profile);
}

TEST_F(SQLiteStorageTest, ProfileChangedFromOutsideBetweenWritesIsStillMovedAside)
{
	const std::vector<uint8_t> first = {0x91, 0x01};
	const std::vector<uint8_t> second = {0x91, 0x02};
	const std::string backup = DbPath().string() + ".corrupt-profile";
	auto storage = Open();
	ASSERT_TRUE(storage->SetUserProfile(first));
	ASSERT_TRUE(storage->SetUserProfile(second));
	EXPECT_FALSE(platform::runtime::FileExists(backup)) << "a sound profile is replaced without a backup";

	// Damaged by another connection, with no read in between.
	RawDb(DbPath()).Exec(R"(UPDATE "UserProfile" SET "Data" = substr("Data", 1, 17) || x'5a')");
	// The write has to check the row as it is now; remembering that the last profile written was
	// good would miss this damage.
	ASSERT_TRUE(storage->SetUserProfile(first));
	std::optional<std::vector<uint8_t>> kept = platform::runtime::ReadAllBytes(backup);
	ASSERT_TRUE(kept);
	// GetData returns the bytes behind the signature even though the signature no longer matches,
	// which lets the test see which profile was kept.
	EXPECT_EQ(MessageCoder::GetData(*kept), (std::vector<uint8_t>{0x91, 0x5a}));
	EXPECT_EQ(storage->UserProfile(), first);

	// Under another key the stored profile fails its signature: it goes aside too.
	MessageCoder::SetAuthKey("00000000000000000000000000000001");
	ASSERT_TRUE(storage->SetUserProfile(second));
	kept = platform::runtime::ReadAllBytes(backup + ".1");
	ASSERT_TRUE(kept);
	EXPECT_EQ(MessageCoder::GetData(*kept), first);
	EXPECT_EQ(storage->UserProfile(), second);

	// A write rolled back brings the damaged profile back, and the next write moves it aside again.
	RawDb(DbPath()).Exec(R"(UPDATE "UserProfile" SET "Data" = substr("Data", 1, 17) || x'5b')");
	ASSERT_TRUE(storage->BeginTransaction());
	// The backup is a separate file that the rollback does not undo. The two rolled-back writes
	// and the final one therefore leave three copies of the same damaged profile, .2, .3 and .4.
	ASSERT_TRUE(storage->SetUserProfile(first));
	EXPECT_TRUE(storage->Rollback());
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Corrupted);
	ASSERT_TRUE(storage->BeginTransaction());
	ASSERT_TRUE(storage->SetUserProfile(first));
	EXPECT_TRUE(storage->Rollback());
	ASSERT_TRUE(storage->SetUserProfile(first));
	for (const std::string& path : {backup + ".2", backup + ".3", backup + ".4"})
	{
		kept = platform::runtime::ReadAllBytes(path);
		ASSERT_TRUE(kept) << path;
		EXPECT_EQ(MessageCoder::GetData(*kept), (std::vector<uint8_t>{0x91, 0x5b})) << path;
	}
	EXPECT_EQ(storage->UserProfile(), first);
}

TEST_F(SQLiteStorageTest, StatementsStayUsableAfterAFailureMidway)
{
	auto storage = Open();
	for (int32_t serial = 1; serial <= 3; ++serial)
	{
		ASSERT_TRUE(storage->AddCommand(MakeCommand(serial)));
	}
	// SQLite refuses to bind new values to a statement that was stepped and not reset, so a failed
	// insert must still reset its statement.
	EXPECT_FALSE(storage->AddCommand(MakeCommand(3)));
	ASSERT_TRUE(storage->AddCommand(MakeCommand(4))) << "the insert failed before is ready again";

	// A read that stops at a damaged row leaves its statement ready for the next read.
	RawDb(DbPath()).Exec(R"(UPDATE "Command" SET "Timestamp" = 1 WHERE "SerialNumber" = 2)");
	EXPECT_THROW(storage->GetCommands(1, 4), SaveSystem::StorageError);
	// Removal does not check the rows, so a damaged command can still be deleted, after which the
	// range reads again.
	EXPECT_EQ(storage->RemoveCommandsRange(2, 2), 1);
	EXPECT_EQ(Serials(storage->GetCommands(1, 4)), (std::vector<int32_t>{1, 3, 4}));
	EXPECT_EQ(storage->FirstCommandSerial(), 1);
	EXPECT_EQ(storage->LastCommandSerial(), 4);
}

TEST_F(SQLiteStorageTest, AnotherKeyCannotReadTheSave)
{
	{
		auto storage = Open();
		ASSERT_TRUE(storage->SetUserProfile(std::vector<uint8_t>{1, 2, 3}));
		ASSERT_TRUE(storage->SetString("PlayerId", "abc"));
	}
	// The profile and the string were signed under the fixture's key. TearDown clears whichever
	// key is set, so this one does not reach other tests.
	MessageCoder::SetAuthKey("00000000000000000000000000000001");
	auto storage = Open();
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Corrupted);
	EXPECT_EQ(storage->GetString("PlayerId", "none"), "none");
}

TEST_F(SQLiteStorageTest, SignedStrings)
{
	auto storage = Open();
	ASSERT_TRUE(storage->SetString("PlayerId", "33221100-5544"));
	ASSERT_TRUE(storage->SetString("ShortId", "12:34"));
	EXPECT_EQ(storage->GetString("PlayerId", "x"), "33221100-5544");
	EXPECT_EQ(storage->GetString("ShortId", "x"), "12:34");
	EXPECT_EQ(storage->GetString("Missing", "fallback"), "fallback");
	EXPECT_FALSE(storage->IsStringCorrupted("PlayerId"));
	// A missing key is reported as corrupted too, although GetString simply gives the fallback for
	// it.
	EXPECT_TRUE(storage->IsStringCorrupted("Missing"));

	// An empty value for a missing key writes nothing.
	ASSERT_TRUE(storage->SetString("Empty", ""));
	RawDb raw(DbPath());
	EXPECT_EQ(raw.Column(R"(SELECT count(*) FROM "StringPair" WHERE "Key" = 'Empty')"), std::vector<std::string>{"0"});

	// Edited by hand: the value, then the digits.
	raw.Exec(R"(UPDATE "StringPair" SET "Value" = 'X' || substr("Value", 2) WHERE "Key" = 'PlayerId')");
	EXPECT_EQ(storage->GetString("PlayerId", "default"), "default");
	EXPECT_TRUE(storage->IsStringCorrupted("PlayerId"));
	// The value 12:34 has no letters, so upper can change only the signature digits stored with
	// it. The comparison must therefore be case-sensitive.
	raw.Exec(R"(UPDATE "StringPair" SET "Value" = upper("Value") WHERE "Key" = 'ShortId')");
	EXPECT_EQ(storage->GetString("ShortId", "default"), "default");
}

TEST_F(SQLiteStorageTest, NotADatabaseIsAnErrorAndLeftAlone)
{
	const std::string junk = "this is not an SQLite database, but someone's save";
	ASSERT_TRUE(platform::runtime::WriteAllText(DbPath(), junk));
	// SQLite does not read the file's header until first use, so opening alone would not notice
	// the junk. Creating the storage has to throw, and must not replace the file.
	EXPECT_THROW(Open(), SaveSystem::StorageError);
	EXPECT_EQ(platform::runtime::ReadAllText(DbPath()), junk);
}

TEST_F(SQLiteStorageTest, SuffixGivesEachProjectCopyItsOwnFile)
{
	auto first = SQLiteStorage::Storage::MakeDefaultStorage(dir, "123");
	auto second = SQLiteStorage::Storage::MakeDefaultStorage(dir, "456");
	// The suffix goes between the base name and the extension.
	EXPECT_EQ(first->Path().filename(), "database123.sqlite");
	ASSERT_TRUE(first->AddCommand(MakeCommand(1)));
	EXPECT_FALSE(second->IsHaveAnyCommands());
}

} // namespace
