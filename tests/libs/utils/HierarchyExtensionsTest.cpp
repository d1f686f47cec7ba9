/*
 * Covers helpers that replace colour channels and ones that work on a scene tree: setting a layer
 * on a whole branch, removing children and copying placement. Tests that touch the scene make a
 * headless app first, and the removal test steps it because destruction takes effect when the
 * frame ends.
 */
#include "libs/utils/HierarchyExtensions.h"

#include "libs/utils/ColorExtensions.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace
{

using OlvernLib::Extensions::SceneObjectExtensions;
using OlvernLib::Extensions::TransformExtensions;
using platform::core::SceneObject;
using platform::math::Quaternion;
using platform::math::Vector3;

TEST(ColorExtensionsTest, ReplacesNamedChannels)
{
	using OlvernLib::Extensions::ColorExtensions;
	const platform::math::Color c{0.1f, 0.2f, 0.3f, 0.4f};
	// The letters in the name give the argument order: red becomes 1 and blue 0, while green 0.2
	// and alpha 0.4 carry over.
	const platform::math::Color rb = ColorExtensions::WithRB(c, 1, 0);
	EXPECT_FLOAT_EQ(rb.r, 1.0f);
	EXPECT_FLOAT_EQ(rb.g, 0.2f);
	EXPECT_FLOAT_EQ(rb.b, 0.0f);
	EXPECT_FLOAT_EQ(rb.a, 0.4f);
	EXPECT_FLOAT_EQ(ColorExtensions::WithGA(c, 0.9f, 0.8f).a, 0.8f);
	EXPECT_FLOAT_EQ(ColorExtensions::WithRGB(c, 0, 0, 0.5f).b, 0.5f);
	EXPECT_FLOAT_EQ(ColorExtensions::WithA(c, 1).r, 0.1f);
}

TEST(HierarchyExtensionsTest, LayerReachesGrandchildren)
{
	platform::core::HeadlessApp app;
	SceneObject& root = SceneObject::Create("Root");
	SceneObject& child = SceneObject::Create("Child", &root);
	SceneObject& grandchild = SceneObject::Create("Grandchild", &child);
	// A separate root that must keep layer 0, which shows that the change goes down the tree and
	// not across the scene.
	SceneObject& sibling = SceneObject::Create("Sibling");
	SceneObjectExtensions::SetLayerDownHierarchy(root, 7);
	EXPECT_EQ(root.Layer(), 7);
	EXPECT_EQ(child.Layer(), 7);
	EXPECT_EQ(grandchild.Layer(), 7);
	EXPECT_EQ(sibling.Layer(), 0);
}

TEST(HierarchyExtensionsTest, DestroyChildrenAtTheEndOfTheFrame)
{
	platform::core::HeadlessApp app;
	SceneObject& root = SceneObject::Create("Root");
	TransformExtensions::DestroyChildren(root.GetTransform());
	EXPECT_EQ(root.GetTransform().ChildCount(), 0);
	SceneObject::Create("A", &root);
	SceneObject::Create("B", &root);
	TransformExtensions::DestroyChildren(root.GetTransform());
	// The children may stay attached until the frame ends, so the count is read after one step.
	app.Step(0.02);
	EXPECT_EQ(root.GetTransform().ChildCount(), 0);
	EXPECT_EQ(SceneObject::Find("Root"), &root);
}

TEST(HierarchyExtensionsTest, PlacementCopiesWorldOrLocalValues)
{
	platform::core::HeadlessApp app;
	SceneObject& parent = SceneObject::Create("Parent");
	parent.GetTransform().SetPosition({10, 0, 0});
	SceneObject& other = SceneObject::Create("Other", &parent);
	other.GetTransform().SetLocalPosition({1, 2, 3});
	other.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
	SceneObject& target = SceneObject::Create("Target");

	// World position is copied: parent 10 plus local 1 gives x = 11. The local variant below
	// copies {1, 2, 3} as it is, although other has a parent and target has none.
	TransformExtensions::SetPositionAndRotation(target.GetTransform(), other.GetTransform());
	EXPECT_EQ(target.GetTransform().Position(), (Vector3{11, 2, 3}));
	TransformExtensions::SetLocalPositionAndRotation(target.GetTransform(), other.GetTransform());
	EXPECT_EQ(target.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
	EXPECT_NEAR(Quaternion::Angle(target.GetTransform().LocalRotation(), other.GetTransform().LocalRotation()), 0.0f,
	            1e-3f);
}

} // namespace
