/*
 * Checks an asset that wraps an ordered collection of design records loaded from JSON. Test types
 * are registered once, small documents are written to a temporary root, and each test loads them
 * through the asset loader. Lookups work by identity, meaning the position of an entry inside this
 * asset, and not by equal values. A predicate search that finds nothing logs a warning and falls
 * back to the default entry, which may be null.
 */
#include "libs/utils/ContainerAsset.h"

#include "platform/core/ConfigAssets.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/LogCapture.h"
#include "platform/runtime/RuntimeErrors.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::core::LogLevel;

struct MapDesign
{
	std::string Id;
	int Difficulty = 0;
};

/// No default entry.
class PlainDesigns : public OlvernLib::Tools::ContainerAsset<MapDesign>
{
};

/// The first entry whose Id is "DEFAULT" is the default.
class MapDesigns : public OlvernLib::Tools::ContainerScriptableObject<MapDesign>
{
public:
	// Returns a pointer into this asset's own collection, so it must not be used after the asset
	// is gone. Without a matching entry the result is null.
	const MapDesign* GetDefault() const override
	{
		for (const MapDesign& design : *this)
		{
			if (design.Id == "DEFAULT")
			{
				return &design;
			}
		}
		return nullptr;
	}
};

class ContainerAssetTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		static const bool registered = []
		{
			using platform::core::DocumentTypes;
			// Binds the JSON field names to the members. A field missing from the document keeps
			// its initial value, so the "DEFAULT" entry has difficulty 0.
			DocumentTypes::RegisterRecord<MapDesign>("MapDesign", "Tests.Designs.MapDesign")
				.Field("Id", &MapDesign::Id)
				.Field("Difficulty", &MapDesign::Difficulty);
			auto plain = DocumentTypes::RegisterConfigAsset<PlainDesigns>("PlainDesigns", "Tests.Designs.PlainDesigns");
			PlainDesigns::DeclareCollection(plain);
			auto maps = DocumentTypes::RegisterConfigAsset<MapDesigns>("MapDesigns", "Tests.Designs.MapDesigns");
			MapDesigns::DeclareCollection(maps);
			return true;
		}();
		ASSERT_TRUE(registered);
		// The default entry is deliberately not at index 0, so returning the first entry by
		// mistake would show. Two entries share the id "Forest", which lets the tests tell first
		// match from last.
		root.Write("Configs/Maps.json", R"({"type": "MapDesigns", "collection": [
			{"Id": "Forest", "Difficulty": 1}, {"Id": "DEFAULT"}, {"Id": "Swamp", "Difficulty": 3},
			{"Id": "Forest", "Difficulty": 9}]})");
		root.Write("Configs/Empty.json", R"({"type": "PlainDesigns"})");
	}

	platform::core::resource_testing::TemporaryRoot root;
	platform::core::LogCapture log;
};

TEST_F(ContainerAssetTest, EntriesKeepTheDocumentOrderAndIndexingIsChecked)
{
	const auto maps = platform::core::ConfigAssets::Load<MapDesigns>("Configs/Maps");
	ASSERT_NE(maps, nullptr);
	ASSERT_EQ(maps->Count(), 4);
	std::vector<std::string> ids;
	for (const MapDesign& design : *maps)
	{
		ids.push_back(design.Id);
	}
	EXPECT_EQ(ids, (std::vector<std::string>{"Forest", "DEFAULT", "Swamp", "Forest"}));
	EXPECT_EQ((*maps)[2].Difficulty, 3);
	// Valid indices run from 0 to Count() - 1, so 4 is one past the end. The index is signed, and
	// a negative one is refused rather than wrapped round.
	EXPECT_THROW((*maps)[4], platform::runtime::IndexOutOfRangeError);
	EXPECT_THROW((*maps)[-1], platform::runtime::IndexOutOfRangeError);
}

TEST_F(ContainerAssetTest, SearchByIdentityIgnoresEqualLookingEntries)
{
	const auto maps = platform::core::ConfigAssets::Load<MapDesigns>("Configs/Maps");
	ASSERT_NE(maps, nullptr);
	const MapDesign& swamp = (*maps)[2];
	EXPECT_EQ(maps->IndexOf(swamp), 2);
	EXPECT_TRUE(maps->Contains(swamp));
	// The copy has the same values but its own address, so the asset does not recognise it.
	const MapDesign copy = swamp;
	EXPECT_EQ(maps->IndexOf(copy), -1);
	EXPECT_FALSE(maps->Contains(copy));
	// The same values at another index are another entry.
	EXPECT_EQ(maps->IndexOf((*maps)[3]), 3);
}

TEST_F(ContainerAssetTest, AFailedSearchWarnsAndFallsBackToTheDefault)
{
	const auto maps = platform::core::ConfigAssets::Load<MapDesigns>("Configs/Maps");
	ASSERT_NE(maps, nullptr);
	// Entries 0 and 3 both match, and the first in document order wins. A successful search must
	// not log a warning.
	const MapDesign* forest = maps->GetMatchingOrDefault([](const MapDesign& design) { return design.Id == "Forest"; });
	EXPECT_EQ(forest, &(*maps)[0]);
	EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

	// Nothing matches, so the result is the entry at index 1 that GetDefault picks. The warning
	// names the record type and the asset, and its wording is compared literally.
	const MapDesign* fallback = maps->GetMatchingOrDefault([](const MapDesign& design) { return design.Id == "Moon"; });
	EXPECT_EQ(fallback, &(*maps)[1]);
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "No 'MapDesign' is 'Maps' matching predicate. Returning default."));

	const auto empty = platform::core::ConfigAssets::Load<PlainDesigns>("Configs/Empty");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->Count(), 0);
	// The predicate accepts anything, but there is no entry to offer it. This type has no default
	// either, so the result is null, with the warning still logged.
	EXPECT_EQ(empty->GetMatchingOrDefault([](const MapDesign&) { return true; }), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "No 'MapDesign' is 'Empty' matching predicate. Returning default."));
}

TEST_F(ContainerAssetTest, ACopyHasItsOwnEntries)
{
	const auto maps = platform::core::ConfigAssets::Load<MapDesigns>("Configs/Maps");
	ASSERT_NE(maps, nullptr);
	const std::shared_ptr<MapDesigns> copy = platform::core::ConfigAssets::Copy(*maps);
	ASSERT_EQ(copy->Count(), 4);
	// The copied asset holds separate entries, so an entry of the original is unknown to it. Its
	// default likewise points into its own collection and not back into the source.
	EXPECT_EQ(copy->IndexOf((*maps)[2]), -1);
	EXPECT_EQ(copy->GetDefault(), &(*copy)[1]);
}

} // namespace
