#include "match/ai/behaviour/AiComponentTypes.h"
#include "match/ai/behaviour/AiTaskTypes.h"
#include "match/ai/behaviour/BotsAIsConfigsContainer.h"
#include "match/ai/behaviour/MobsAIsConfigsContainer.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "platform/bt/TreeTemplate.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Zarnok
{
namespace
{

TEST(ShippedTrees, EveryTreeInTheDataUsesOnlyRegisteredTasksWithTheirParameters)
{
	RegisterAiTaskTypes();
	const std::filesystem::path root(ZARNOK_TEST_DATA_DIR);
	platform::core::Resources::SetRoot(root);
	int trees = 0;
	for (const auto& entry : std::filesystem::directory_iterator(root / "BehaviorTrees"))
	{
		if (entry.path().extension() != ".json")
		{
			continue;
		}
		const std::string name = "BehaviorTrees/" + entry.path().stem().string();
		SCOPED_TRACE(name);
		const auto tree = platform::bt::TreeTemplate::Load(name);
		ASSERT_TRUE(tree.has_value());
		EXPECT_NE(tree->Instantiate(), nullptr);
		++trees;
	}
	EXPECT_GE(trees, 3);
}

TEST(ShippedTrees, ATaskNameNobodyRegisteredIsRefused)
{
	RegisterAiTaskTypes();
	platform::core::LogCapture capture;
	EXPECT_FALSE(platform::bt::TreeTemplate::Parse(R"({"root": {"type": "Sequence", "children": [
		{"type": "HasTarget"}, {"type": "ChaseEverything"}]}})",
	                                               "test")
	                 .has_value());
	EXPECT_FALSE(platform::bt::TreeTemplate::Parse(R"({"root": {"type": "MoveTo", "speed": 2}})", "test").has_value());
	EXPECT_GE(capture.Count(platform::core::LogLevel::Error), 2u);
}

TEST(ShippedTrees, EveryBotPresetAndMobKindNamesATreeThatLoadsAndTheBotsHearByAShippedTable)
{
	RegisterAiTaskTypes();
	RegisterAiComponentTypes();
	const std::filesystem::path root(ZARNOK_TEST_DATA_DIR);
	platform::core::Resources::SetRoot(root);
	const auto bots = platform::core::ConfigAssets::Load<BotsAIsConfigsContainer>(BotsAIsConfigsContainer::Path);
	ASSERT_NE(bots, nullptr);
	std::vector<std::string> trees{bots->defaultBehaviour};
	ASSERT_GE(bots->Count(), 2) << "presets beside the default";
	for (int preset = 0; preset < bots->Count(); ++preset)
	{
		EXPECT_EQ((*bots)[preset].id, preset) << "a preset id is the entry's position";
		EXPECT_FALSE((*bots)[preset].mapsIds.empty());
		EXPECT_NE(bots->TreeOf(preset), bots->defaultBehaviour);
		trees.push_back(bots->TreeOf(preset));
	}
	{
		platform::core::LogCapture capture;
		EXPECT_EQ(bots->TreeOf(-1), bots->defaultBehaviour);
		EXPECT_EQ(capture.Count(platform::core::LogLevel::Warning), 0u) << "-1 asks for the default";
		EXPECT_EQ(bots->TreeOf(bots->Count()), bots->defaultBehaviour);
		EXPECT_EQ(capture.Count(platform::core::LogLevel::Warning), 1u) << "a preset nobody has";
	}
	const auto mobs = platform::core::ConfigAssets::Load<MobsAIsConfigsContainer>(MobsAIsConfigsContainer::Path);
	ASSERT_NE(mobs, nullptr);
	trees.push_back(mobs->defaultConfig.behaviourPref);
	for (const MobAIConfig& kind : *mobs)
	{
		trees.push_back(kind.behaviourPref);
	}
	for (const std::string& tree : trees)
	{
		SCOPED_TRACE(tree);
		EXPECT_TRUE(platform::bt::TreeTemplate::Load(tree).has_value());
	}
	const Definitions defs = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(root / "Definitions");
	EXPECT_FALSE(UnitHearing::NoisePrioritiesOf(defs, bots->noisePrioritiesId).empty());
}

TEST(ShippedTrees, ABotPresetIsDrawnByWeightAmongThePresetsOfItsMap)
{
	RegisterAiComponentTypes();
	platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
	const auto bots = platform::core::ConfigAssets::Load<BotsAIsConfigsContainer>(BotsAIsConfigsContainer::Path);
	ASSERT_NE(bots, nullptr);
	ASSERT_EQ(bots->Count(), 2);
	platform::core::Random random(5);
	EXPECT_EQ(bots->DrawPreset("Map_Tutorial", random), -1) << "no bot plays the tutorial";
	int explorers = 0;
	for (int draw = 0; draw < 400; ++draw)
	{
		EXPECT_EQ(bots->DrawPreset("Map_Factory", random), 1) << "the one preset of the map";
		const int preset = bots->DrawPreset("Map_Outskirts", random);
		ASSERT_TRUE(preset == 0 || preset == 1);
		explorers += preset == 0 ? 1 : 0;
	}
	EXPECT_GT(explorers, 260) << "weights 3 to 1";
	EXPECT_LT(explorers, 340);
}

} // namespace
} // namespace Zarnok
