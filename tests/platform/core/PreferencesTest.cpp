/*
 * Checks that a preference store keeps typed values in memory, writes them to its file on Save,
 * and reads them back in a new object built on the same path. The round-trip tests write through
 * one Preferences, end its scope, then open a second one as the next run would. Others start from
 * missing, invalid or unwritable files and look at what stays on disk and what is logged. The file
 * tests share a fixture with a scratch folder and a log capture; the last two use stores without a
 * file, one of them through the process-wide current store.
 */
#include "platform/core/Preferences.h"

#include "platform/core/LogCapture.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace platform::core
{
namespace
{

// GoogleTest builds a new fixture object for each test, so messages captured in one test are not
// counted in the next.
class PreferencesFileTest : public ::testing::Test
{
protected:
	std::filesystem::path PrefsFile() const { return scratch.Path() / Preferences::FileName; }

	ScratchDirectory scratch;
	LogCapture capture;
};

TEST_F(PreferencesFileTest, SavedValuesSurviveIntoTheNextRun)
{
	{
		Preferences firstRun(PrefsFile());
		firstRun.SetInt("GraphicsQuality", 2);
		firstRun.SetInt("Min", std::numeric_limits<int>::min());
		firstRun.SetFloat("Sounds", 0.1f);
		firstRun.SetFloat("Huge", 3.4028235e38f);
		// JSON has no number for NaN or infinity, so these two come back only if the file holds
		// them in some other form.
		firstRun.SetFloat("Odd", std::numeric_limits<float>::quiet_NaN());
		firstRun.SetFloat("Far", -std::numeric_limits<float>::infinity());
		firstRun.SetString("CurrentLocale", "ru_RU \"Ё\" {0}");
		firstRun.SetString("Empty", "");
		firstRun.SetInt("music", 1);
		ASSERT_TRUE(firstRun.Save());
		EXPECT_EQ(firstRun.SaveCount(), 1u);
	}
	Preferences secondRun(PrefsFile());
	EXPECT_EQ(secondRun.Entries().size(), 9u);
	EXPECT_EQ(secondRun.GetInt("GraphicsQuality", -1), 2);
	EXPECT_EQ(secondRun.GetInt("Min", 0), std::numeric_limits<int>::min());
	// Compared exactly: the text written for 0.1f has to parse back to the same float, not to one
	// near it.
	EXPECT_EQ(secondRun.GetFloat("Sounds", 0.5f), 0.1f);
	EXPECT_EQ(secondRun.GetFloat("Huge", 0.0f), 3.4028235e38f);
	// NaN is unequal to itself, so EXPECT_EQ would fail here even for the right value.
	EXPECT_TRUE(std::isnan(secondRun.GetFloat("Odd", 0.0f)));
	EXPECT_EQ(secondRun.GetFloat("Far", 0.0f), -std::numeric_limits<float>::infinity());
	EXPECT_EQ(secondRun.GetString("CurrentLocale", ""), "ru_RU \"Ё\" {0}");
	EXPECT_TRUE(secondRun.HasKey("Empty"));
	// A stored empty string counts as a value, so the default is not returned.
	EXPECT_EQ(secondRun.GetString("Empty", "default"), "");
	// Keys are case-sensitive.
	EXPECT_EQ(secondRun.GetInt("music", 0), 1);
	EXPECT_FALSE(secondRun.HasKey("Music"));
	EXPECT_EQ(capture.Count(LogLevel::Warning), 1u); // only the first run's missing file
}

TEST_F(PreferencesFileTest, UnsavedWritesAndDeletesStayInMemory)
{
	{
		Preferences firstRun(PrefsFile());
		firstRun.SetInt("Kept", 1);
		firstRun.SetInt("Deleted", 2);
		ASSERT_TRUE(firstRun.Save());
		// Both changes come after the save, and ending the scope does not write them: the next run
		// finds Deleted still at 2 and no Unsaved.
		firstRun.SetInt("Unsaved", 3);
		firstRun.DeleteKey("Deleted");
	}
	Preferences secondRun(PrefsFile());
	EXPECT_EQ(secondRun.GetInt("Kept", 0), 1);
	EXPECT_EQ(secondRun.GetInt("Deleted", 0), 2);
	EXPECT_FALSE(secondRun.HasKey("Unsaved"));

	secondRun.DeleteAll();
	ASSERT_TRUE(secondRun.Save());
	EXPECT_TRUE(Preferences(PrefsFile()).Entries().empty());
}

TEST_F(PreferencesFileTest, MissingFileReadsEmptyWithWarning)
{
	Preferences preferences(PrefsFile());
	EXPECT_TRUE(preferences.Entries().empty());
	EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no preferences file"));
	// Opening a store does not create its file; the first Save does.
	EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

TEST_F(PreferencesFileTest, InvalidFileIsKeptAsideNotOverwritten)
{
	// One bad entry makes the whole file read as empty. 4294967296 is 2^32 and does not fit an
	// int, 1e39 is above the largest float (about 3.4e38), and the key "a" may not stand in both
	// ints and floats. A file of zero length is invalid too, unlike a missing one.
	const std::string invalidFiles[] = {
		"not json at all",
		"",
		"[1, 2]",
		R"({"ints": {"a": "text"}})",
		R"({"ints": {"a": 4294967296}})",
		R"({"ints": {"a": 1.5}})",
		R"({"ints": {"a": 1}, "floats": {"a": 1.0}})",
		R"({"floats": {"a": 1e39}})",
		R"({"floats": {"a": "Infinite"}})",
		R"({"strings": {"a": 5}})",
		R"({"strings": []})",
		R"({"bools": {}})",
		R"({"ints": {"a": 1})",
	};
	for (const std::string& content : invalidFiles)
	{
		SCOPED_TRACE(content);
		// Frees the name the kept copy gets. With the copy of the previous pass still there, this
		// one would go to prefs.json.corrupt.1 and the check below would read the older content.
		std::filesystem::remove(scratch.Path() / "prefs.json.corrupt");
		ScratchDirectory::WriteFile(PrefsFile(), content);
		// Drops the messages of earlier passes, so the warning must come from this content.
		capture.Clear();

		Preferences preferences(PrefsFile());
		EXPECT_TRUE(preferences.Entries().empty());
		EXPECT_TRUE(capture.Contains(LogLevel::Warning, "invalid"));
		// Reading alone changes nothing on disk.
		EXPECT_EQ(ScratchDirectory::ReadFile(PrefsFile()), content);

		preferences.SetInt("Fresh", 7);
		ASSERT_TRUE(preferences.Save());
		EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "prefs.json.corrupt"), content);
		EXPECT_EQ(Preferences(PrefsFile()).GetInt("Fresh", 0), 7);
	}
}

TEST_F(PreferencesFileTest, SecondInvalidFileDoesNotReplaceTheFirstKeptCopy)
{
	ScratchDirectory::WriteFile(PrefsFile(), "first broken");
	{
		Preferences preferences(PrefsFile());
		// Nothing was set, yet this save still keeps the broken file aside and writes a new
		// prefs.json.
		ASSERT_TRUE(preferences.Save());
	}
	// Replaces the file the first run saved, so the second run starts from invalid content while
	// the first kept name is already taken.
	ScratchDirectory::WriteFile(PrefsFile(), "second broken");
	{
		Preferences preferences(PrefsFile());
		ASSERT_TRUE(preferences.Save());
		// Only the first save of a run puts the file aside.
		ASSERT_TRUE(preferences.Save());
	}
	EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "prefs.json.corrupt"), "first broken");
	EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "prefs.json.corrupt.1"), "second broken");
	// The exact listing also shows that the second save of the last run made no
	// prefs.json.corrupt.2.
	EXPECT_EQ(scratch.Entries(), (std::set<std::string>{"prefs.json", "prefs.json.corrupt", "prefs.json.corrupt.1"}));
}

TEST_F(PreferencesFileTest, SaveLeavesOnlyTheTargetFile)
{
	Preferences preferences(PrefsFile());
	preferences.SetString("A", "1");
	ASSERT_TRUE(preferences.Save());
	preferences.SetString("A", "2");
	ASSERT_TRUE(preferences.Save());
	// Neither a working file nor a kept copy of the earlier, valid file may remain beside the
	// target.
	EXPECT_EQ(scratch.Entries(), std::set<std::string>{"prefs.json"});
	EXPECT_EQ(Preferences(PrefsFile()).GetString("A", ""), "2");
}

TEST_F(PreferencesFileTest, FailedWriteReportsAndKeepsValues)
{
	// The file's folder is a plain file, so neither the folder nor the file can be created.
	ScratchDirectory::WriteFile(scratch.Path() / "blocker", "plain file");
	Preferences preferences(scratch.Path() / "blocker" / Preferences::FileName);
	preferences.SetInt("Value", 5);
	// Discards what opening the store logged, so the count below covers Save alone.
	capture.Clear();
	EXPECT_FALSE(preferences.Save());
	EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
	EXPECT_EQ(preferences.GetInt("Value", 0), 5);
	EXPECT_EQ(preferences.SaveCount(), 0u);
	EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "blocker"), "plain file");
}

TEST_F(PreferencesFileTest, InvalidFileThatCannotBePutAsideIsNeverOverwritten)
{
	ScratchDirectory::WriteFile(PrefsFile(), "broken but precious");
	// Every name the invalid file could be kept under is taken.
	ScratchDirectory::WriteFile(scratch.Path() / "prefs.json.corrupt", "older");
	// Together with the plain .corrupt name, suffixes 1 to 99 take 100 names. If the store tried
	// more names than that, it would find a free one and this test would fail, so the loop has to
	// follow its limit.
	for (int copy = 1; copy < 100; ++copy)
	{
		ScratchDirectory::WriteFile(scratch.Path() / ("prefs.json.corrupt." + std::to_string(copy)), "older");
	}
	Preferences preferences(PrefsFile());
	preferences.SetInt("Value", 5);
	capture.Clear();
	EXPECT_FALSE(preferences.Save());
	EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
	EXPECT_EQ(ScratchDirectory::ReadFile(PrefsFile()), "broken but precious");
	EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "prefs.json.corrupt"), "older");
	EXPECT_EQ(preferences.GetInt("Value", 0), 5);
}

TEST(Preferences, ReadOfAnotherTypeGivesTheDefault)
{
	Preferences preferences;
	preferences.SetInt("Int", 3);
	preferences.SetFloat("Float", 0.25f);
	preferences.SetString("String", "4");

	// Each row gives the result of all three getters for one key. Numbers are not converted: the
	// int 3 read as a float gives the default -1.0f, and the string "4" read as an int gives -1.
	const struct
	{
		const char* key;
		int intValue;
		float floatValue;
		const char* stringValue;
	} table[] = {
		{"Int", 3, -1.0f, "none"},
		{"Float", -1, 0.25f, "none"},
		{"String", -1, -1.0f, "4"},
		{"Absent", -1, -1.0f, "none"},
	};
	for (const auto& row : table)
	{
		EXPECT_EQ(preferences.GetInt(row.key, -1), row.intValue) << row.key;
		EXPECT_EQ(preferences.GetFloat(row.key, -1.0f), row.floatValue) << row.key;
		EXPECT_EQ(preferences.GetString(row.key, "none"), row.stringValue) << row.key;
	}

	// Setting a key with another type replaces the old value, so the int 3 is gone rather than
	// kept beside the text.
	preferences.SetString("Int", "now text");
	EXPECT_EQ(preferences.GetInt("Int", -1), -1);
	EXPECT_EQ(preferences.GetString("Int", ""), "now text");
	preferences.DeleteKey("Absent");
	preferences.DeleteKey("Float");
	EXPECT_FALSE(preferences.HasKey("Float"));
	// Int and String remain; deleting the absent key changed nothing.
	EXPECT_EQ(preferences.Entries().size(), 2u);
}

TEST(Preferences, InMemoryStoreCountsSavesAndCurrentCanBeReplaced)
{
	auto preloaded = std::make_unique<Preferences>();
	preloaded->SetFloat("Music", 0.2f);
	// Ownership moves to SetCurrent below, so this pointer is for looking only and must not be
	// used once another store is installed.
	Preferences* installed = preloaded.get();
	Preferences::SetCurrent(std::move(preloaded));
	EXPECT_EQ(&Preferences::Current(), installed);
	EXPECT_EQ(Preferences::Current().GetFloat("Music", 1.0f), 0.2f);
	// A store without a file still reports success and counts the save, which lets a test see that
	// Save was called.
	EXPECT_TRUE(Preferences::Current().Save());
	EXPECT_EQ(installed->SaveCount(), 1u);
	EXPECT_FALSE(installed->File().has_value());

	// Null leaves an empty store without a file as the current one, so the preloaded value does
	// not reach later tests.
	Preferences::SetCurrent(nullptr);
	EXPECT_TRUE(Preferences::Current().Entries().empty());
	EXPECT_FALSE(Preferences::Current().File().has_value());
}

} // namespace
} // namespace platform::core
