/*
 * Tests the storage that keeps a save in two plain files, a command log and a profile, with signed
 * strings and the profile's checksum in preferences. The fixture builds a storage over a temporary
 * directory, and the tests alternate between calls on it and direct edits of its files or
 * preferences. A read cuts a damaged log back to its last good record, while a damaged profile
 * stays in place until the next profile write moves it aside. Writes that fail must leave the
 * earlier state as it was.
 */
#include "backend/storage/FileSystemStorage.h"

#include "StorageTestSupport.h"
#include "backend/protocol/Crc32.h"
#include "platform/core/Preferences.h"
#include "platform/runtime/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace
{

using SaveSystem::ProfileStatus;
using StorageTests::MakeCommand;
using StorageTests::Serials;

/// Limits the size of any file this process writes, so that writes fail even when the tests run as root.
class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &saved);
		// SIGXFSZ kills the process by default, so it is ignored before the limit drops. A write
		// past the limit then fails with an ordinary error that the storage can report.
		previousHandler = std::signal(SIGXFSZ, SIG_IGN);
		rlimit limit = saved;
		// Only the soft limit is lowered, because an unprivileged process could not raise a
		// lowered hard limit again in the destructor.
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	~FileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &saved);
		std::signal(SIGXFSZ, previousHandler);
	}

private:
	rlimit saved{};
	void (*previousHandler)(int) = nullptr;
};

class FileSystemStorageTest : public StorageTests::TempDirTest
{
protected:
	void SetUp() override
	{
		// The base creates dir and sets the signing key, so it has to run before the storage is
		// made.
		TempDirTest::SetUp();
		storage = std::make_unique<FileSystemStorage::Storage>(dir, prefs);
	}

	std::filesystem::path LogPath() const { return dir / "commands.bin"; }
	std::filesystem::path ProfilePath() const { return dir / "saveRealtime.bin"; }

	void AddSerials(int32_t first, int32_t last, size_t dataSize = 12)
	{
		for (int32_t serial = first; serial <= last; ++serial)
		{
			// A failed ASSERT leaves only this helper; the calling test goes on.
			ASSERT_TRUE(storage->AddCommand(MakeCommand(serial, dataSize)));
		}
	}

	// Declared before storage so that it is destroyed after it. Tests read and edit the storage's
	// entries through this object.
	platform::core::Preferences prefs;
	std::unique_ptr<FileSystemStorage::Storage> storage;
};

TEST_F(FileSystemStorageTest, EmptyOrMissingLog)
{
	EXPECT_TRUE(storage->GetCommands(INT32_MIN, INT32_MAX).empty());
	EXPECT_EQ(storage->FirstCommandSerial(), 0);
	EXPECT_EQ(storage->LastCommandSerial(), 0);
	EXPECT_FALSE(storage->IsHaveAnyCommands());
	// A log of zero bytes has to count as no commands, just like a missing file.
	ASSERT_TRUE(platform::runtime::WriteAllBytes(LogPath(), {}));
	EXPECT_FALSE(storage->IsHaveAnyCommands());
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Absent);
}

TEST_F(FileSystemStorageTest, CommandsRoundTripAndRangeRemovalCountsWhatWentAway)
{
	AddSerials(1, 3);
	const std::vector<SaveSystem::Command> read = storage->GetCommands(1, 3);
	ASSERT_EQ(read.size(), 3u);
	EXPECT_EQ(read[1], MakeCommand(2));
	// A command stored without a hash reads back with hash 0.
	EXPECT_EQ(read[0].Hash, 0);
	const uint64_t sizeBefore = *platform::runtime::FileSize(LogPath());

	EXPECT_EQ(storage->RemoveCommandsRange(1, 2), 2);
	EXPECT_EQ(Serials(storage->GetCommands(INT32_MIN, INT32_MAX)), std::vector<int32_t>{3});
	// One third is left only if the three records are equally long, although serial 2 has a hash
	// and the others do not.
	EXPECT_EQ(*platform::runtime::FileSize(LogPath()), sizeBefore / 3);
	EXPECT_EQ(storage->RemoveCommandsRange(1, 2), 0);
	EXPECT_EQ(storage->RemoveCommandsRange(0, 0), 0);
	EXPECT_EQ(storage->FirstCommandSerial(), 3);
}

TEST_F(FileSystemStorageTest, LogOverTenKibibytesIsReadWhole)
{
	// 120 commands of 200 data bytes carry 24000 bytes, well over the size asserted below.
	AddSerials(1, 120, 200);
	ASSERT_GT(*platform::runtime::FileSize(LogPath()), 10240u);
	const std::vector<SaveSystem::Command> all = storage->GetCommands(INT32_MIN, INT32_MAX);
	ASSERT_EQ(all.size(), 120u);
	EXPECT_EQ(all.back(), MakeCommand(120, 200));
	EXPECT_EQ(storage->LastCommandSerial(), 120);
}

TEST_F(FileSystemStorageTest, DamagedRecordCutsOnlyTheLog)
{
	ASSERT_TRUE(storage->SetUserProfile(std::vector<uint8_t>{9, 8, 7}));
	AddSerials(1, 4);
	std::vector<uint8_t> log = *platform::runtime::ReadAllBytes(LogPath());
	// The four records have the same length, so the flipped bit, two and a half records in, falls
	// in the middle of the third.
	const size_t recordSize = log.size() / 4;
	log[2 * recordSize + recordSize / 2] ^= 0x01; // inside the third record's batch
	ASSERT_TRUE(platform::runtime::WriteAllBytes(LogPath(), log));

	EXPECT_EQ(Serials(storage->GetCommands(INT32_MIN, INT32_MAX)), (std::vector<int32_t>{1, 2}));
	// The read itself shortens the log. Records three and four both go to the .corrupt file,
	// though the fourth was not touched, because nothing behind the first bad record stays in the
	// log.
	EXPECT_EQ(*platform::runtime::FileSize(LogPath()), 2 * recordSize);
	EXPECT_EQ(*platform::runtime::FileSize(dir / "commands.bin.corrupt"), 2 * recordSize);
	EXPECT_EQ(storage->UserProfile(), (std::vector<uint8_t>{9, 8, 7}));

	// The log goes on after the cut.
	ASSERT_TRUE(storage->AddCommand(MakeCommand(3)));
	EXPECT_EQ(Serials(storage->GetCommands(INT32_MIN, INT32_MAX)), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(FileSystemStorageTest, MalformedTailsAreCutWithoutCrashing)
{
	AddSerials(1, 2);
	const std::vector<uint8_t> good = *platform::runtime::ReadAllBytes(LogPath());
	const std::vector<std::vector<uint8_t>> tails = {
		{0x01},                               // shorter than a frame
		{0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0}, // a huge declared length
		{0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}, // a negative length
		{0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0}, // an empty payload
		std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2 - 3)), // a torn append
	};
	for (const std::vector<uint8_t>& tail : tails)
	{
		std::vector<uint8_t> damaged = good;
		damaged.insert(damaged.end(), tail.begin(), tail.end());
		ASSERT_TRUE(platform::runtime::WriteAllBytes(LogPath(), damaged));
		// A new storage for each tail has to find the damage from the file alone, and its read
		// must restore the log byte for byte.
		FileSystemStorage::Storage fresh(dir, prefs);
		EXPECT_EQ(Serials(fresh.GetCommands(INT32_MIN, INT32_MAX)), (std::vector<int32_t>{1, 2})) << tail.size();
		EXPECT_EQ(*platform::runtime::ReadAllBytes(LogPath()), good);
	}
}

TEST_F(FileSystemStorageTest, EditedProfileIsKeptAndReported)
{
	const std::vector<uint8_t> profile(300, 0x42);
	ASSERT_TRUE(storage->SetUserProfile(profile));
	EXPECT_EQ(storage->UserProfile(), profile);
	// The preference holds a signed int, so it is cast back before it is compared with the
	// unsigned checksum.
	EXPECT_EQ(static_cast<uint32_t>(prefs.GetInt("SaveCRC", 0)), TavrikLib::ServerShared::Crc32::Compute(profile));

	std::vector<uint8_t> file = *platform::runtime::ReadAllBytes(ProfilePath());
	file[100] ^= 0x10;
	ASSERT_TRUE(platform::runtime::WriteAllBytes(ProfilePath(), file));
	EXPECT_FALSE(storage->UserProfile());
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Corrupted);
	EXPECT_TRUE(storage->IsUserProfileCorrupted());
	// Reading a damaged profile neither deletes nor moves it.
	EXPECT_TRUE(platform::runtime::FileExists(ProfilePath()));

	// A profile written without the signature (SaveCRC 0 included) is no profile either.
	prefs.SetInt("SaveCRC", 0);
	ASSERT_TRUE(platform::runtime::WriteAllBytes(ProfilePath(), profile));
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Corrupted);

	const std::vector<uint8_t> replacement = {1, 2, 3};
	ASSERT_TRUE(storage->SetUserProfile(replacement));
	// The bad file is moved aside by the next write with the bytes it has then: the unsigned
	// profile, not the earlier edit.
	EXPECT_EQ(platform::runtime::ReadAllBytes(dir / "saveRealtime.bin.corrupt"), profile);
	EXPECT_EQ(storage->UserProfile(), replacement);
}

TEST_F(FileSystemStorageTest, FailedWritesLeaveThePreviousState)
{
	const std::vector<uint8_t> first(100, 0x01);
	ASSERT_TRUE(storage->SetUserProfile(first));
	AddSerials(1, 3);
	const int32_t crcBefore = prefs.GetInt("SaveCRC", 0);
	const std::vector<uint8_t> logBefore = *platform::runtime::ReadAllBytes(LogPath());
	{
		// The new profile and the new command each hold more than 64 bytes of data. The limit ends
		// with this scope, so the checks below run without it.
		FileSizeLimit limit(64);
		EXPECT_FALSE(storage->SetUserProfile(std::vector<uint8_t>(5000, 0x02)));
		EXPECT_FALSE(storage->AddCommand(MakeCommand(4, 200)));
		// No value means that the removal failed, while 0 would mean that nothing was in the
		// range.
		EXPECT_EQ(storage->RemoveCommandsRange(1, 1), std::nullopt);
	}
	EXPECT_EQ(storage->UserProfile(), first);
	EXPECT_EQ(prefs.GetInt("SaveCRC", 0), crcBefore);
	EXPECT_EQ(Serials(storage->GetCommands(INT32_MIN, INT32_MAX)), (std::vector<int32_t>{1, 2, 3}));
	EXPECT_EQ(*platform::runtime::ReadAllBytes(LogPath()), logBefore);
}

TEST_F(FileSystemStorageTest, StringsAreSignedPreferences)
{
	ASSERT_TRUE(storage->SetString("PlayerId", "p-1"));
	EXPECT_EQ(storage->GetString("PlayerId", "none"), "p-1");
	EXPECT_FALSE(storage->IsStringCorrupted("PlayerId"));
	// The raw preference differs from the value because it is signed. A bare value put there
	// directly therefore reads back as the default.
	EXPECT_NE(prefs.GetString("PlayerId", ""), "p-1");
	prefs.SetString("PlayerId", "p-2");
	EXPECT_EQ(storage->GetString("PlayerId", "none"), "none");
	EXPECT_TRUE(storage->IsStringCorrupted("PlayerId"));
}

TEST_F(FileSystemStorageTest, RemoveCachedFilesDeletesTheLocalSave)
{
	ASSERT_TRUE(storage->SetUserProfile(std::vector<uint8_t>{1}));
	// A second write is needed for a .bak file to exist, which the removal must delete as well.
	ASSERT_TRUE(storage->SetUserProfile(std::vector<uint8_t>{2}));
	AddSerials(1, 2);
	ASSERT_TRUE(platform::runtime::FileExists(dir / "saveRealtime.bin.bak"));
	EXPECT_TRUE(storage->RemoveCachedFiles());
	for (const char* name : {"commands.bin", "saveRealtime.bin", "saveRealtime.bin.bak"})
	{
		EXPECT_FALSE(platform::runtime::FileExists(dir / name)) << name;
	}
	EXPECT_EQ(storage->UserProfileStatus(), ProfileStatus::Absent);
	// The same storage object must be able to start a new log after its files are gone.
	ASSERT_TRUE(storage->AddCommand(MakeCommand(9)));
	EXPECT_EQ(Serials(storage->GetCommands(INT32_MIN, INT32_MAX)), std::vector<int32_t>{9});
}

} // namespace
