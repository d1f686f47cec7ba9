/*
 * Checks how configuration assets are loaded from JSON, shared, copied and refused. Files come
 * from the fixture root or are written into a TemporaryRoot, and ConfigAssets::Load turns a
 * resource path into a shared constant object. Sharing is proved by comparing pointers, failures
 * by a null result together with a fragment of the logged error. Whether an unknown field is an
 * error or a warning depends on a static switch of DocumentValidator, so the order of the steps
 * matters in the last test.
 */
#include "DocumentTestTypes.h"
#include "ResourceTestSupport.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/LogCapture.h"
#include "platform/core/TextAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::core
{
namespace
{

using resource_testing::DoorConfig;
using resource_testing::FixtureRoot;
using resource_testing::OtherConfig;
using resource_testing::TemporaryRoot;

// Registers the test types before each test, so that type names such as "DoorConfig" in the files
// can be resolved.
class ConfigAssetTest : public resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		resource_testing::RegisterDocumentTestTypes();
	}
};

TEST_F(ConfigAssetTest, OneSharedInstancePerPathAndIndependentCopies)
{
	Resources::SetRoot(FixtureRoot());
	std::shared_ptr<const DoorConfig> shared = ConfigAssets::Load<DoorConfig>("Configs/DoorConfig");
	ASSERT_NE(shared, nullptr);
	// Compares pointers, not contents: a second load of the path must return the same object.
	EXPECT_EQ(ConfigAssets::Load<DoorConfig>("Configs/DoorConfig"), shared);
	EXPECT_EQ(shared->Name(), "DoorConfig");
	EXPECT_EQ(shared->count, 5);
	EXPECT_EQ(shared->title, "Shared");
	EXPECT_EQ(shared->stats.strength, 2);
	ASSERT_EQ(shared->entries.size(), 2u);
	EXPECT_EQ(shared->entries[1].levels, (std::vector<int>{4}));
	ASSERT_NE(shared->notes, nullptr);
	EXPECT_EQ(shared->notes->Text(), "Notes for the door.\n");
	EXPECT_EQ(shared->fallback, nullptr);

	// The loaded object is constant because its users share it. Copy gives a separate object that
	// may be changed, marked by "(Clone)" in its name.
	std::shared_ptr<DoorConfig> copy = ConfigAssets::Copy(*shared);
	EXPECT_NE(copy.get(), shared.get());
	EXPECT_EQ(copy->Name(), "DoorConfig(Clone)");
	EXPECT_EQ(copy->entries.size(), 2u);
	copy->count = 99;
	// Clearing the copied list must leave the two shared entries in place, so the copy owns its
	// list.
	copy->entries.clear();
	EXPECT_EQ(shared->count, 5);
	EXPECT_EQ(shared->entries.size(), 2u);

	std::shared_ptr<DoorConfig> empty = ConfigAssets::CreateEmpty<DoorConfig>("Fresh");
	EXPECT_EQ(empty->Name(), "Fresh");
	// These are the defaults of the type, not the 5 and "Shared" that the file sets.
	EXPECT_EQ(empty->count, 3);
	EXPECT_EQ(empty->title, "default");
	// The name is only a label: asking twice for "Fresh" gives two objects.
	EXPECT_NE(ConfigAssets::CreateEmpty<DoorConfig>("Fresh"), empty);
}

TEST_F(ConfigAssetTest, AssetReferencesShareTheLoadedInstance)
{
	TemporaryRoot root;
	// The two files also cover both spellings of a type name, the short "DoorConfig" and the
	// qualified "Tests.DoorConfig".
	root.Write("Configs/Main.json", R"({"type": "DoorConfig", "fallback": {"asset": "Configs/Base"}})");
	root.Write("Configs/Base.json", R"({"type": "Tests.DoorConfig", "count": 1})");
	std::shared_ptr<const DoorConfig> main = ConfigAssets::Load<DoorConfig>("Configs/Main");
	ASSERT_NE(main, nullptr);
	ASSERT_NE(main->fallback, nullptr);
	// Base was first loaded through the reference in Main, and a direct load must then find that
	// same instance.
	EXPECT_EQ(main->fallback, ConfigAssets::Load<DoorConfig>("Configs/Base"));
	EXPECT_EQ(main->fallback->count, 1);
}

TEST_F(ConfigAssetTest, BrokenOrMissingAssetsGiveNoneAndLog)
{
	struct Case
	{
		std::string name;
		std::string text;
		std::string fragment;
	};
	// Each name is also the file name. "OtherType" is a valid asset that is merely requested as
	// the wrong type. "BadRecord" shows how a nested error is reported from the outside in: the
	// field, the item index, then the field inside the item.
	const Case cases[] = {
		{"Malformed", R"({"type": "DoorConfig", )", "malformed JSON at byte"},
		{"NoType", R"({"count": 1})", "a configuration asset is an object with a \"type\" name"},
		{"UnknownType", R"({"type": "Nope"})", "unknown configuration asset type 'Nope'"},
		{"OtherType", R"({"type": "OtherConfig", "scale": 2})", "'Configs/OtherType' is OtherConfig, not"},
		{"UnknownField", R"({"type": "DoorConfig", "cuont": 1})", "field 'cuont': unknown field of DoorConfig"},
		{"BadValue", R"({"type": "DoorConfig", "count": "many"})", "field 'count': expected a whole number"},
		{"BadRecord", R"({"type": "DoorConfig", "entries": [{"strength": true}]})",
	     "field 'entries': item 0: field 'strength': expected a whole number"},
	};
	TemporaryRoot root;
	for (const Case& entry : cases)
	{
		root.Write("Configs/" + entry.name + ".json", entry.text);
		LogCapture log;
		EXPECT_EQ(ConfigAssets::Load<DoorConfig>("Configs/" + entry.name), nullptr) << entry.name;
		EXPECT_TRUE(log.Contains(LogLevel::Error, entry.fragment)) << entry.name;
	}
	LogCapture log;
	// A reference to the asset being loaded would otherwise recurse without end. Only the field
	// stays empty; the asset itself still loads.
	root.Write("Configs/Itself.json", R"({"type": "DoorConfig", "fallback": {"asset": "Configs/Itself"}})");
	std::shared_ptr<const DoorConfig> itself = ConfigAssets::Load<DoorConfig>("Configs/Itself");
	ASSERT_NE(itself, nullptr) << "a reference that fails leaves its field empty, as a missing one does";
	EXPECT_EQ(itself->fallback, nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "Configs/Itself.json: the asset refers to itself"));
	EXPECT_EQ(ConfigAssets::Load<DoorConfig>("Configs/Absent"), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "Configs/Absent.json: no such configuration asset"));
	// A path that climbs with ".." is reported as refused, not as a missing asset.
	EXPECT_EQ(ConfigAssets::Load<DoorConfig>("../Configs/Absent"), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "refused path '../Configs/Absent'"));

	// Everything above relies on strict fields, where an unknown field rejects the asset; from
	// here on it only warns.
	DocumentValidator::SetStrictFields(false);
	log.Clear();
	// The same path failed in the loop above, so an earlier failure must not block a later load.
	std::shared_ptr<const DoorConfig> lenient = ConfigAssets::Load<DoorConfig>("Configs/UnknownField");
	ASSERT_NE(lenient, nullptr) << "the game warns about unknown fields and loads the rest";
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "field 'cuont'"));
	// With the matching type requested, the file that was refused above loads.
	EXPECT_NE(ConfigAssets::Load<OtherConfig>("Configs/OtherType"), nullptr);
}

} // namespace
} // namespace platform::core
