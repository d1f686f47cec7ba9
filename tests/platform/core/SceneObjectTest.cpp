/*
 * Builds small object trees and checks which objects and components the lookups return, and in
 * what order. The lookups differ in reach: global finds walk the loaded scenes and pass over
 * inactive objects, component searches run down or up from one object, and a transform's own find
 * goes by child name or path and does see inactive children. Most tests call BuildWorld first,
 * then turn the returned pointers into lists of labels or names, so a single comparison covers
 * content and order. The last test needs just bare objects and covers default values and refused
 * calls.
 */
#include "platform/core/SceneObject.h"

#include "CoreTestSupport.h"
#include "platform/core/Assert.h"
#include "platform/core/ISceneSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <gmock/gmock.h>

namespace platform::core::testing
{
namespace
{

using ::testing::ElementsAre;

// Not derived from Component, so a find by this type can't rely on the component base class and
// has to match the interface a component implements.
class IMarker
{
public:
	virtual ~IMarker() = default;
	virtual const std::string& Label() const = 0;
};

/// A component that carries a label and implements an interface, for find and search order.
class Marker : public Component, public IMarker
{
public:
	explicit Marker(std::string markerLabel) : label(std::move(markerLabel)) {}
	const std::string& Label() const override { return label; }

private:
	std::string label;
};

// A search for Marker has to return this derived type as well, while a search for OtherMarker must
// leave plain markers out. In the built world just "b2" has this type.
class OtherMarker : public Marker
{
public:
	using Marker::Marker;
};

// A template because the same check runs on lists of Marker, IMarker and OtherMarker. The order of
// the input is kept, which the order checks depend on.
template <typename T>
std::vector<std::string> Labels(const std::vector<T*>& found)
{
	std::vector<std::string> labels;
	labels.reserve(found.size());
	for (const T* item : found)
	{
		labels.push_back(item->Label());
	}
	return labels;
}

std::vector<std::string> Names(const std::vector<SceneObject*>& found)
{
	std::vector<std::string> names;
	names.reserve(found.size());
	for (const SceneObject* object : found)
	{
		names.push_back(object->Name());
	}
	return names;
}

class SceneObjects : public CoreTest
{
protected:
	// Untitled: Root(r) -> [A(a) -> [A1(a1)], Off(off, inactive) -> [Under(under)], B(b, b2)]; then a loaded
	// additive scene "Extra": ExtraRoot(x).
	void BuildWorld()
	{
		SceneObject& root = Marked("Root", nullptr, "r");
		SceneObject& a = Marked("A", &root, "a");
		Marked("A1", &a, "a1");
		SceneObject& off = Marked("Off", &root, "off");
		Marked("Under", &off, "under");
		// Only Off's own flag is cleared. Under is inactive purely through its parent, so the
		// tests also cover inherited inactivity.
		off.SetActive(false);
		SceneObject& b = Marked("B", &root, "b");
		b.AddComponent<OtherMarker>("b2");
		// The source ignores the requested name and fills whatever scene it is handed, so the name
		// "Extra" comes from the load call alone.
		SceneManager::SetSceneSource(std::make_unique<FunctionSceneSource>(
			[](std::string_view, Scene& scene)
			{
				scene.CreateObject("ExtraRoot").AddComponent<Marker>("x");
				return true;
			}));
		const auto load = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
		// The load needs frames to finish, so the world is complete only after stepping. Five
		// frames is the upper limit before the test fails.
		ASSERT_TRUE(app.StepUntil([&] { return load->IsDone(); }, 5));
	}

	static SceneObject& Marked(const char* name, SceneObject* parent, const char* label)
	{
		SceneObject& object = SceneObject::Create(name, parent);
		object.AddComponent<Marker>(label);
		return object;
	}
};

TEST_F(SceneObjects, FindsFollowSceneLoadOrderThenDepthFirstSiblingOrderAndSkipInactive)
{
	BuildWorld();
	EXPECT_THAT(Labels(EngineObject::FindObjectsOfType<Marker>()), ElementsAre("r", "a", "a1", "b", "b2", "x"));
	EXPECT_THAT(Labels(EngineObject::FindObjectsOfType<IMarker>()), ElementsAre("r", "a", "a1", "b", "b2", "x"));
	EXPECT_THAT(Labels(EngineObject::FindObjectsOfType<OtherMarker>()), ElementsAre("b2"));
	EXPECT_EQ(EngineObject::FindObjectOfType<IMarker>()->Label(), "r");
	// Root comes first in the walk, so its transform is the first one found.
	EXPECT_EQ(EngineObject::FindObjectOfType<Transform>(), &SceneObject::Find("Root")->GetTransform());

	// A bare name matches at any depth, as "A1" does, while a query with slashes is a path
	// starting at a root. "Under" and "Root/Off" exist but are inactive, so both must give null
	// just like the missing names.
	const struct
	{
		const char* Query;
		const char* ExpectedPath; // nullptr: not found
	} finds[] = {
		{"A1", "Root/A/A1"}, {"Root/B", "Root/B"},  {"Root/A/A1", "Root/A/A1"}, {"ExtraRoot", "ExtraRoot"},
		{"Under", nullptr},  {"Root/Off", nullptr}, {"Root/Missing", nullptr},  {"Missing", nullptr},
	};
	for (const auto& find : finds)
	{
		SCOPED_TRACE(find.Query);
		const SceneObject* found = SceneObject::Find(find.Query);
		if (find.ExpectedPath == nullptr)
		{
			EXPECT_EQ(found, nullptr);
		}
		else
		{
			ASSERT_NE(found, nullptr);
			EXPECT_EQ(found->FullPath(), find.ExpectedPath);
		}
	}
	EXPECT_EQ(SceneObject::FindRoot("ExtraRoot")->Name(), "ExtraRoot");
	EXPECT_EQ(SceneObject::FindRoot("A"), nullptr) << "only roots";
}

TEST_F(SceneObjects, TagFindsReturnActiveObjectsInFindOrder)
{
	BuildWorld();
	// The tags are set in an order that differs from the hierarchy: B comes before A1 here, yet
	// the result below lists A1 first. So the order must come from the walk and not from when a
	// tag was set.
	for (const char* name : {"B", "A1", "Under", "ExtraRoot"})
	{
		SceneObject* object = SceneObject::Find(name);
		if (object == nullptr)
		{
			// The global find can't see Under, so it is reached through Root's transform, which
			// does not skip inactive children.
			object = &SceneObject::Find("Root")->GetTransform().Find("Off/Under")->Object();
		}
		object->SetTag("Enemy");
	}
	EXPECT_EQ(SceneObject::Find("A")->Tag(), "Untagged");
	EXPECT_THAT(Names(SceneObject::FindObjectsWithTag("Enemy")), ElementsAre("A1", "B", "ExtraRoot"));
	EXPECT_EQ(SceneObject::FindWithTag("Enemy")->Name(), "A1");
	EXPECT_EQ(SceneObject::FindWithTag("Nobody"), nullptr);
}

TEST_F(SceneObjects, ComponentSearchesInChildrenAndParents)
{
	BuildWorld();
	const SceneObject& root = *SceneObject::Find("Root");
	const SceneObject& a1 = *SceneObject::Find("A1");
	const SceneObject& under = SceneObject::Find("Root")->GetTransform().Find("Off/Under")->Object();

	EXPECT_EQ(root.GetComponentInChildren<Marker>()->Label(), "r") << "self first";
	EXPECT_EQ(root.GetComponentInChildren<OtherMarker>()->Label(), "b2");
	EXPECT_THAT(Labels(root.GetComponentsInChildren<Marker>()), ElementsAre("r", "a", "a1", "b", "b2"));
	// With inactive objects included, "off" and "under" appear at their sibling position before
	// "b", not at the end of the list.
	EXPECT_THAT(Labels(root.GetComponentsInChildren<IMarker>(true)),
	            ElementsAre("r", "a", "a1", "off", "under", "b", "b2"));
	// The search starts at the object itself, but Under is inactive, so even its own marker is
	// left out unless inactive objects are asked for.
	EXPECT_EQ(under.GetComponentInChildren<Marker>(), nullptr);
	EXPECT_EQ(under.GetComponentInChildren<Marker>(true)->Label(), "under");

	EXPECT_EQ(a1.GetComponentInParent<Marker>()->Label(), "a1") << "self first";
	EXPECT_EQ(a1.GetComponentInParent<OtherMarker>(), nullptr);
	// The way up is Under, Off, Root. The first two are inactive, so Root's marker is the nearest
	// match.
	EXPECT_EQ(under.GetComponentInParent<Marker>()->Label(), "r") << "inactive objects are skipped";
	EXPECT_EQ(under.GetComponentInParent<Marker>(true)->Label(), "under");
	EXPECT_THAT(Labels(SceneObject::Find("B")->GetComponents<Marker>()), ElementsAre("b", "b2"));
	EXPECT_EQ(SceneObject::Find("B")->GetComponent<Transform>(), &SceneObject::Find("B")->GetTransform());
}

TEST_F(SceneObjects, TransformFindSeesInactiveDirectChildrenAndPaths)
{
	BuildWorld();
	const Transform& root = SceneObject::Find("Root")->GetTransform();
	ASSERT_NE(root.Find("Off"), nullptr);
	EXPECT_EQ(root.Find("Off")->Object().FullPath(), "Root/Off");
	EXPECT_EQ(root.Find("Off/Under")->Object().FullPath(), "Root/Off/Under");
	EXPECT_EQ(root.Find("A1"), nullptr) << "a name is a direct child only";
	// "a" is the label of the marker on A, and the object's name differs in case, so neither may
	// produce a match.
	EXPECT_EQ(root.Find("a"), nullptr) << "names compare ordinally";
}

TEST_F(SceneObjects, PropertiesAndGuards)
{
	SceneObject& object = SceneObject::Create("Thing");
	EXPECT_EQ(object.Tag(), "Untagged");
	EXPECT_EQ(object.Layer(), 0);
	object.SetLayer(31);
	EXPECT_EQ(object.Layer(), 31);
	// Valid layers run from 0 to 31. A refused value throws before anything is stored, so the
	// layer is still 31 afterwards.
	EXPECT_THROW(object.SetLayer(32), AssertionException);
	EXPECT_THROW(object.SetLayer(-1), AssertionException);
	EXPECT_EQ(object.Layer(), 31);
	// An object has its transform from creation, and a second one is refused, as is a null
	// component. The count of one below shows that neither attempt left anything behind.
	EXPECT_THROW(object.AttachComponent(std::make_unique<Transform>()), AssertionException);
	EXPECT_THROW(object.AttachComponent(nullptr), AssertionException);
	ASSERT_EQ(object.Components().size(), 1u);

	const SceneObject& later = SceneObject::Create("Later");
	EXPECT_LT(object.InstanceId(), later.InstanceId()) << "creation ids grow in creation order";
	EXPECT_EQ(&object.GetScene(), &SceneManager::GetActiveScene());
}

} // namespace
} // namespace platform::core::testing
