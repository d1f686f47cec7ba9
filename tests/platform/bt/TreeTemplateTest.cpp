/*
 * Checks how JSON becomes behaviour trees: text is parsed into a template, and the template makes
 * separate task trees on request. A probe task with a field of each tested kind is registered by
 * name, so the tests can see parameters arrive in typed members. Bad documents must be refused
 * during parsing, with an error that names the source. The last test loads an example from the
 * shipped data.
 */
#include "platform/bt/TreeTemplate.h"

#include "platform/bt/Composites.h"
#include "platform/bt/Decorators.h"
#include "platform/bt/TaskTypes.h"
#include "platform/bt/Wait.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace platform::bt
{
namespace
{

// The defaults differ from the values used in the JSON, so a parameter that was not applied shows
// up as a wrong value.
class ProbeTask : public Action
{
public:
	int code = 0;
	float speed = 0.0f;
	double weight = 0.0;
	bool flag = false;
	std::string label;
};

void RegisterProbe()
{
	// A local static is initialized once, so several tests can call this function in any order, or
	// alone, without registering the name a second time.
	static const bool registered = []
	{
		TaskTypes::Register<ProbeTask>("ProbeTask", "Tests.BT.ProbeTask")
			.Field("code", &ProbeTask::code)
			.Field("speed", &ProbeTask::speed)
			.Field("weight", &ProbeTask::weight)
			.Field("flag", &ProbeTask::flag)
			.Field("label", &ProbeTask::label);
		return true;
	}();
	(void)registered;
}

TEST(TreeTemplate, InstantiatesNodesWithParametersAndAborts)
{
	RegisterProbe();
	const std::optional<TreeTemplate> tree = TreeTemplate::Parse(
		R"({"root": {"type": "Sequence", "abort": "Both", "children": [
			{"type": "ProbeTask", "code": 7, "speed": 2.5, "weight": 0.25, "flag": true, "label": "north"},
			{"type": "Inverter", "children": [{"type": "Wait", "seconds": 4}]}]}})",
		"inline");
	ASSERT_TRUE(tree.has_value());
	const std::unique_ptr<Task> first = tree->Instantiate();
	// A second tree from the same template, compared at the end to show that instances do not
	// share their tasks.
	const std::unique_ptr<Task> second = tree->Instantiate();
	auto* root = dynamic_cast<Sequence*>(first.get());
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->Abort(), AbortType::Both);
	ASSERT_EQ(root->Children().size(), 2u);
	auto* probe = dynamic_cast<ProbeTask*>(root->Children()[0].get());
	ASSERT_NE(probe, nullptr);
	EXPECT_EQ(probe->code, 7);
	EXPECT_FLOAT_EQ(probe->speed, 2.5f);
	EXPECT_DOUBLE_EQ(probe->weight, 0.25);
	EXPECT_TRUE(probe->flag);
	EXPECT_EQ(probe->label, "north");
	// The second child is the inverter, and the wait is its child, so this also covers nested
	// nodes.
	auto* wait = dynamic_cast<Wait*>(root->Children()[1]->Children()[0].get());
	ASSERT_NE(wait, nullptr);
	EXPECT_FLOAT_EQ(wait->seconds, 4.0f);
	// Each instance is its own tree.
	EXPECT_NE(second->Children()[0].get(), probe);
}

TEST(TreeTemplate, RefusesBadDocumentsWithALoggedError)
{
	RegisterProbe();
	struct Case
	{
		const char* json;
		const char* message;
	};
	// Parameters must match the field's kind exactly: 1.5 is refused for an int, and 1 is refused
	// for a bool. An error deeper in the tree carries its path, such as root/children/0 for the
	// first child of the root.
	const Case cases[] = {
		{"not json", "not a JSON object"},
		{R"({"tree": {}})", "not a JSON object"},
		{R"({"root": {"type": "Shell", "command": "rm"}})", "unknown task type 'Shell'"},
		{R"({"root": {"children": []}})", "no \"type\""},
		{R"({"root": {"type": "Sequence", "children": [{"type": "Nope"}]}})", "root/children/0"},
		{R"({"root": {"type": "ProbeTask", "speedy": 1}})", "no parameter 'speedy'"},
		{R"({"root": {"type": "ProbeTask", "code": 1.5}})", "wrong kind"},
		{R"({"root": {"type": "ProbeTask", "flag": 1}})", "wrong kind"},
		{R"({"root": {"type": "ProbeTask", "label": [1]}})", "must be a number"},
		{R"({"root": {"type": "Wait", "abort": "Self"}})", "only allowed on composites"},
		{R"({"root": {"type": "Sequence", "abort": "Sometimes"}})", "\"abort\" must be"},
		{R"({"root": {"type": "Inverter", "children": [{"type": "Wait"}, {"type": "Wait"}]}})", "at most 1"},
		{R"({"root": {"type": "Wait", "children": [{"type": "Wait"}]}})", "at most 0"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.json);
		core::LogCapture capture;
		EXPECT_FALSE(TreeTemplate::Parse(c.json, "bad").has_value());
		EXPECT_TRUE(capture.Contains(core::LogLevel::Error, c.message));
		// The name passed to Parse must appear in the message, so that a reader of the log can
		// tell which document was refused.
		EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "'bad'"));
	}
}

TEST(TreeTemplate, RefusesTreesDeeperThanTheLimit)
{
	std::string json = R"({"type": "Wait"})";
	// Wraps the Wait once for each depth from 1 to MaxDepth. With the Wait itself that makes
	// MaxDepth + 1 levels, one more than allowed: a limit of 3 would give three inverters around
	// one Wait, four levels.
	for (int depth = 1; depth < TreeTemplate::MaxDepth + 1; ++depth)
	{
		json = R"({"type": "Inverter", "children": [)" + json + "]}";
	}
	core::LogCapture capture;
	EXPECT_FALSE(TreeTemplate::Parse(R"({"root": )" + json + "}", "deep").has_value());
	EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "too deep"));
}

TEST(TaskTypes, CreatesOnlyRegisteredNames)
{
	EXPECT_NE(dynamic_cast<Selector*>(TaskTypes::Create("Selector").get()), nullptr);
	core::LogCapture capture;
	EXPECT_EQ(TaskTypes::Create("std::system"), nullptr);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "unknown task type 'std::system'"));
	// The name "Sequence" is already in use, and registering it again throws instead of replacing
	// the existing type.
	EXPECT_THROW(TaskTypes::Register<ProbeTask>("Sequence", "Tests.BT.Duplicate"), runtime::TypeRegistrationError);
}

TEST(TreeTemplate, LoadsTheShippedExampleTree)
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	const std::optional<TreeTemplate> tree = TreeTemplate::Load("BehaviorTrees/GuardPost");
	ASSERT_TRUE(tree.has_value());
	EXPECT_EQ(tree->Root().Type, "Selector");
	ASSERT_EQ(tree->Root().Children.size(), 2u);
	EXPECT_EQ(tree->Root().Children[0].Abort, AbortType::LowerPriority);
	// Created after the successful load. The missing file and the path that leaves the data
	// directory must together log at least two errors.
	core::LogCapture capture;
	EXPECT_FALSE(TreeTemplate::Load("BehaviorTrees/Missing").has_value());
	EXPECT_FALSE(TreeTemplate::Load("../etc/passwd").has_value());
	EXPECT_GE(capture.Count(core::LogLevel::Error), 2u);
}

} // namespace
} // namespace platform::bt
