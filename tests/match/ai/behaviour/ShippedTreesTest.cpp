#include "match/ai/behaviour/AiTaskTypes.h"
#include "platform/bt/TreeTemplate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"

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

} // namespace
} // namespace Zarnok
