/*
 * Holds the shipped AI data against the code that reads it: behaviour trees must parse with
 * registered tasks, bot and mob configs must name trees and priority tables that exist, and bot
 * presets must be drawn by weight. Other cases parse text written in the test to pin down what the
 * loaders refuse and which defaults they keep. The task registry and the resource root are shared
 * by the whole process, so each test that reads shipped files sets the root itself and can run
 * alone.
 */
#include "match/ai/behaviour/AiComponentTypes.h"
#include "match/ai/behaviour/AiTaskTypes.h"
#include "match/ai/behaviour/BotsAIsConfigsContainer.h"
#include "match/ai/behaviour/MobsAIsConfigsContainer.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitAiSettings.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "platform/bt/TreeTemplate.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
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
	// Walking the folder covers a newly added tree without a change here.
	for (const auto& entry : std::filesystem::directory_iterator(root / "BehaviorTrees"))
	{
		if (entry.path().extension() != ".json")
		{
			continue;
		}
		// Resources are named relative to the root and without extension, so a file Guard.json
		// would be loaded as BehaviorTrees/Guard.
		const std::string name = "BehaviorTrees/" + entry.path().stem().string();
		SCOPED_TRACE(name);
		const auto tree = platform::bt::TreeTemplate::Load(name);
		ASSERT_TRUE(tree.has_value());
		EXPECT_NE(tree->Instantiate(), nullptr);
		++trees;
	}
	// Keeps the test from passing on an empty folder, where the loop would check nothing.
	EXPECT_GE(trees, 3);
}

TEST(ShippedTrees, ATaskNameNobodyRegisteredIsRefused)
{
	RegisterAiTaskTypes();
	platform::core::LogCapture capture;
	// One unknown task among the children is enough to refuse the whole tree.
	EXPECT_FALSE(platform::bt::TreeTemplate::Parse(R"({"root": {"type": "Sequence", "children": [
		{"type": "HasTarget"}, {"type": "ChaseEverything"}]}})",
	                                               "test")
	                 .has_value());
	// Parameters are checked as well as names: this case is about the speed given to the task.
	EXPECT_FALSE(platform::bt::TreeTemplate::Parse(R"({"root": {"type": "MoveTo", "speed": 2}})", "test").has_value());
	EXPECT_GE(capture.Count(platform::core::LogLevel::Error), 2u);
}

TEST(ShippedTrees, EveryBotPresetAndMobKindNamesATreeThatLoadsWithItsPerceptionFromAShippedTable)
{
	RegisterAiTaskTypes();
	RegisterAiComponentTypes();
	const std::filesystem::path root(ZARNOK_TEST_DATA_DIR);
	platform::core::Resources::SetRoot(root);
	const auto bots = platform::core::ConfigAssets::Load<BotsAIsConfigsContainer>(BotsAIsConfigsContainer::Path);
	ASSERT_NE(bots, nullptr);
	// Gathers every tree named by a bot or mob config so that one loop can check them all. A tree
	// named twice is simply checked twice.
	std::vector<std::string> trees{bots->defaultBehaviour};
	ASSERT_GE(bots->Count(), 2) << "presets beside the default";
	for (int preset = 0; preset < bots->Count(); ++preset)
	{
		// TreeOf is called with a position, so an id that differed from its position would select
		// another preset's tree.
		EXPECT_EQ((*bots)[preset].id, preset) << "a preset id is the entry's position";
		EXPECT_FALSE((*bots)[preset].mapsIds.empty());
		EXPECT_NE(bots->TreeOf(preset), bots->defaultBehaviour);
		trees.push_back(bots->TreeOf(preset));
	}
	{
		platform::core::LogCapture capture;
		// DrawPreset also returns -1 when a map has no preset, so its result can be passed on to
		// TreeOf without a warning.
		EXPECT_EQ(bots->TreeOf(-1), bots->defaultBehaviour);
		EXPECT_EQ(capture.Count(platform::core::LogLevel::Warning), 0u) << "-1 asks for the default";
		// Count() is the first position past the end. It falls back to the same default tree, but
		// with a warning.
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
	const Definitions defs = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(root / "Definitions");
	for (const std::string& tree : trees)
	{
		SCOPED_TRACE(tree);
		EXPECT_TRUE(platform::bt::TreeTemplate::Load(tree).has_value());
		// The settings are loaded under the tree's own name, so a tree and its perception travel
		// together.
		const std::optional<UnitAiSettings> settings = UnitAiSettings::Load(tree);
		ASSERT_TRUE(settings.has_value());
		// The tables cover every AI target type and every noise type bit.
		for (const std::string& id : {settings->targetPrioritiesId, settings->damagerPrioritiesId})
		{
			const auto table = std::ranges::find_if(defs.AITargetPriorityDefs,
			                                        [&id](const AITargetPriorityDef& row) { return row.Id == id; });
			// Fatal, because the next line dereferences the iterator.
			ASSERT_NE(table, defs.AITargetPriorityDefs.end()) << id;
			EXPECT_EQ(table->Priorities.size(), defs.AITargetTypeDefs.size()) << id;
		}
		EXPECT_EQ(UnitHearing::NoisePrioritiesOf(defs, settings->noisePrioritiesId).size(), 10u);
		EXPECT_TRUE(SharesBit(settings->noiseTypes, NoiseType::Shot)) << "every unit hears shots";
		EXPECT_TRUE(static_cast<int>(settings->hostileFactions) &
		            static_cast<int>(ZarnokProtocol::FactionTags::Stalkers));
	}
}

TEST(ShippedTrees, TheTreesUseTheLookMoveAttentionAndNoiseTasks)
{
	RegisterAiTaskTypes();
	const std::filesystem::path root(ZARNOK_TEST_DATA_DIR);
	platform::core::Resources::SetRoot(root);
	std::set<std::string> used;
	// A named std::function type is needed here because the lambda refers to itself to descend
	// into the children.
	const std::function<void(const platform::bt::TaskNodeTemplate&)> collect =
		[&](const platform::bt::TaskNodeTemplate& node)
	{
		used.insert(node.Type);
		std::ranges::for_each(node.Children, collect);
	};
	for (const auto& entry : std::filesystem::directory_iterator(root / "BehaviorTrees"))
	{
		const auto tree = platform::bt::TreeTemplate::Load("BehaviorTrees/" + entry.path().stem().string());
		ASSERT_TRUE(tree.has_value());
		collect(tree->Root());
	}
	// The names are collected over all trees together, so a task passes if any one tree uses it at
	// any depth.
	for (const char* task : {"IsBackPackFull", "IsAimingTarget", "LookAt", "LookAround", "MoveInDirection",
	                         "HasObstacle", "MoveToFirePosition", "SetAttentionMode", "MakeNoise", "HearedSomething"})
	{
		EXPECT_TRUE(used.contains(task)) << task;
	}
}

TEST(ShippedTrees, BehaviourSettingsOfAWrongKindAreRefusedAndLeftOutOnesKeepTheDefaults)
{
	platform::core::LogCapture capture;
	// This text has no behaviour section at all, which is accepted and leaves every setting at its
	// default.
	const std::optional<UnitAiSettings> defaults = UnitAiSettings::Parse(R"({"root": {"type": "Wait"}})", "test");
	ASSERT_TRUE(defaults.has_value());
	EXPECT_EQ(defaults->vision.Distance, VisionParameters().Distance);
	EXPECT_EQ(defaults->hostileFactions, ZarnokProtocol::FactionTags::Stalkers);
	// Defaults apply field by field, even inside a nested section: Distance becomes 7.5 while
	// Angle, left out of the same vision object, keeps its default.
	const std::optional<UnitAiSettings> given = UnitAiSettings::Parse(
		R"({"behaviour": {"vision": {"Distance": 7.5}, "hostileFactions": 3, "noiseTypes": 2}})", "test");
	ASSERT_TRUE(given.has_value());
	EXPECT_EQ(given->vision.Distance, 7.5f);
	EXPECT_EQ(given->vision.Angle, VisionParameters().Angle);
	EXPECT_EQ(static_cast<int>(given->hostileFactions), 3);
	EXPECT_EQ(given->noiseTypes, NoiseType::Shot);
	EXPECT_EQ(capture.Count(platform::core::LogLevel::Error), 0u);
	// In turn: a negative distance, a number in place of an object, a faction mask that needs a
	// ninth bit, text in place of a number, a number in place of a table id, and text that is not
	// JSON.
	for (const char* bad : {R"({"behaviour": {"vision": {"Distance": -1}}})", R"({"behaviour": {"vision": 3}})",
	                        R"({"behaviour": {"hostileFactions": 256}})", R"({"behaviour": {"noiseTypes": "Shot"}})",
	                        R"({"behaviour": {"targetPrioritiesId": 4}})", "not json"})
	{
		EXPECT_FALSE(UnitAiSettings::Parse(bad, "test").has_value()) << bad;
	}
	// The same capture had no errors after the two accepted texts, so these six belong to the six
	// refusals, one each.
	EXPECT_EQ(capture.Count(platform::core::LogLevel::Error), 6u);

	Definitions defs;
	defs.AITargetPriorityDefs = {{"Mob", {3, 0, 2}}};
	UnitAiSettings missing;
	missing.targetPrioritiesId = "Mob";
	missing.damagerPrioritiesId = "Ghost";
	missing.vision.Distance = 3.0f;
	platform::core::HeadlessApp app;
	auto& tree = platform::core::SceneObject::Create("Tree").AddComponent<UnitAiBehaviour>();
	// Caught by hand instead of with a throw assertion so that the message, which must name the
	// missing id, can be compared.
	try
	{
		missing.ApplyTo(tree, nullptr, defs);
		ADD_FAILURE() << "a table nobody has";
	}
	catch (const std::runtime_error& error)
	{
		EXPECT_STREQ(error.what(), "Missing def of type 'AITargetPriorityDef' matching id 'Ghost'!");
	}
	// The Mob table exists and only Ghost is missing, yet the target priorities stay empty too.
	// Both tables must therefore be found before anything is written to the tree.
	EXPECT_TRUE(tree.targetPriorities.empty()) << "nothing is changed";
	EXPECT_EQ(tree.visionSettings.Distance, VisionParameters().Distance);
	// An empty id means that no table is wanted and is accepted, unlike an id that matches no
	// table.
	missing.damagerPrioritiesId.clear();
	missing.ApplyTo(tree, nullptr, defs);
	EXPECT_EQ(tree.targetPriorities, (std::vector<int>{3, 0, 2}));
	EXPECT_TRUE(tree.damagerPriorities.empty()) << "no table named";
	EXPECT_EQ(tree.visionSettings.Distance, 3.0f);
	platform::core::EngineObject::Destroy(tree.Object());
}

TEST(ShippedTrees, ABotPresetIsDrawnByWeightAmongThePresetsOfItsMap)
{
	RegisterAiComponentTypes();
	platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
	const auto bots = platform::core::ConfigAssets::Load<BotsAIsConfigsContainer>(BotsAIsConfigsContainer::Path);
	ASSERT_NE(bots, nullptr);
	// The checks below name presets 0 and 1, so another preset in the data has to stop the test
	// here.
	ASSERT_EQ(bots->Count(), 2);
	// A fixed seed makes the draws repeatable, so the bounds below cannot fail by chance from one
	// run to the next.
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
	// Weights of 3 to 1 give an expected 400 * 3 / 4 = 300 draws of preset 0. The standard
	// deviation is about 8.7, so a margin of 40 on each side is more than four deviations, yet an
	// even split near 200 would still fail.
	EXPECT_GT(explorers, 260) << "weights 3 to 1";
	EXPECT_LT(explorers, 340);
}

} // namespace
} // namespace Zarnok
