/*
 * Checks the number formatter and the design tables that give texts, maps and weapon modules their
 * look. The table tests register the container types, point the resource root at a directory, load
 * a container from JSON and query it. Some run against the game's own data directory, and one runs
 * against a small file written for the missing default and the repeated id. Log captures opened
 * just before a lookup count the warnings a miss produces.
 */
#include "ui/meta/GUIUtils.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/ModulesTypesDesignContainer.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include "platform/core/ConfigAssets.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Zarnok::UI
{
namespace
{

using platform::core::LogLevel;
using platform::math::Color;

TEST(GUIUtils, FormatKilosMillionsSwitchesUnitsAtTheLimitsAndRoundsHalvesToEven)
{
	struct Case
	{
		int32_t value;
		int32_t digits;
		const char* text;
	};
	// Values up to 1100 stay plain, so 1101 is the first to become 1.1k, and 1100000 is still
	// 1100.0k while 1100001 turns into 1.10m. Halves go to the even digit: 2500 is 2.5 and gives
	// 2k, 3500 is 3.5 and gives 4k, 1250 gives 1.2k and 1350 gives 1.4k. A negative value is below
	// the first limit and stays plain however large, and a negative digit count acts as zero, so
	// 1500 with -2 gives 2k.
	for (const Case& entry : {Case{1100, 1, "1100"}, Case{-5000000, 2, "-5000000"}, Case{0, 0, "0"},
	                          Case{1101, 1, "1.1k"}, Case{2500, 0, "2k"}, Case{3500, 0, "4k"}, Case{1250, 1, "1.2k"},
	                          Case{1350, 1, "1.4k"}, Case{1100000, 1, "1100.0k"}, Case{1100001, 2, "1.10m"},
	                          Case{2147483647, 3, "2147.484m"}, Case{123456789, 0, "123m"}, Case{1500, -2, "2k"}})
	{
		EXPECT_EQ(GUIUtils::FormatKilosMillions(entry.value, entry.digits), entry.text)
			<< entry.value << " with " << entry.digits;
	}
}

class TextColorsTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		// The JSON names its container type as a string, so the type is registered before anything
		// is loaded.
		TextColorsDesignsContainer::RegisterTypes();
		// The same id appears twice in different colours, so the colour returned tells which entry
		// won. No entry is the generic one.
		root.Write("Singleton/NoGeneric.json", R"({"type": "TextColorsDesignsContainer", "collection": [
			{"id": 1, "color": "#FF0000FF"}, {"id": 1, "color": "#00FF00FF"}]})");
	}

	platform::core::resource_testing::TemporaryRoot root;
};

TEST_F(TextColorsTest, TheShippedColoursServeEveryIdAndTheMapRatings)
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	// Without the environment variable the path is relative to the working directory, so the test
	// then has to run from the source root.
	platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	const auto colors = platform::core::ConfigAssets::Load<TextColorsDesignsContainer>(
		"Singleton/TextColorsDesignsContainer");
	ASSERT_NE(colors, nullptr);
	// Walks the ids as one unbroken range from 0 to Gray; an id added after Gray would not be
	// covered.
	for (int id = 0; id <= static_cast<int>(TextColorId::Gray); ++id)
	{
		const TextColorDesign* design = colors->GetByIdOrDefault(static_cast<TextColorId>(id));
		ASSERT_NE(design, nullptr);
		// A non-null result is not enough, because a missing id could be answered with the default
		// entry, whose id differs.
		EXPECT_EQ(static_cast<int>(design->Id()), id);
	}
	const Color error = colors->GetByIdOrDefault(TextColorId::Error)->Color();
	const Color warning = colors->GetByIdOrDefault(TextColorId::Warning)->Color();
	const Color positive = colors->GetByIdOrDefault(TextColorId::Positive)->Color();
	// The two scales run in opposite directions: the highest difficulty takes the error colour,
	// the highest bounty the positive one.
	EXPECT_EQ(colors->GetTextColor(DisplayedMapDifficulty::Extreme), error);
	EXPECT_EQ(colors->GetTextColor(DisplayedMapDifficulty::Challenging), warning);
	EXPECT_EQ(colors->GetTextColor(DisplayedMapDifficulty::Casual), positive);
	EXPECT_EQ(colors->GetTextColor(DisplayedMapBounty::Plentiful), positive);
	EXPECT_EQ(colors->GetTextColor(DisplayedMapBounty::Worthy), warning);
	EXPECT_EQ(colors->GetTextColor(DisplayedMapBounty::Minimal), error);
}

TEST_F(TextColorsTest, WithoutAGenericEntryAMissHasNoDefaultAndTheFirstOfTwiceListedIdsWins)
{
	const auto colors = platform::core::ConfigAssets::Load<TextColorsDesignsContainer>("Singleton/NoGeneric");
	ASSERT_NE(colors, nullptr);
	EXPECT_EQ(colors->GetDefault(), nullptr);
	// Opened after the load, so that only the lookups below are counted. The count adds up over
	// the block: 0 after the id lookup, 1 after the text colour lookup.
	platform::core::LogCapture log;
	EXPECT_EQ(colors->GetByIdOrDefault(TextColorId::Ammo), nullptr);
	EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "no warning from the id lookup";
	// Error is id 1, listed first as #FF0000FF and then as green. The red entry comes back, as 1,
	// 0, 0, 1.
	EXPECT_EQ(colors->GetByIdOrDefault(TextColorId::Error)->Color(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
	EXPECT_EQ(colors->GetTextColor(DisplayedMapBounty::Plentiful), (Color{1.0f, 1.0f, 1.0f, 1.0f}))
		<< "no Positive entry and no default: plain white";
	EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "the base lookup warns of the miss";
}

class MapAndModuleDesignsTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		MapsDesignsContainer::RegisterTypes();
		ModulesTypesDesignContainer::RegisterTypes();
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		// Both tests of this fixture read the game's own data, so an edit to those JSON files can
		// fail them.
		platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	}
};

TEST_F(MapAndModuleDesignsTest, EveryMapHasItsDesignAndAnUnknownMapGetsTheDefaultWithAWarning)
{
	const auto maps = platform::core::ConfigAssets::Load<MapsDesignsContainer>("Singleton/MapsDesignsContainer");
	ASSERT_NE(maps, nullptr);
	for (const char* id : {"Map_Tutorial", "Map_Outskirts", "Map_Factory"})
	{
		// Comparing ids rules out the default design, which an unknown map would get.
		EXPECT_EQ(maps->GetDesign(id).id, id);
	}
	EXPECT_EQ(maps->GetDesign("Map_Factory").difficulty, DisplayedMapDifficulty::Extreme);
	EXPECT_EQ(maps->GetDesign("Map_Factory").bounty, DisplayedMapBounty::Plentiful);
	EXPECT_EQ(maps->GetDesign("Map_Factory").nameLocKey, "Map/Factory_Name");
	platform::core::LogCapture log;
	const MapDesign& unknown = maps->GetDesign("Map_Nowhere");
	// Compares addresses: a miss returns a reference to the container's own default item, not a
	// copy that merely looks the same.
	EXPECT_EQ(&unknown, &maps->defaultItem);
	EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(MapAndModuleDesignsTest, EveryModuleTypeHasItsLookAndNoneIsTheDefault)
{
	const auto modules =
		platform::core::ConfigAssets::Load<ModulesTypesDesignContainer>("Singleton/ModulesTypesDesignContainer");
	ASSERT_NE(modules, nullptr);
	// The types are listed by hand. NONE and ANY are left out because they are tested below as the
	// default and as a miss.
	for (const WeaponModuleType type : {WeaponModuleType::Muzzle, WeaponModuleType::Stability,
	                                    WeaponModuleType::Magazine, WeaponModuleType::Scope})
	{
		ASSERT_NE(modules->GetDesign(type), nullptr);
		EXPECT_EQ(modules->GetDesign(type)->type, type);
	}
	ASSERT_NE(modules->GetDefault(), nullptr);
	EXPECT_EQ(modules->GetDefault()->type, WeaponModuleType::NONE);
	EXPECT_EQ(modules->GetDesign(WeaponModuleType::Scope)->colorName, "blue");
	// Starts counting after the successful lookups, so the single warning belongs to ANY. That
	// lookup still returns a usable design, the default.
	platform::core::LogCapture log;
	EXPECT_EQ(modules->GetDesign(WeaponModuleType::ANY), modules->GetDefault()) << "no ANY entry";
	EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

} // namespace
} // namespace Zarnok::UI
