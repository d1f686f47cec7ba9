/*
 * Exercises small scene helpers on live objects: layer masks, name search and paths, component
 * lookup by interface, and components that link, spin, deactivate or dispose. A test that needs a
 * scene creates its HeadlessApp before any object and moves time forward only by stepping it. That
 * makes it visible which effects are immediate and which wait for a frame.
 */
#include "libs/utils/SceneObjectTools.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::SceneObject;
using platform::math::Quaternion;
using platform::math::Vector3;
using namespace TavrikLib::Utils;

TEST(SceneObjectToolsTest, LayerMaskBitsWrap)
{
	// Only bit 3 is set. Layer 35 matches too because 35 modulo 32 is 3, so the layer number wraps
	// within the 32 bits of the mask.
	constexpr std::uint32_t mask = 1u << 3;
	EXPECT_TRUE(LayerUtils::IsIntersect(mask, 3));
	EXPECT_TRUE(LayerUtils::IsIntersect(mask, 35));
	EXPECT_FALSE(LayerUtils::IsIntersect(mask, 4));
}

TEST(SceneObjectToolsTest, HierarchySearchAndPaths)
{
	platform::core::HeadlessApp app;
	SceneObject& root = SceneObject::Create("Root");
	SceneObject& first = SceneObject::Create("First", &root);
	SceneObject& deep = SceneObject::Create("Target", &first);
	SceneObject::Create("Target", &root);
	// Two objects are named Target. The one under First is expected, which a depth-first walk
	// meets first; a breadth-first walk would return the direct child of Root.
	EXPECT_EQ(ExtensionMethods::FindInChildren(root, "Target"), &deep);
	// The search covers descendants only, so the starting object does not find itself.
	EXPECT_EQ(ExtensionMethods::FindInChildren(root, "Root"), nullptr);
	EXPECT_EQ(ExtensionMethods::FindInChildren(root.GetTransform(), "Missing"), nullptr);
	EXPECT_EQ(ExtensionMethods::FullPath(deep.GetTransform()), "Root/First/Target");
	EXPECT_EQ(ExtensionMethods::FullPath(root.GetTransform()), "Root");

	LayerUtils::ChangeLayersRecursively(root.GetTransform(), 5);
	// Target is a grandchild of Root, so the change has to go deeper than the direct children.
	EXPECT_EQ(deep.Layer(), 5);
	EXPECT_THROW(LayerUtils::ChangeLayersRecursively(root, "NoSuchLayerName"), std::invalid_argument);
}

// Has no relation to Component, so a component can match it only through its own dynamic type.
struct IShape
{
	virtual ~IShape() = default;
};
class Square : public platform::core::Component, public IShape
{
};
class Plain : public platform::core::Component
{
};

TEST(SceneObjectToolsTest, ComponentsByInterface)
{
	platform::core::HeadlessApp app;
	SceneObject& object = SceneObject::Create("Shapes");
	Plain& plain = object.AddComponent<Plain>();
	Square& a = object.AddComponent<Square>();
	Square& b = object.AddComponent<Square>();
	// The search may start from any component: Plain does not implement IShape, but its object
	// carries two Squares and the first one added is returned.
	EXPECT_EQ(EngineObjectExtension::GetInterface<IShape>(plain), static_cast<IShape*>(&a));
	EXPECT_EQ(EngineObjectExtension::GetInterfaces<IShape>(object),
	          (std::vector<IShape*>{static_cast<IShape*>(&a), static_cast<IShape*>(&b)}));
	EXPECT_TRUE(EngineObjectExtension::GetInterfaces<IShape>(SceneObject::Create("Empty")).empty());
}

TEST(SceneObjectToolsTest, LinkRotateDeactivateDispose)
{
	platform::core::HeadlessApp app;
	SceneObject& leader = SceneObject::Create("Leader");
	leader.GetTransform().SetPosition({1, 2, 3});
	leader.GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
	SceneObject& follower = SceneObject::Create("Follower");
	LinkTransform& link = follower.AddComponent<LinkTransform>();
	app.Step();
	// Without a target the link leaves its object where it was.
	EXPECT_EQ(follower.GetTransform().Position(), Vector3{});
	link.Offset = {0, 1, 0};
	link.IsInheritRotation = true;
	link.SetTarget(&leader.GetTransform());
	// SetTarget places the follower at once, without a step: (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
	// The offset lies along the leader's rotation axis, so the 90 degree turn does not change the
	// sum.
	EXPECT_EQ(follower.GetTransform().Position(), (Vector3{1, 3, 3}));
	leader.GetTransform().SetPosition({5, 0, 0});
	// Later moves of the leader reach the follower only when a frame runs.
	app.Step();
	EXPECT_EQ(follower.GetTransform().Position(), (Vector3{5, 1, 0}));
	EXPECT_NEAR(Quaternion::Angle(follower.GetTransform().Rotation(), leader.GetTransform().Rotation()), 0.0f, 1e-3f);

	SceneObject& spinner = SceneObject::Create("Spinner");
	spinner.AddComponent<SimpleRotateTransform>().Speed = {0, 90, 0};
	app.StepFor(1.0);
	// 90 degrees per second for one second; the tolerance leaves room for the time being cut into
	// frames.
	EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().y, 90.0f, 3.0f);

	SceneObject& once = SceneObject::Create("Once");
	once.AddComponent<DeactivateObjectOnStart>();
	EXPECT_TRUE(once.ActiveSelf());
	app.Step();
	EXPECT_FALSE(once.ActiveSelf());

	int disposed = 0;
	SceneObject& holder = SceneObject::Create("Holder");
	holder.AddComponent<DisposableHandler>().Content = [&disposed] { ++disposed; };
	SceneObject::Create("Empty").AddComponent<DisposableHandler>();
	// The content runs inside this call, so the counter can be read without stepping. The counter
	// is captured by reference and has to outlive the holder.
	SceneObject::DestroyNow(holder);
	EXPECT_EQ(disposed, 1);
}

} // namespace
