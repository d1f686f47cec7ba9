/*
 * Checks transform arithmetic, parent and child links, sibling order and change tracking against
 * values worked out by hand. Many cases share one parent that is moved, turned and scaled, so that
 * leaving out any of the three, or applying them in the wrong order, gives a different number. The
 * later tests cover what a hierarchy change brings with it: scene membership, activation
 * callbacks, refused cycles and the replacement of a transform by another type. Objects are
 * created through SceneObject, and the tests work on the references it returns.
 */
#include "platform/core/Transform.h"

#include "CoreTestSupport.h"
#include "platform/core/Handle.h"
#include "platform/core/ISceneSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <gmock/gmock.h>

namespace platform::core::testing
{
namespace
{

using math::Quaternion;
using math::Vector3;
using ::testing::ElementsAre;

// Compares each axis on its own with a tolerance of 0.0001, because rotations leave small rounding
// errors. A failure message names the axis and prints the whole vector.
void ExpectNear(Vector3 actual, Vector3 expected)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "x of (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
	EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "y of (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
	EXPECT_NEAR(actual.z, expected.z, 1e-4f) << "z of (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Reads the children by index, so the result shows the current sibling order.
std::vector<std::string> ChildNames(const Transform& parent)
{
	std::vector<std::string> names;
	names.reserve(static_cast<std::size_t>(parent.ChildCount()));
	for (int i = 0; i < parent.ChildCount(); ++i)
	{
		names.push_back(parent.GetChild(i).Object().Name());
	}
	return names;
}

class Transforms : public CoreTest
{
protected:
	// At (10, 0, 0), turned 90 degrees about +y (its +z is world +x, its +x is world -z), scale 2.
	Transform& MakeParent()
	{
		Transform& parent = SceneObject::Create("Parent").GetTransform();
		parent.SetPosition({10.0f, 0.0f, 0.0f});
		parent.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
		parent.SetLocalScale({2.0f, 2.0f, 2.0f});
		return parent;
	}
};

TEST_F(Transforms, PointDirectionAndVectorConversionsMatchHandComputedValues)
{
	const Transform& parent = MakeParent();
	// Points use scale, rotation and position: (0, 0, 1) is scaled to 2, turned onto +x and moved
	// by 10, giving (12, 0, 0). The inverse runs backwards: the origin minus the position is (-10,
	// 0, 0), which turns to (0, 0, -10) and halves to -5. Vectors leave out the position, and
	// directions leave out the scale too, so their length stays 1.
	const struct
	{
		const char* Name;
		// A member function pointer lets one table drive six different conversions, as they all
		// share this signature.
		Vector3 (Transform::*Convert)(Vector3) const;
		Vector3 Input;
		Vector3 Expected;
	} cases[] = {
		{"TransformPoint forward", &Transform::TransformPoint, {0, 0, 1}, {12, 0, 0}},
		{"TransformPoint right", &Transform::TransformPoint, {1, 0, 0}, {10, 0, -2}},
		{"TransformPoint up", &Transform::TransformPoint, {0, 1, 0}, {10, 2, 0}},
		{"InverseTransformPoint", &Transform::InverseTransformPoint, {12, 0, 0}, {0, 0, 1}},
		{"InverseTransformPoint origin", &Transform::InverseTransformPoint, {0, 0, 0}, {0, 0, -5}},
		{"TransformDirection", &Transform::TransformDirection, {0, 0, 1}, {1, 0, 0}},
		{"InverseTransformDirection", &Transform::InverseTransformDirection, {1, 0, 0}, {0, 0, 1}},
		{"TransformVector", &Transform::TransformVector, {0, 0, 1}, {2, 0, 0}},
		{"InverseTransformVector", &Transform::InverseTransformVector, {2, 0, 0}, {0, 0, 1}},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.Name);
		ExpectNear((parent.*test.Convert)(test.Input), test.Expected);
	}
	ExpectNear(parent.Forward(), {1, 0, 0});
	ExpectNear(parent.Right(), {0, 0, -1});
	ExpectNear(parent.Up(), {0, 1, 0});
	// The matrices must agree with the point conversions above, so the same input and result are
	// used again.
	ExpectNear(parent.LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 1}), {12, 0, 0});
	ExpectNear(parent.WorldToLocalMatrix().MultiplyPoint3x4({12, 0, 0}), {0, 0, 1});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalValues)
{
	Transform& parent = MakeParent();
	Transform& kept = SceneObject::Create("Kept").GetTransform();
	kept.SetPosition({10.0f, 0.0f, 4.0f});
	Transform& local = SceneObject::Create("Local").GetTransform();
	local.SetLocalPosition({1.0f, 0.0f, 0.0f});

	// With true the world pose is kept and the local values are recomputed. The offset from the
	// parent is (0, 0, 4), world +z is the parent's -x, and dividing by scale 2 gives -2. The
	// local scale becomes 0.5 to cancel the parent's 2.
	ASSERT_TRUE(kept.SetParent(&parent, true));
	ExpectNear(kept.Position(), {10, 0, 4});
	ExpectNear(kept.LocalPosition(), {-2, 0, 0});
	ExpectNear(kept.LocalScale(), {0.5f, 0.5f, 0.5f});
	ExpectNear(kept.LossyScale(), {1, 1, 1});
	ExpectNear(kept.Forward(), {0, 0, 1});

	// With false the local values stay and the world pose follows from the new parent: local x of
	// 1 becomes 2 units along world -z, and forward now points along +x.
	ASSERT_TRUE(local.SetParent(&parent, false));
	ExpectNear(local.LocalPosition(), {1, 0, 0});
	ExpectNear(local.Position(), {10, 0, -2});
	ExpectNear(local.Forward(), {1, 0, 0});

	parent.SetPosition({0.0f, 5.0f, 0.0f});
	ExpectNear(local.Position(), {0, 5, -2}); // children follow a moved parent
	// Without the second argument the world pose is kept, so the parent's scale of 2 has to move
	// into the local scale.
	local.SetParent(nullptr);
	ExpectNear(local.Position(), {0, 5, -2});
	ExpectNear(local.LocalScale(), {2, 2, 2});
	EXPECT_EQ(local.Parent(), nullptr);
}

TEST_F(Transforms, LossyScaleMultipliesDownTheChain)
{
	Transform& parent = SceneObject::Create("Parent").GetTransform();
	parent.SetLocalScale({2.0f, 2.0f, 2.0f});
	Transform& child = SceneObject::Create("Child", &parent.Object()).GetTransform();
	child.SetLocalScale({1.0f, 3.0f, 1.0f});
	child.SetLocalPosition({0.0f, 1.0f, 0.0f});
	// Scales multiply per axis, so y is 2 * 3 = 6. The child's position is scaled by the parent
	// alone, hence 2 and not 6.
	ExpectNear(child.LossyScale(), {2, 6, 2});
	ExpectNear(child.Position(), {0, 2, 0});
}

TEST_F(Transforms, LookAtTurnsForwardTowardsTheTarget)
{
	// The up vector is just a hint and is made perpendicular to forward: for the target at 45
	// degrees the resulting up leans back to (0, 0.707, -0.707). The last row looks straight up,
	// where Vector3::Up would be parallel to the view direction, so it passes another hint.
	const struct
	{
		Vector3 Target;
		Vector3 WorldUp;
		Vector3 Forward;
		Vector3 Up;
	} cases[] = {
		{{5, 0, 0}, Vector3::Up(), {1, 0, 0}, {0, 1, 0}},
		{{0, 0, -3}, Vector3::Up(), {0, 0, -1}, {0, 1, 0}},
		{{0, 4, 4}, Vector3::Up(), {0, 0.70710678f, 0.70710678f}, {0, 0.70710678f, -0.70710678f}},
		{{0, 2, 0}, Vector3::Forward(), {0, 1, 0}, {0, 0, 1}},
	};
	for (const auto& test : cases)
	{
		// Each case uses a new object at the origin, so the target position is also the direction
		// to look in.
		Transform& transform = SceneObject::Create("Looker").GetTransform();
		transform.LookAt(test.Target, test.WorldUp);
		ExpectNear(transform.Forward(), test.Forward);
		ExpectNear(transform.Up(), test.Up);
	}
	Transform& still = SceneObject::Create("Still").GetTransform();
	still.SetPosition({1.0f, 1.0f, 1.0f});
	still.SetEulerAngles({0.0f, 45.0f, 0.0f});
	still.LookAt(Vector3{1.0f, 1.0f, 1.0f});
	ExpectNear(still.EulerAngles(), {0, 45, 0}); // looking at its own position changes nothing
	Transform& target = SceneObject::Create("Target").GetTransform();
	target.SetPosition({1.0f, 1.0f, -4.0f});
	// The overload that takes a transform aims at its position. The two points differ by -5 in z
	// alone, so forward is -z.
	still.LookAt(target);
	ExpectNear(still.Forward(), {0, 0, -1});
}

TEST_F(Transforms, RotationsAboutOwnAxesWorldAxesAndAPoint)
{
	Transform& parent = SceneObject::Create("Parent").GetTransform();
	parent.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
	Transform& selfTurned = SceneObject::Create("Self", &parent.Object()).GetTransform();
	Transform& worldTurned = SceneObject::Create("World", &parent.Object()).GetTransform();

	selfTurned.Rotate({90.0f, 0.0f, 0.0f}, Space::Self); // pitch about its own x (world -z)
	// The parent's turn makes the child's forward world +x. Pitching by 90 degrees about its own
	// right axis tips that straight down.
	ExpectNear(selfTurned.Forward(), {0, -1, 0});
	worldTurned.Rotate({90.0f, 0.0f, 0.0f}, Space::World); // about world x: forward (+x) stays
	ExpectNear(worldTurned.Forward(), {1, 0, 0});
	ExpectNear(worldTurned.Up(), {0, 0, 1});

	Transform& orbiter = SceneObject::Create("Orbiter").GetTransform();
	orbiter.SetPosition({1.0f, 0.0f, 0.0f});
	// Turning about a point changes the position and the orientation by the same rotation: (1, 0,
	// 0) goes to (0, 0, -1), and forward goes from +z to +x.
	orbiter.RotateAround({0.0f, 0.0f, 0.0f}, Vector3::Up(), 90.0f);
	ExpectNear(orbiter.Position(), {0, 0, -1});
	ExpectNear(orbiter.Forward(), {1, 0, 0});

	// The input has length 2, but the resulting forward has length 1, so callers need not
	// normalise it.
	orbiter.SetForward({0.0f, 0.0f, -2.0f});
	ExpectNear(orbiter.Forward(), {0, 0, -1});
	// In its own space +z is now world -z, so moving by 3 takes z from -1 to -4. The world move
	// after it ignores the orientation.
	orbiter.Translate({0.0f, 0.0f, 3.0f}, Space::Self);
	ExpectNear(orbiter.Position(), {0, 0, -4});
	orbiter.Translate({1.0f, 0.0f, 0.0f}, Space::World);
	ExpectNear(orbiter.Position(), {1, 0, -4});
}

TEST_F(Transforms, SiblingOrderCanBeChanged)
{
	Transform& parent = SceneObject::Create("Parent").GetTransform();
	Transform& a = SceneObject::Create("A", &parent.Object()).GetTransform();
	Transform& b = SceneObject::Create("B", &parent.Object()).GetTransform();
	Transform& c = SceneObject::Create("C", &parent.Object()).GetTransform();
	EXPECT_EQ(c.SiblingIndex(), 2);

	c.SetSiblingIndex(0);
	EXPECT_THAT(ChildNames(parent), ElementsAre("C", "A", "B"));
	c.SetAsLastSibling();
	EXPECT_THAT(ChildNames(parent), ElementsAre("A", "B", "C"));
	b.SetAsFirstSibling();
	EXPECT_THAT(ChildNames(parent), ElementsAre("B", "A", "C"));
	// An index beyond either end is clamped: 99 means last and -5 means first.
	a.SetSiblingIndex(99);
	EXPECT_THAT(ChildNames(parent), ElementsAre("B", "C", "A"));
	a.SetSiblingIndex(-5);
	EXPECT_THAT(ChildNames(parent), ElementsAre("A", "B", "C"));
	// Parent and three children make four. Reordering must neither drop a transform nor list it
	// twice.
	EXPECT_EQ(SceneObject::FindObjectsOfType<Transform>().size(), 4u);

	Transform& otherRoot = SceneObject::Create("Other").GetTransform();
	otherRoot.SetAsFirstSibling();
	EXPECT_EQ(SceneManager::GetActiveScene().GetRoot(0).Name(), "Other") << "roots are siblings in their scene";
	// Other took index 0 among the roots, which pushed Parent to 1.
	EXPECT_EQ(parent.SiblingIndex(), 1);
}

TEST_F(Transforms, ChangeStampsGrowWhenAnAncestorMoves)
{
	Transform& root = SceneObject::Create("Root").GetTransform();
	Transform& child = SceneObject::Create("Child", &root.Object()).GetTransform();
	Transform& sibling = SceneObject::Create("Sibling").GetTransform();
	// The flags are cleared first, so that a change seen later must come from the move and not
	// from the set-up.
	child.SetHasChanged(false);
	sibling.SetHasChanged(false);
	const std::uint64_t before = child.ChangeStamp();
	EXPECT_FALSE(child.HasChanged());

	// Only the root is moved. The child's local values stay the same, but its world pose changes,
	// so it has to be marked too, while the unrelated root is not.
	root.SetLocalPosition({1.0f, 0.0f, 0.0f});
	EXPECT_GT(child.ChangeStamp(), before);
	EXPECT_TRUE(child.HasChanged());
	EXPECT_FALSE(sibling.HasChanged());
	ExpectNear(child.Position(), {1, 0, 0});

	child.SetHasChanged(false);
	// Clearing the flag on the child must not cut it off from later moves of its ancestor.
	root.SetLocalPosition({2.0f, 0.0f, 0.0f});
	EXPECT_TRUE(child.HasChanged()) << "a second move after the watcher cleared the flag";
	ExpectNear(child.Position(), {2, 0, 0});
}

TEST_F(Transforms, InvalidReparentingIsRefusedAndChangesNothing)
{
	Transform& root = SceneObject::Create("Root").GetTransform();
	Transform& child = SceneObject::Create("Child", &root.Object()).GetTransform();
	Transform& grandChild = SceneObject::Create("GrandChild", &child.Object()).GetTransform();

	// Placing a transform below its own descendant, or below itself, would close a loop and detach
	// it from any root. Both are refused with false and one logged error each.
	EXPECT_FALSE(root.SetParent(&grandChild, true));
	EXPECT_FALSE(root.SetParent(&root, false));
	EXPECT_EQ(root.Parent(), nullptr);
	EXPECT_EQ(grandChild.Parent(), &child);
	EXPECT_EQ(logs.Count(LogLevel::Error), 2u);
	EXPECT_TRUE(grandChild.IsChildOf(root));
	EXPECT_FALSE(root.IsChildOf(grandChild));
	EXPECT_EQ(&grandChild.Root(), &root);
}

TEST_F(Transforms, ReparentingMovesSubtreesAcrossScenesAndUpdatesActivation)
{
	SceneManager::SetSceneSource(std::make_unique<FunctionSceneSource>(
		[](std::string_view, Scene& scene)
		{
			scene.CreateObject("MapRoot");
			return true;
		}));
	const auto load = SceneManager::LoadSceneAsync("Map", LoadSceneMode::Additive);
	ASSERT_TRUE(app.StepUntil([&] { return load->IsDone(); }, 5));
	SceneObject& mapRoot = *SceneObject::Find("MapRoot");
	SceneObject& mover = SceneObject::Create("Mover");
	SceneObject& carried = SceneObject::Create("Carried", &mover);
	carried.AddComponent<Recorder>(log, "carried");
	// Drops the wake and enable entries of the set-up, so the check at the end sees nothing but
	// what the moves caused.
	log.Take();

	// The whole subtree changes scene with its top object, so the child is asked and not the moved
	// object itself.
	mover.GetTransform().SetParent(&mapRoot.GetTransform(), true);
	EXPECT_EQ(carried.GetScene().Name(), "Map");
	mover.GetTransform().SetParent(nullptr, true);
	EXPECT_EQ(mover.GetScene().Name(), "Map") << "unparenting keeps the scene";
	EXPECT_EQ(SceneManager::GetSceneByName("Map")->RootCount(), 2);

	// Mover is a root of its own at this point, so this doesn't affect it yet. It becomes inactive
	// through the reparenting that follows.
	mapRoot.SetActive(false);
	mover.GetTransform().SetParent(&mapRoot.GetTransform(), false);
	EXPECT_FALSE(carried.ActiveInHierarchy());
	// A single entry also shows that crossing into another scene caused no callbacks; only the
	// loss of activity did.
	EXPECT_THAT(log.Take(), ElementsAre("carried.OnDisable"));
}

// Adds nothing to Transform. It gives the replacement test a different type to build.
class RectLike : public Transform
{
};

TEST_F(Transforms, ReplacingTheTransformKeepsHierarchyAndPose)
{
	Transform& root = SceneObject::Create("Root").GetTransform();
	// Siblings on both sides make the slot visible: a replacement that was appended at the end
	// would have index 2 and not 1.
	SceneObject::Create("Before", &root.Object());
	SceneObject& object = SceneObject::Create("Panel", &root.Object());
	SceneObject::Create("After", &root.Object());
	Transform& child = SceneObject::Create("Child", &object).GetTransform();
	object.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
	child.SetLocalPosition({0.0f, 1.0f, 0.0f});
	// The handle is how the test observes that the old transform is gone. A plain reference to it
	// must not be used after the replacement.
	const Handle<Transform> old = object.GetTransform();

	RectLike& rect = object.ReplaceTransform<RectLike>();
	EXPECT_EQ(old, nullptr);
	EXPECT_EQ(&object.GetTransform(), &rect);
	EXPECT_EQ(object.GetComponent<Transform>(), &rect);
	EXPECT_EQ(object.Components().size(), 1u);
	EXPECT_EQ(rect.Parent(), &root);
	EXPECT_EQ(rect.SiblingIndex(), 1);
	EXPECT_THAT(ChildNames(rect), ElementsAre("Child"));
	// Children keep their identity and point to the new parent, so references to them stay usable.
	EXPECT_EQ(child.Parent(), &rect);
	ExpectNear(rect.LocalPosition(), {1, 2, 3});
	// The local offset of 1 in y is added to the replaced transform's (1, 2, 3), which shows that
	// the pose was carried over.
	ExpectNear(child.Position(), {1, 3, 3});
	EXPECT_EQ(object.FullPath(), "Root/Panel");
}

} // namespace
} // namespace platform::core::testing
