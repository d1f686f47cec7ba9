/*
 * Runs the file helpers against a real temporary directory. They report failure through false or
 * an empty optional and do not throw, so the tests check return values and then the state left on
 * disk. The directory listing matters as much as the content, since writing goes through a
 * temporary file that must be gone afterwards, whether the write succeeded or failed.
 */
#include "platform/runtime/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace platform::runtime;
namespace fs = std::filesystem;

// Gives each test its own folder. The test name and process id in the path keep tests that run in
// parallel apart.
class FilesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		folder = fs::temp_directory_path() /
		         ("zarnok-files-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
		          std::to_string(::getpid()));
		// Clears what an earlier run with the same process id may have left, because the tests
		// compare the complete listing.
		fs::remove_all(folder);
		fs::create_directories(folder);
	}
	void TearDown() override
	{
		// The folder of a failed test stays on disk so that its files can be inspected.
		if (!HasFailure())
		{
			fs::remove_all(folder);
		}
	}

	std::vector<std::string> Entries() const
	{
		std::vector<std::string> names;
		for (const fs::directory_entry& entry : fs::directory_iterator(folder))
		{
			names.push_back(entry.path().filename().string());
		}
		// Directory iteration has no defined order, so the names are sorted before they are
		// compared with a fixed list.
		std::sort(names.begin(), names.end());
		return names;
	}

	fs::path folder;
};

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile)
{
	const fs::path file = folder / "profile.bin";
	const std::vector<uint8_t> first = {1, 2, 3};
	ASSERT_TRUE(WriteAllBytes(file, first));
	EXPECT_EQ(ReadAllBytes(file), first);

	const std::vector<uint8_t> second(100000, 0xAB);
	ASSERT_TRUE(WriteAllBytes(file, second));
	EXPECT_EQ(ReadAllBytes(file), second);
	EXPECT_EQ(FileSize(file), 100000u);
	EXPECT_EQ(Entries(), std::vector<std::string>{"profile.bin"});

	// Writing nothing still leaves a file of size 0. Reading it gives an empty vector, which
	// differs from the nullopt of a missing file.
	ASSERT_TRUE(WriteAllBytes(file, {}));
	EXPECT_EQ(FileSize(file), 0u);
	EXPECT_EQ(ReadAllBytes(file), std::vector<uint8_t>{});
}

TEST_F(FilesTest, FailedWriteKeepsTheOldContent)
{
	const fs::path file = folder / "settings.json";
	ASSERT_TRUE(WriteAllText(file, "old"));
	// A directory in the way of the rename makes the replace fail after the temporary file was written.
	const fs::path blocked = folder / "blocked";
	fs::create_directories(blocked / "inner");
	EXPECT_FALSE(WriteAllText(blocked, "new"));
	// The parent folder does not exist and is not created, so the write fails.
	EXPECT_FALSE(WriteAllText(folder / "missing" / "x.txt", "new"));
	EXPECT_EQ(ReadAllText(file), "old");
	EXPECT_EQ(Entries(), (std::vector<std::string>{"blocked", "settings.json"}));
}

TEST_F(FilesTest, ReadsMissingFilesAsFailure)
{
	EXPECT_FALSE(FileExists(folder / "none"));
	EXPECT_EQ(FileSize(folder / "none"), std::nullopt);
	EXPECT_EQ(ReadAllBytes(folder / "none"), std::nullopt);
	EXPECT_EQ(ReadAllText(folder / "none"), std::nullopt);
	// A directory exists as a path but does not count as a file in any of these calls.
	EXPECT_FALSE(FileExists(folder));
	EXPECT_EQ(FileSize(folder), std::nullopt);
	EXPECT_EQ(ReadAllBytes(folder), std::nullopt);
}

TEST_F(FilesTest, TextDropsByteOrderMarkAndAppendCreates)
{
	const fs::path file = folder / "log.txt";
	// The literal is split because the f of first is a hex digit and would otherwise become part
	// of the \xBF escape.
	ASSERT_TRUE(AppendAllText(file, "\xEF\xBB\xBF"
	                                "first\n"));
	ASSERT_TRUE(AppendAllText(file, "second\n"));
	EXPECT_EQ(ReadAllText(file), "first\nsecond\n");
	// The mark is dropped when reading text but stays on disk: 3 bytes, then 6 for the first line
	// and 7 for the second.
	EXPECT_EQ(FileSize(file), 3u + 13u);
	EXPECT_FALSE(AppendAllText(folder / "missing" / "log.txt", "x"));
}

TEST_F(FilesTest, DeleteAndCopy)
{
	const fs::path source = folder / "a.dat";
	const fs::path target = folder / "b.dat";
	ASSERT_TRUE(WriteAllText(source, "alpha"));
	ASSERT_TRUE(CopyFile(source, target, false));
	EXPECT_EQ(ReadAllText(target), "alpha");

	ASSERT_TRUE(WriteAllText(source, "beta"));
	// The target exists and overwriting is off, so the copy fails and the target keeps the older
	// text.
	EXPECT_FALSE(CopyFile(source, target, false));
	EXPECT_EQ(ReadAllText(target), "alpha");
	ASSERT_TRUE(CopyFile(source, target, true));
	EXPECT_EQ(ReadAllText(target), "beta");
	EXPECT_FALSE(CopyFile(folder / "none", target, true));
	EXPECT_FALSE(CopyFile(folder, target, true));
	EXPECT_EQ(Entries(), (std::vector<std::string>{"a.dat", "b.dat"}));

	EXPECT_TRUE(DeleteFile(source));
	EXPECT_FALSE(FileExists(source));
	EXPECT_TRUE(DeleteFile(source)); // already gone
	// Deleting a missing file counts as success, but a directory is refused and stays in place.
	EXPECT_FALSE(DeleteFile(folder));
	EXPECT_TRUE(fs::is_directory(folder));
}

TEST(Files, SafeFileNameKeepsOnlyTheBaseName)
{
	// Both slash styles count as separators on every platform. An empty result means that no
	// usable name remained, and callers must check for it. The explicit length 8 keeps the
	// embedded zero and the text after it, since a plain literal would end at bad.
	const std::pair<std::string, std::string> cases[] = {
		{"save.json", "save.json"},
		{"../../etc/passwd", "passwd"},
		{"/abs/path/file.bin", "file.bin"},
		{"..\\..\\windows\\win.ini", "win.ini"},
		{"dir/", ""},
		{"..", ""},
		{".", ""},
		{"", ""},
		{"a/..", ""},
		{std::string("bad\0name", 8), ""},
		{".hidden", ".hidden"},
	};
	for (const auto& [name, expected] : cases)
	{
		EXPECT_EQ(SafeFileName(name), expected) << name;
	}
}

} // namespace
