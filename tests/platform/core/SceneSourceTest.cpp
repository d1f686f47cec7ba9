/*
 * Loads scenes from JSON documents through the scene manager and checks the objects, references
 * and log entries that result. The fixture installs the JSON source, and its Load helper steps the
 * engine until the operation reports done, so each test looks at a finished load. Components write
 * their callbacks to a shared log, from which the first test reads the wake order. The second test
 * feeds in documents that can't be loaded and expects an error and no objects.
 */
#include "DocumentTestTypes.h"
#include "ResourceTestSupport.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform::core
{
namespace
{

using resource_testing::CallbackLog;
using resource_testing::Door;
using resource_testing::EngineScope;
using resource_testing::FixtureRoot;
using resource_testing::Lever;
using resource_testing::TemporaryRoot;

class SceneSourceTest : public resource_testing::ResourceTest
{
protected:
	// The base set-up runs first. The callback log is reached through a free function and not
	// owned by the fixture, so it is emptied here to keep entries of an earlier test out of the
	// order checks.
	void SetUp() override
	{
		ResourceTest::SetUp();
		resource_testing::RegisterDocumentTestTypes();
		CallbackLog().clear();
		SceneManager::SetSceneSource(std::make_unique<JsonSceneSource>());
	}

	// Loads the scene and steps frames until the load is done (at most ten).
	std::shared_ptr<SceneOperation> Load(std::string_view name)
	{
		std::shared_ptr<SceneOperation> operation = SceneManager::LoadSceneAsync(name, LoadSceneMode::Single);
		// Ten frames is a bound, not a promise: the operation is returned even if it is still
		// running, so callers must check its state.
		for (int frame = 0; frame < 10 && !operation->IsDone(); ++frame)
		{
			engine.Step();
		}
		return operation;
	}

	EngineScope engine;
};

TEST_F(SceneSourceTest, BuildsTheSceneInDocumentOrderAndWakesEverythingBeforeStart)
{
	Resources::SetRoot(FixtureRoot());
	LogCapture log;
	std::shared_ptr<SceneOperation> operation = Load("Courtyard");
	ASSERT_TRUE(operation->Succeeded()) << operation->Error();
	Scene* scene = operation->GetScene();
	ASSERT_NE(scene, nullptr);
	ASSERT_EQ(scene->RootCount(), 2);
	EXPECT_EQ(scene->GetRoot(0).Name(), "Gate");
	EXPECT_EQ(scene->GetRoot(1).Name(), "Tower");

	std::vector<std::string> wakes;
	size_t lastWake = 0;
	// The log size serves as "no start seen yet", because it is one past the last valid index. The
	// loop below replaces it once, at the first start line.
	size_t firstStart = CallbackLog().size();
	for (size_t index = 0; index < CallbackLog().size(); ++index)
	{
		const std::string& line = CallbackLog()[index];
		if (line.find(":wake:") != std::string::npos)
		{
			wakes.push_back(line);
			lastWake = index;
		}
		if (line.find(":start") != std::string::npos && firstStart == CallbackLog().size())
		{
			firstStart = index;
		}
	}
	// Parents wake before their children, and one root's whole subtree wakes before the next root.
	// One of these wakes throws, yet the list is complete and the load has succeeded, so an
	// exception must not stop the remaining wakes.
	EXPECT_EQ(wakes, (std::vector<std::string>{"Gate:wake:gate", "Gate/Gate Door:wake:door",
	                                           "Gate/Gate Door/Frame/Panel B:wake:panel", "Tower:wake:tower",
	                                           "Tower/Top:wake:top"}));
	// Components may start only in a later frame than the one that finished the load, so one more
	// frame is run and the log is scanned again.
	engine.Step();
	for (size_t index = 0; index < CallbackLog().size(); ++index)
	{
		if (CallbackLog()[index].find(":start") != std::string::npos)
		{
			firstStart = std::min(firstStart, index);
		}
	}
	EXPECT_LT(lastWake, firstStart) << "every object woke before any started";
	EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom in wake"));
	EXPECT_TRUE(log.Contains(LogLevel::Exception, "Tower")) << "the throwing wake is logged with its object";

	SceneObject* gateDoor = SceneObject::Find("Gate/Gate Door");
	ASSERT_NE(gateDoor, nullptr);
	Door* door = gateDoor->GetComponent<Door>();
	ASSERT_NE(door, nullptr);
	EXPECT_EQ(door->label, "Gate");
	// Tower comes after Gate in the document, so this reference points forward. It can be resolved
	// only once the later object exists.
	EXPECT_EQ(door->hinge.Get(), &scene->GetRoot(1));
	Lever* lever = door->lever.Get();
	ASSERT_NE(lever, nullptr);
	EXPECT_FALSE(lever->pulled);
	EXPECT_EQ(lever->outside.Get(), &scene->GetRoot(1));
	// Door and lever refer to each other, so linking has to cope with a cycle.
	EXPECT_EQ(lever->door.Get(), door);
}

TEST_F(SceneSourceTest, BrokenScenesBuildNothing)
{
	struct Case
	{
		std::string scene;
		std::string fragment;
	};
	const Case cases[] = {
		{"Broken", "Scenes/Broken.json: malformed JSON at byte"},
		{"Unknown", "Scenes/Unknown.json: object 'Other': unknown component type 'Nope'"},
		{"Missing", "Scenes/Missing.json: no such document"},
		{"../Secrets", "refused path"},
	};
	// Only two of the four documents are written. "Missing" has no file, and the last name leaves
	// the scene folder and is refused as a path.
	TemporaryRoot root;
	// In both files "Half" is complete and the error comes after it. A loader that created objects
	// while reading would leave Half behind, which the last check in the loop would catch.
	root.Write("Scenes/Broken.json", R"({"objects": [{"name": "Half"}, {"name": "Other", )");
	root.Write("Scenes/Unknown.json", R"({"objects": [{"name": "Half"}, {"name": "Other",
		"components": [{"type": "Nope"}]}]})");
	for (const Case& entry : cases)
	{
		// A new capture for each case, so a message from an earlier scene can't satisfy the check.
		LogCapture log;
		std::shared_ptr<SceneOperation> operation = Load(entry.scene);
		EXPECT_TRUE(operation->IsDone() && !operation->Succeeded()) << entry.scene;
		EXPECT_TRUE(log.Contains(LogLevel::Error, entry.fragment)) << entry.scene;
		EXPECT_EQ(SceneObject::Find("Half"), nullptr) << entry.scene << ": no partial scene";
	}
}

} // namespace
} // namespace platform::core
