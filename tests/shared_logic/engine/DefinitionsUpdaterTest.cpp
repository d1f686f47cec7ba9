/*
 * Checks how a saved set of definition pages reaches a live catalogue. Save writes a set into a
 * folder of the test's own, and constructing a DefinitionsUpdater on that folder reads it back and
 * applies it if its version is above the built-in one. Each test then looks at the catalogue, the
 * reported version, the log and the file. A set that cannot be applied must leave the catalogue as
 * it was.
 */
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"

#include "platform/core/LogCapture.h"
#include "platform/runtime/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using TavrikLib::SharedLogic::DefinitionsUpdater;

// Names and texts are matched by index, so a set with fewer texts than names is malformed; one
// test below builds such a set on purpose.
S::DefsData Set(int32_t version, std::vector<std::string> names, std::vector<std::string> texts)
{
	S::DefsData data;
	data.PageName = std::move(names);
	data.Json = std::move(texts);
	data.Version = version;
	return data;
}

class DefinitionsUpdaterTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The folder is named after the running test, so tests run side by side do not share
		// files. Removing it first clears what an aborted run left behind.
		folder = std::filesystem::temp_directory_path() /
		         ("zarnok-defs-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::remove_all(folder);
		std::filesystem::create_directories(folder);
		defs.ItemDefs.push_back({});
		defs.ItemDefs.back().Id = "Shipped";
		defs.OnAfterDeserialize();
	}
	void TearDown() override { std::filesystem::remove_all(folder); }

	void Save(const S::DefsData& data)
	{
		// With no catalogue the writer cannot touch defs, and its version 1000 is above those of
		// the sets saved in these tests.
		DefinitionsUpdater writer(nullptr, 1000, folder);
		ASSERT_TRUE(writer.SaveDefinitions(data));
	}

	std::filesystem::path folder;
	Zarnok::Definitions defs;
};

TEST_F(DefinitionsUpdaterTest, AppliesANewerSavedSetAtStart)
{
	Save(Set(5, {"Items", "Items"}, {R"([{"Id": "Old"}])", R"([{"Id": "Pushed"}, {"Id": "Second"}])"}));
	const DefinitionsUpdater updater(&defs, 4, folder);
	EXPECT_EQ(updater.DefinitionsVersion(), 5);
	ASSERT_EQ(defs.ItemDefs.size(), 2u) << "the later page of the same name wins";
	EXPECT_EQ(defs.ItemDefDict.At("Pushed"), &defs.ItemDefs[0]);
	// The comparison is strict: after applying 5, another 5 is not newer but 6 is. An absent set
	// is not newer either.
	EXPECT_FALSE(updater.IsDefsNewer(Set(5, {}, {})));
	EXPECT_TRUE(updater.IsDefsNewer(Set(6, {}, {})));
	EXPECT_FALSE(updater.IsDefsNewer(std::nullopt));
}

TEST_F(DefinitionsUpdaterTest, RowsHeldBeforeAnUpdateStayValidAndTheCatalogueObjectStaysTheSame)
{
	const Zarnok::ItemDef* held = defs.ItemDefDict.At("Shipped");
	const std::vector<Zarnok::ItemDef>* list = &defs.ItemDefs;
	Save(Set(5, {"Items"}, {R"([{"Id": "Pushed"}])"}));
	const DefinitionsUpdater updater(&defs, 1, folder);
	EXPECT_EQ(updater.DefinitionsVersion(), 5);
	// The pointer was taken before the update, so the replaced rows must be kept alive somewhere,
	// not freed with the old table.
	EXPECT_EQ(held->Id, "Shipped") << "a module's row from before the update is still readable";
	EXPECT_EQ(&defs.ItemDefs, list);
	ASSERT_EQ(list->size(), 1u);
	EXPECT_EQ((*list)[0].Id, "Pushed") << "a holder of the list field sees the new rows";
	EXPECT_FALSE(defs.ItemDefDict.Contains("Shipped"));
}

TEST_F(DefinitionsUpdaterTest, ASetNotNewerThanTheBuiltInOneIsIgnored)
{
	Save(Set(3, {"Items"}, {R"([{"Id": "Pushed"}])"}));
	const DefinitionsUpdater updater(&defs, 3, folder);
	EXPECT_EQ(updater.DefinitionsVersion(), 3);
	EXPECT_TRUE(defs.ItemDefDict.Contains("Shipped"));
	EXPECT_TRUE(platform::runtime::FileExists(updater.DefinitionsPath()));
}

TEST_F(DefinitionsUpdaterTest, AFailingSetLeavesCatalogueAndVersionAndStaysOnDisk)
{
	// Three ways to fail: a price that is not a number, two page names with one text, and a
	// repeated id. In the first set the Items page is good by itself, yet must not be applied
	// without the other.
	for (const S::DefsData& bad :
	     {Set(9, {"Items", "Craft"}, {R"([{"Id": "New"}])", R"([{"Id": "New", "Price": "x"}])"}),
	      Set(9, {"Items", "Maps"}, {R"([{"Id": "New"}])"}), Set(9, {"Items"}, {R"([{"Id": "A"}, {"Id": "A"}])"})})
	{
		Save(bad);
		platform::core::LogCapture log;
		DefinitionsUpdater updater(&defs, 2, folder);
		EXPECT_EQ(updater.DefinitionsVersion(), 2);
		ASSERT_EQ(defs.ItemDefs.size(), 1u);
		EXPECT_EQ(defs.ItemDefDict.At("Shipped"), &defs.ItemDefs[0]);
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Invalid definitions data: "));
		EXPECT_EQ(DefinitionsUpdater::ReadDefsData(updater.DefinitionsPath())->Version, bad.Version)
			<< "the pushed set is kept";
		// The failed version 9 is remembered apart from the reported version, which stays 2;
		// otherwise 9 would look newer and be tried again.
		EXPECT_FALSE(updater.IsDefsNewer(bad)) << "a failed version is not tried again in this run";
		EXPECT_TRUE(updater.IsDefsNewer(Set(10, {}, {})));
	}
}

TEST_F(DefinitionsUpdaterTest, ACorruptFileIsReportedAndIgnored)
{
	const std::filesystem::path file = folder / DefinitionsUpdater::FileName;
	// The first input ends before the one array item it announces, the second is the integer -1
	// and not an array, and the third is a whole record with a stray byte after it.
	for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0x94, 0xc0, 0x91}, std::vector<uint8_t>{0xff},
	                                          std::vector<uint8_t>{0x94, 0xc0, 0x90, 0x90, 0x07, 0x00}})
	{
		ASSERT_TRUE(platform::runtime::WriteAllBytes(file, bytes));
		EXPECT_FALSE(DefinitionsUpdater::ReadDefsData(file).has_value());
		platform::core::LogCapture log;
		const DefinitionsUpdater updater(&defs, 1, folder);
		EXPECT_EQ(updater.DefinitionsVersion(), 1);
		EXPECT_TRUE(defs.ItemDefDict.Contains("Shipped"));
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "corrupt"));
		// Unreadable bytes are deleted from disk, unlike a readable set that fails to apply, which
		// stays.
		EXPECT_FALSE(platform::runtime::FileExists(file));
	}
}

TEST_F(DefinitionsUpdaterTest, WritesTheSetAsAFourElementArray)
{
	Save(Set(7, {"A"}, {"[]"}));
	const auto bytes = platform::runtime::ReadAllBytes(folder / DefinitionsUpdater::FileName);
	// 94 opens four elements: nil, a one-item array with "A" (a1 41), a one-item array with "[]"
	// (a2 5b 5d), and version 7.
	EXPECT_EQ(*bytes, (std::vector<uint8_t>{0x94, 0xc0, 0x91, 0xa1, 0x41, 0x91, 0xa2, 0x5b, 0x5d, 0x07}));
	const auto read = DefinitionsUpdater::ReadDefsData(folder / DefinitionsUpdater::FileName);
	ASSERT_TRUE(read.has_value());
	EXPECT_EQ(read->Version, 7);
	EXPECT_FALSE(DefinitionsUpdater::ReadDefsData(folder / "none.bin").has_value());
}

TEST_F(DefinitionsUpdaterTest, WithoutACatalogueNothingIsApplied)
{
	Save(Set(5, {"Items"}, {R"([{"Id": "Pushed"}])"}));
	platform::core::LogCapture log;
	const DefinitionsUpdater updater(nullptr, 1, folder);
	// The saved version 5 is not adopted, because nothing was applied.
	EXPECT_EQ(updater.DefinitionsVersion(), 1);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "Cannot resolve instance of IGameDefinitions"));
}

} // namespace
