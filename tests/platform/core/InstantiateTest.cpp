/*
 * Checks that Instantiate builds independent copies from loaded templates and from live objects. A
 * template goes from a JSON file through Resources::Load to Instantiate, and the tests then look
 * at the copied fields, the callbacks that ran and the resulting pose. A live copy takes the
 * registered fields and points handles within the copied tree at the new objects. The fixture
 * registers the component types, empties the callback log and sets the resource root before each
 * test, because the log and the root outlast a single test.
 */
#include "platform/core/Instantiate.h"

#include "DocumentTestTypes.h"
#include "ResourceTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/TextAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::core
{
namespace
{

using resource_testing::CallbackLog;
using resource_testing::Door;
using resource_testing::DoorKind;
using resource_testing::EngineScope;
using resource_testing::FixtureRoot;
using resource_testing::Lever;
using resource_testing::TemporaryRoot;

// The engine scope is a member, so each test gets its own and it exists before SetUp runs.
class InstantiateTest : public resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		resource_testing::RegisterDocumentTestTypes();
		// Entries left by an earlier test would otherwise satisfy or spoil the checks on
		// callbacks.
		CallbackLog().clear();
		Resources::SetRoot(FixtureRoot());
	}

	// The path starts below the given object, as in "Frame/Hinge" for a hinge under the door's
	// frame.
	static SceneObject& Child(const SceneObject& object, std::string_view path)
	{
		Transform* found = object.GetTransform().Find(path);
		if (found == nullptr)
		{
			// A wrong path ends the test with an exception that carries the path, instead of a
			// null dereference.
			throw std::out_of_range(std::string(path));
		}
		return found->Object();
	}

	static bool Logged(const std::string& line)
	{
		// Looks for the whole line, so object path, callback and mark must all match.
		return std::find(CallbackLog().begin(), CallbackLog().end(), line) != CallbackLog().end();
	}

	EngineScope engine;
};

TEST_F(InstantiateTest, TemplateCopyKeepsEveryFieldAndPointsInsideItself)
{
	std::shared_ptr<const ObjectTemplate> source = Resources::Load<ObjectTemplate>("Prefabs/Door");
	ASSERT_NE(source, nullptr);
	SceneObject& copy = Instantiate(*source);

	EXPECT_EQ(copy.Name(), "Door(Clone)");
	EXPECT_EQ(copy.Tag(), "Interactable");
	EXPECT_EQ(copy.Layer(), 5);
	EXPECT_EQ(copy.GetTransform().Position(), math::Vector3(1, 2, 3));
	EXPECT_EQ(copy.GetTransform().LocalScale(), math::Vector3(2, 2, 2));
	EXPECT_FALSE(Child(copy, "Frame/Hinge").ActiveSelf());
	Door* door = copy.GetComponent<Door>();
	// The checks below dereference the door, so the test has to stop here if it is missing.
	ASSERT_NE(door, nullptr);
	EXPECT_EQ(door->openAngle, 75.5f);
	EXPECT_EQ(door->label, "Front door");
	EXPECT_TRUE(door->locked);
	// Lies beyond the 32-bit range, so a conversion through int would show.
	EXPECT_EQ(door->serial, 9000000000);
	EXPECT_EQ(door->kind, DoorKind::Vault);
	EXPECT_EQ(door->hinges, resource_testing::Hinges::Two);
	EXPECT_EQ(door->size, math::Vector2(1.5f, 2.5f));
	EXPECT_EQ(door->axis, math::Vector3(0, 1, 0));
	EXPECT_EQ(door->rest, math::Quaternion::Euler(0, 90, 0));
	// Channels stored as bytes come back divided by 255: 128 gives about 0.502 and 64 about 0.251.
	EXPECT_EQ(door->tint, math::Color(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f));
	ASSERT_EQ(door->swing.Length(), 2);
	EXPECT_EQ(door->swing.Evaluate(1.0f), 90.0f);
	EXPECT_EQ(door->swing.Keys()[1].outTangent, 1.0f);
	EXPECT_EQ(door->glow.Mode(), GradientMode::Fixed);
	ASSERT_EQ(door->glow.ColorKeys().size(), 2u);
	EXPECT_EQ(door->glow.ColorKeys()[1].color, math::Color(0, 0, 1, 1));
	EXPECT_EQ(door->glow.AlphaKeys()[0].alpha, 0.5f);
	EXPECT_EQ(door->stats.strength, 7);
	EXPECT_EQ(door->stats.speed, 1.0f) << "fields left out keep their defaults";
	EXPECT_EQ(door->stats.levels, (std::vector<int>{1, 2, 3}));
	ASSERT_EQ(door->history.size(), 2u);
	EXPECT_EQ(door->history[1].speed, 2.5f);
	EXPECT_EQ(door->tags, (std::vector<std::string>{"a", "b"}));

	// Compares addresses, so the handle must reach the object in this copy and not merely one of
	// the same name.
	EXPECT_EQ(door->hinge.Get(), &Child(copy, "Frame/Hinge"));
	EXPECT_EQ(door->pivot.Get(), &Child(copy, "Frame").GetTransform());
	Lever* lever = Child(copy, "Lever").GetComponent<Lever>();
	EXPECT_EQ(door->lever.Get(), lever);
	// The cast moves from the Lever to its IToggle base, whose address the handle yields.
	EXPECT_EQ(door->toggle.Get(), static_cast<resource_testing::IToggle*>(lever))
		<< "a reference typed by an interface";
	ASSERT_EQ(door->panels.size(), 3u);
	EXPECT_EQ(door->panels[0].Get(), &Child(copy, "Frame/Panel A"));
	EXPECT_EQ(door->panels[1].Get(), &Child(copy, "Frame/Panel B"));
	// The empty entry keeps its place in the list, so the size stays 3 and later positions would
	// not shift.
	EXPECT_EQ(door->panels[2], nullptr);
	EXPECT_EQ(lever->door.Get(), door);
	EXPECT_TRUE(lever->pulled);
	EXPECT_EQ(lever->outside, nullptr);
	// Pointer equality: loading the same path again gives the asset the door already holds.
	EXPECT_EQ(door->debris, Resources::Load<ObjectTemplate>("Prefabs/Debris"));
	ASSERT_NE(door->config, nullptr);
	EXPECT_EQ(door->config->count, 5);
	ASSERT_NE(door->config->notes, nullptr);
	EXPECT_EQ(door->config->notes->Text(), "Notes for the door.\n");

	// A second copy from the same template must share neither objects nor field values with the
	// first.
	SceneObject& second = Instantiate(*source);
	Door* secondDoor = second.GetComponent<Door>();
	EXPECT_EQ(secondDoor->hinge.Get(), &Child(second, "Frame/Hinge")) << "each copy points into itself";
	door->label = "changed";
	EXPECT_EQ(secondDoor->label, "Front door");
	EXPECT_EQ(source->Root().name, "Door") << "instantiating leaves the template as it was";
	// The root, Frame, Hinge, Panel A, Panel B and Lever make six.
	EXPECT_EQ(source->Document().objects.size(), 6u);
}

TEST_F(InstantiateTest, WakeAndEnableRunInsideInstantiate)
{
	std::shared_ptr<const ObjectTemplate> source = Resources::Load<ObjectTemplate>("Prefabs/Door");
	ASSERT_NE(source, nullptr);
	Instantiate(*source);
	EXPECT_TRUE(Logged("Door(Clone):wake:door")) << "fields are set before wake";
	EXPECT_TRUE(Logged("Door(Clone):enable"));
	EXPECT_TRUE(Logged("Door(Clone)/Frame/Panel B:wake:panel")) << "a disabled component wakes";
	EXPECT_FALSE(Logged("Door(Clone)/Frame/Panel B:enable")) << "but is not enabled";
	EXPECT_FALSE(Logged("Door(Clone):start")) << "start waits for the frame loop";
	// Runs one frame, in which the pending start callbacks are made.
	engine.Step();
	EXPECT_TRUE(Logged("Door(Clone):start"));

	TemporaryRoot root;
	root.Write(
		"Prefabs/Asleep.json",
		R"({"objects": [{"name": "Asleep", "active": false, "components": [{"type": "Recorder", "mark": "a"}]}]})");
	// The throwing component comes first, so the Recorder beside it and the one in the child show
	// whether waking goes on after the failure.
	root.Write("Prefabs/Faulty.json", R"({"objects": [{"name": "Faulty", "components": [{"type": "Exploding"},
		{"type": "Recorder", "mark": "after"}], "children": [{"name": "Inner", "components": [{"type": "Recorder",
		"mark": "inner"}]}]}]})");
	// Drops the door's entries, so that an empty log below speaks for the sleeping copy alone.
	CallbackLog().clear();
	SceneObject& asleep = Instantiate(*Resources::Load<ObjectTemplate>("Prefabs/Asleep"));
	EXPECT_FALSE(asleep.ActiveSelf());
	EXPECT_TRUE(CallbackLog().empty()) << "an inactive copy does not wake";
	// Activation makes up for the wake that was held back during Instantiate.
	asleep.SetActive(true);
	EXPECT_TRUE(Logged("Asleep(Clone):wake:a"));

	// Has to exist before the copy is made, since the exception is logged inside Instantiate.
	LogCapture log;
	SceneObject& faulty = Instantiate(*Resources::Load<ObjectTemplate>("Prefabs/Faulty"));
	EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom in wake"));
	EXPECT_TRUE(log.Contains(LogLevel::Exception, "Faulty(Clone)")) << "the log names the object";
	EXPECT_TRUE(Logged("Faulty(Clone):wake:after")) << "the other components still wake";
	EXPECT_TRUE(Logged("Faulty(Clone)/Inner:wake:inner"));
	// The failed wake does not undo the copy or deactivate it.
	EXPECT_TRUE(faulty.ActiveInHierarchy());
}

// Covers the argument forms for templates first and then those for live objects. The parents are
// only moved, neither turned nor scaled, so the expected positions are plain sums.
TEST_F(InstantiateTest, PlacesTheCopyAsEachFormSays)
{
	std::shared_ptr<const ObjectTemplate> source = Resources::Load<ObjectTemplate>("Prefabs/Debris");
	TemporaryRoot root;
	root.Write("Prefabs/Placed.json",
	           R"({"objects": [{"name": "Placed", "transform": {"position": [1, 2, 3], "euler": [0, 90, 0]}}]})");
	std::shared_ptr<const ObjectTemplate> placed = Resources::Load<ObjectTemplate>("Prefabs/Placed");
	ASSERT_NE(placed, nullptr);
	SceneObject& parent = SceneObject::Create("Parent");
	// An offset away from the origin makes local and world positions differ.
	parent.GetTransform().SetPosition(math::Vector3(10, 0, 0));

	SceneObject& relative = Instantiate(*placed, &parent.GetTransform(), false);
	EXPECT_EQ(relative.Parent(), &parent);
	// With false the template's pose is taken as local: (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
	EXPECT_EQ(relative.GetTransform().Position(), math::Vector3(11, 2, 3));
	SceneObject& inWorld = Instantiate(*placed, &parent.GetTransform(), true);
	EXPECT_EQ(inWorld.Parent(), &parent);
	// With true it is taken as the world pose, which puts the copy at (-9, 2, 3) relative to its
	// parent.
	EXPECT_EQ(inWorld.GetTransform().Position(), math::Vector3(1, 2, 3));
	EXPECT_EQ(inWorld.GetTransform().Rotation(), math::Quaternion::Euler(0, 90, 0));
	SceneObject& atPose =
		Instantiate(*placed, math::Vector3(5, 5, 5), math::Quaternion::Euler(0, 45, 0), &parent.GetTransform());
	EXPECT_EQ(atPose.Parent(), &parent);
	// An explicit pose is in world space even when a parent is given, and it replaces the
	// template's own pose.
	EXPECT_EQ(atPose.GetTransform().Position(), math::Vector3(5, 5, 5));
	EXPECT_EQ(atPose.GetTransform().Rotation(), math::Quaternion::Euler(0, 45, 0));

	SceneObject& other = SceneObject::Create("Other");
	other.GetTransform().SetPosition(math::Vector3(0, 100, 0));
	// Without a parent argument the copy goes to the top level and does not join the original's
	// parent.
	SceneObject& copy = Instantiate(relative);
	// The original already carries one suffix, and copying adds another without removing it.
	EXPECT_EQ(copy.Name(), "Placed(Clone)(Clone)");
	EXPECT_EQ(copy.Parent(), nullptr);
	EXPECT_EQ(copy.GetTransform().Position(), math::Vector3(11, 2, 3)) << "the original's world pose";
	SceneObject& moved = Instantiate(relative, &other.GetTransform(), false);
	// The local pose (1, 2, 3) is reused under the new parent at (0, 100, 0), which gives (1, 102,
	// 3).
	EXPECT_EQ(moved.GetTransform().Position(), math::Vector3(1, 102, 3)) << "the original's local pose";
	SceneObject& kept = Instantiate(relative, &other.GetTransform(), true);
	// The world pose of the original is kept, so the new parent's offset does not show.
	EXPECT_EQ(kept.GetTransform().Position(), math::Vector3(11, 2, 3));
	EXPECT_NE(source, nullptr);
}

TEST_F(InstantiateTest, LiveCopyRemapsInnerReferencesAndKeepsOuterOnes)
{
	// Stays outside the copied tree, so handles to it must keep their target.
	SceneObject& outsider = SceneObject::Create("Outsider");
	SceneObject& root = SceneObject::Create("Root");
	SceneObject& child = SceneObject::Create("Child", &root);
	root.SetTag("Player");
	child.SetActive(false);
	Door& door = root.AddComponent<Door>();
	Lever& lever = child.AddComponent<Lever>();
	door.label = "live";
	door.stats.strength = 3;
	// Set away from its default of 0, so that copying it by mistake would show.
	door.unregistered = 42;
	door.hinge = &child;
	door.pivot = &child.GetTransform();
	door.lever = &lever;
	// Mixes a child, an outside object and the root itself in one list, so each entry has to be
	// decided on its own.
	door.panels = {&child, &outsider, &root};
	lever.door = &door;
	lever.outside = &outsider;
	lever.SetEnabled(false);

	// All objects of the copy have to exist before its handles can be set, since door and lever
	// point at each other across two levels of the tree.
	SceneObject& copy = Instantiate(root);
	EXPECT_EQ(copy.Name(), "Root(Clone)");
	EXPECT_EQ(copy.Tag(), "Player");
	SceneObject& childCopy = Child(copy, "Child");
	EXPECT_NE(&childCopy, &child);
	EXPECT_FALSE(childCopy.ActiveSelf());
	Door* doorCopy = copy.GetComponent<Door>();
	Lever* leverCopy = childCopy.GetComponent<Lever>();
	ASSERT_NE(doorCopy, nullptr);
	ASSERT_NE(leverCopy, nullptr);
	EXPECT_FALSE(leverCopy->Enabled());
	EXPECT_EQ(doorCopy->label, "live");
	EXPECT_EQ(doorCopy->stats.strength, 3);
	EXPECT_EQ(doorCopy->unregistered, 0) << "only registered fields are copied";
	EXPECT_EQ(doorCopy->hinge.Get(), &childCopy);
	EXPECT_EQ(doorCopy->pivot.Get(), &childCopy.GetTransform());
	EXPECT_EQ(doorCopy->lever.Get(), leverCopy);
	ASSERT_EQ(doorCopy->panels.size(), 3u);
	EXPECT_EQ(doorCopy->panels[0].Get(), &childCopy);
	EXPECT_EQ(doorCopy->panels[1].Get(), &outsider) << "outside the copied tree: kept";
	EXPECT_EQ(doorCopy->panels[2].Get(), &copy);
	EXPECT_EQ(leverCopy->door.Get(), doorCopy);
	EXPECT_EQ(leverCopy->outside.Get(), &outsider);
	// Remapping must write to the copy's handles alone, never to those of the source.
	EXPECT_EQ(door.hinge.Get(), &child) << "the original is untouched";
	EXPECT_EQ(lever.door.Get(), &door);

	// Given a component, Instantiate copies the object that owns it and returns the matching
	// component of the copy. Here that object is Child, so Root is not copied.
	Lever& leverOnly = Instantiate(lever);
	EXPECT_NE(&leverOnly, &lever);
	EXPECT_EQ(leverOnly.Object().Name(), "Child(Clone)");
	EXPECT_EQ(leverOnly.Object().Parent(), nullptr);
	// Only Child was copied this time, which makes Root's door an outer reference, so the handle
	// keeps pointing at the original.
	EXPECT_EQ(leverOnly.door.Get(), &door) << "the door lies outside the copied object";
	// A transform works the same way: its object is copied and the new transform returned.
	Transform& transformCopy = Instantiate(root.GetTransform());
	EXPECT_EQ(transformCopy.Object().Name(), "Root(Clone)");
}

} // namespace
} // namespace platform::core
