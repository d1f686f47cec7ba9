/*
 * Runs revealers, hideables and walls together under a headless engine and checks who sees whom.
 * Revealers register with the single world, or wait for it when it does not exist yet. Stepping
 * the app casts their fans and then updates the fan meshes and the lists linking revealers and
 * hideables; a hideable is shown while at least one revealer sees it. Point tests and enabling or
 * disabling act at once, without a step. The registries are static, so several tests check that
 * nothing stays behind in them.
 */
#include "match/ai/fog/FogOfWarWorld.h"

#include "match/ai/fog/FogOfWarComponentTypes.h"
#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/FogOfWarRevealer3D.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectDocumentLoader.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace FOW;
using platform::core::EngineObject;
using platform::core::HeadlessApp;
using platform::core::LogCapture;
using platform::core::LogLevel;
using platform::core::SceneObject;
using platform::math::Vector3;

constexpr int WallLayer = 3;
// Layer 3 as a bit is 8, the same value the document test gives as its obstacle mask.
constexpr std::uint32_t WallMask = 1u << WallLayer;

/// Destroys its target in its first update (after the world's, which was created before it).
class DestroyInUpdate : public platform::core::Component
{
public:
	SceneObject* target = nullptr;

protected:
	void Update() override
	{
		if (target != nullptr)
		{
			EngineObject::DestroyNow(*target);
			// Cleared so that the next frame does not destroy the same object again.
			target = nullptr;
		}
	}
};

// Builds each scene object inactive, configures it and only then activates it, so that the first
// enable already works with the final settings. Walls are the exception: they are created active.
class FogOfWarWorldTest : public ::testing::Test
{
protected:
	FogOfWarWorld& MakeWorld(int capacity = FogOfWarWorld::DefaultMaxRevealers)
	{
		SceneObject& object = SceneObject::Create("World");
		object.SetActive(false);
		FogOfWarWorld& world = object.AddComponent<FogOfWarWorld>();
		// Set before activation, because revealers that are already waiting register as soon as
		// the world wakes and are held to this limit.
		world.SetMaxPossibleRevealers(capacity);
		object.SetActive(true);
		return world;
	}

	FogOfWarRevealer3D& MakeRevealer(const std::string& name, Vector3 at, float viewAngle = 360.0f)
	{
		SceneObject& object = SceneObject::Create(name);
		object.SetActive(false);
		object.GetTransform().SetPosition(at);
		FogOfWarRevealer3D& revealer = object.AddComponent<FogOfWarRevealer3D>();
		revealer.SetViewAngle(viewAngle);
		revealer.SetViewRadius(10.0f);
		// Sight is stopped only by this mask, so walls must sit on WallLayer to matter.
		revealer.SetObstacleMask(WallMask);
		object.SetActive(true);
		return revealer;
	}

	/// A hideable that records every state it announces ("hidden" / "shown").
	FogOfWarHideable& MakeHideable(const std::string& name, Vector3 at, std::vector<std::string>& heard)
	{
		SceneObject& object = SceneObject::Create(name);
		object.SetActive(false);
		object.GetTransform().SetPosition(at);
		FogOfWarHideable& hideable = object.AddComponent<FogOfWarHideable>();
		hideable.SetRadius(0.4f);
		// Added while the object is inactive; a later listener would miss the two "hidden"
		// announcements of the first enable.
		hideable.onStateChanged.AddCallable([&heard](bool hidden) { heard.push_back(hidden ? "hidden" : "shown"); });
		object.SetActive(true);
		return hideable;
	}

	static platform::physics::BoxCollider& MakeWall(Vector3 at, Vector3 size)
	{
		SceneObject& object = SceneObject::Create("Wall");
		object.SetLayer(WallLayer);
		object.GetTransform().SetPosition(at);
		platform::physics::BoxCollider& box = object.AddComponent<platform::physics::BoxCollider>();
		box.SetSize(size);
		return box;
	}

	// Being a fixture member, the engine exists before a test body creates its first object and
	// outlives that body.
	HeadlessApp app;
	using Heard = std::vector<std::string>;
};

TEST_F(FogOfWarWorldTest, RevealersEnabledBeforeTheWorldRegisterInOrderWhenItWakes)
{
	FogOfWarRevealer3D& first = MakeRevealer("First", {0, 0, 0});
	FogOfWarRevealer3D& second = MakeRevealer("Second", {5, 0, 0});
	EXPECT_FALSE(first.IsRegistered());
	FogOfWarWorld& world = MakeWorld();
	ASSERT_EQ(world.Revealers().size(), 2u);
	EXPECT_EQ(world.Revealers()[0], &first);
	EXPECT_EQ(world.Revealers()[1], &second);
	// IndexID is the revealer's position in the world's list, so it has to change whenever the
	// list is rearranged.
	EXPECT_EQ(second.IndexID(), 1);
	EXPECT_EQ(FogOfWarRevealer3D::MaskMeshes().size(), 2u);

	LogCapture log;
	// A second registration is refused with a warning and leaves the list at two entries.
	first.registerRevealer();
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tried to double register revealer"));
	EXPECT_EQ(world.Revealers().size(), 2u);

	first.SetEnabled(false); // the last one moves into the freed slot
	ASSERT_EQ(world.Revealers().size(), 1u);
	EXPECT_EQ(world.Revealers()[0], &second);
	// Removing slot 0 of two moves the last entry, Second, from index 1 to 0. Order is therefore
	// not kept after a removal.
	EXPECT_EQ(second.IndexID(), 0);
	EXPECT_EQ(FogOfWarRevealer3D::MaskMeshes().size(), 1u);
}

TEST_F(FogOfWarWorldTest, AFullRegistryRefusesFurtherRevealers)
{
	FogOfWarWorld& world = MakeWorld(2);
	MakeRevealer("A", {0, 0, 0});
	MakeRevealer("B", {1, 0, 0});
	// Capture starts before the third revealer is made, because the refusal is logged while that
	// one is being activated.
	LogCapture log;
	FogOfWarRevealer3D& third = MakeRevealer("C", {2, 0, 0});
	EXPECT_EQ(world.Revealers().size(), 2u);
	EXPECT_FALSE(third.IsRegistered());
	EXPECT_TRUE(log.Contains(LogLevel::Error, "registry is full"));
	third.CalculateLineOfSight(); // an unregistered eye computes nothing
	app.Step();
	EXPECT_EQ(third.MeshHolder(), nullptr);
	// Disabling a refused revealer must not free a slot that belongs to one of the two registered
	// ones.
	third.SetEnabled(false); // nothing to take back
	EXPECT_EQ(world.Revealers().size(), 2u);
}

TEST_F(FogOfWarWorldTest, TheMeshIsTheFanOfTheLastFrame)
{
	MakeWorld();
	FogOfWarRevealer3D& cone = MakeRevealer("Cone", {2, 0, 3}, 120.0f);
	// The wall is 1 deep around z = 7, so its front face is at 6.5, which is 3.5 from the eye at z
	// = 3. It is wide enough to catch the edge rays too: at 60 degrees they meet it about 6.1 to
	// the side.
	MakeWall({2, 0, 7}, {20, 4, 1}); // 3.5 ahead of the eye
	app.Step();
	const platform::render::Mesh& mesh = *cone.MeshHolder()->SharedMesh();
	ASSERT_EQ(mesh.VertexCount(), 61);
	EXPECT_EQ(mesh.IndexCount(), 3 * 60 - 3);
	EXPECT_EQ(mesh.GetIndexFormat(), platform::render::IndexFormat::UInt16);
	EXPECT_EQ(mesh.Vertices()[0], Vector3::Zero());
	// Vertex 30 is ray 29, heading 60 - 29 x 2 = 2 degrees. It meets the flat wall at z = 3.5 and
	// x = 3.5 x tan 2, about 0.12, which is why x has the wider tolerance.
	EXPECT_NEAR(mesh.Vertices()[30].z, 3.5f, 1e-3f) << "the middle ray stops at the wall, in local space";
	EXPECT_NEAR(mesh.Vertices()[30].x, 0.0f, 0.2f);
	EXPECT_EQ(cone.MeshHolder()->Object().Name(), "mask_mesh");
}

TEST_F(FogOfWarWorldTest, AUnitBehindAWallIsHiddenAndShownWhenTheWallStopsBlocking)
{
	MakeWorld();
	MakeRevealer("Eye", {0, 0, 0});
	// Covers z 3.5 to 4.5 and x -3 to 3. It cuts the line to the unit at z = 7 but lies ahead of
	// the one at (3, 0, 0), which stays in view.
	platform::physics::BoxCollider& wall = MakeWall({0, 0, 4}, {6, 4, 1});
	Heard heard;
	FogOfWarHideable& unit = MakeHideable("Unit", {0, 0, 7}, heard);
	Heard nearHeard;
	FogOfWarHideable& near = MakeHideable("Near", {3, 0, 0}, nearHeard);
	// A hideable starts out hidden, before any sight pass has run.
	EXPECT_TRUE(unit.IsHidden());
	app.Step();
	EXPECT_TRUE(unit.IsHidden());
	EXPECT_FALSE(near.IsHidden());
	// The first enable turns it hidden, then announces the state once more.
	EXPECT_EQ(heard, (Heard{"hidden", "hidden"}));
	EXPECT_EQ(nearHeard, (Heard{"hidden", "hidden", "shown"}));

	wall.SetEnabled(false);
	app.Step();
	EXPECT_FALSE(unit.IsHidden());
	wall.SetEnabled(true);
	app.Step();
	EXPECT_TRUE(unit.IsHidden());
	// Only changes are announced: one "shown" and one "hidden" for the two switches of the wall,
	// on top of the pair from enabling.
	EXPECT_EQ(heard, (Heard{"hidden", "hidden", "shown", "hidden"}));

	// 12 is beyond the view radius of 10. The wall goes off in the same step, so distance alone
	// keeps the unit hidden.
	unit.GetTransform().SetPosition({12, 0, 0}); // out of reach
	wall.SetEnabled(false);
	app.Step();
	EXPECT_TRUE(unit.IsHidden());
}

// Checks both ways of seeing, the fan cast during a step and the direct point test, against one
// box that is first a trigger and then solid.
TEST_F(FogOfWarWorldTest, TriggerVolumesDoNotBlockSight)
{
	MakeWorld();
	FogOfWarRevealer3D& eye = MakeRevealer("Eye", {0, 0, 0});
	// A zone between the eye and the unit, on the obstacle layer.
	platform::physics::BoxCollider& zone = MakeWall({0, 0, 4}, {6, 4, 1});
	zone.SetIsTrigger(true);
	Heard heard;
	FogOfWarHideable& unit = MakeHideable("Unit", {0, 0, 7}, heard);
	app.Step();
	EXPECT_FALSE(unit.IsHidden());
	EXPECT_TRUE(eye.TestPoint({0, 0, 7}));

	// The same zone solid blocks.
	zone.SetIsTrigger(false);
	app.Step();
	EXPECT_TRUE(unit.IsHidden());
	EXPECT_FALSE(eye.TestPoint({0, 0, 7}));
}

TEST_F(FogOfWarWorldTest, AnEyeInsideAColliderSeesNothingButATriggerAroundItHidesNothing)
{
	MakeWorld();
	FogOfWarRevealer3D& eye = MakeRevealer("Eye", {0, 0, 0});
	// Reaches 1.5 from the origin on every side, so all rays start inside it.
	platform::physics::BoxCollider& box = MakeWall({0, 0, 0}, {3, 3, 3});
	box.SetIsTrigger(true);
	Heard heard;
	FogOfWarHideable& unit = MakeHideable("Unit", {0, 0, 7}, heard);
	app.Step();
	EXPECT_FALSE(unit.IsHidden()) << "a sensor around the eye";

	box.SetIsTrigger(false);
	app.Step();
	EXPECT_TRUE(unit.IsHidden()) << "the eye is inside a wall";
	const platform::render::Mesh& mesh = *eye.MeshHolder()->SharedMesh();
	// With a reach of zero each ray ends at the eye, so all vertices fall together on the local
	// origin.
	for (const Vector3& vertex : mesh.Vertices())
	{
		EXPECT_LT(vertex.Magnitude(), 1e-4f) << "the fan has no area";
	}
}

// Both eyes stand 5 from the unit and reach 10. The unit keeps a list of who sees it and changes
// state only when that list fills or empties.
TEST_F(FogOfWarWorldTest, AHideableSeenByTwoRevealersStaysVisibleUntilBothLoseIt)
{
	MakeWorld();
	FogOfWarRevealer3D& left = MakeRevealer("Left", {-5, 0, 0});
	FogOfWarRevealer3D& right = MakeRevealer("Right", {5, 0, 0});
	Heard heard;
	FogOfWarHideable& unit = MakeHideable("Unit", {0, 0, 0}, heard);
	app.Step();
	EXPECT_FALSE(unit.IsHidden());
	EXPECT_EQ(unit.SeenBy().size(), 2u);

	left.SetEnabled(false);
	EXPECT_TRUE(left.HidersSeen().empty()) << "a disabled revealer lets go at once";
	EXPECT_EQ(unit.SeenBy().size(), 1u);
	EXPECT_FALSE(unit.IsHidden());

	// Moving, unlike disabling, takes effect with the next sight pass, hence the step.
	right.GetTransform().SetPosition({30, 0, 0});
	app.Step();
	EXPECT_TRUE(unit.IsHidden());
	EXPECT_TRUE(right.HidersSeen().empty());
	// The second eye adds no further "shown", and losing the first adds no "hidden".
	EXPECT_EQ(heard, (Heard{"hidden", "hidden", "shown", "hidden"}));
}

TEST_F(FogOfWarWorldTest, ADisabledHideableKeepsItsStateAndADestroyedOneLeavesNoReference)
{
	MakeWorld();
	FogOfWarRevealer3D& eye = MakeRevealer("Eye", {0, 0, 0});
	Heard heard;
	FogOfWarHideable& unit = MakeHideable("Unit", {2, 0, 0}, heard);
	app.Step();
	ASSERT_FALSE(unit.IsHidden());

	// Disabling takes the unit out of the world's list and the eye's list but leaves its last
	// state alone, so it stays shown without an announcement.
	unit.SetEnabled(false);
	EXPECT_FALSE(unit.IsHidden());
	EXPECT_TRUE(eye.HidersSeen().empty());
	EXPECT_TRUE(FogOfWarWorld::Hiders().empty());
	app.Step();
	EXPECT_EQ(heard, (Heard{"hidden", "hidden", "shown"})) << "disabling raises nothing";
	unit.SetEnabled(true);
	// Enabling starts over as hidden, with the same two announcements as the first time, until a
	// step finds it in view again.
	EXPECT_TRUE(unit.IsHidden());
	EXPECT_EQ(heard, (Heard{"hidden", "hidden", "shown", "hidden", "hidden"}));
	app.Step();
	EXPECT_FALSE(unit.IsHidden());

	// Destroyed between the world's update and the revealer's late update: the pending results still hold it.
	Heard otherHeard;
	FogOfWarHideable& other = MakeHideable("Other", {-2, 0, 0}, otherHeard);
	SceneObject::Create("Destroyer").AddComponent<DestroyInUpdate>().target = &unit.Object();
	app.Step();
	// The late update has to drop the destroyed unit from the results and still deliver the other
	// one.
	ASSERT_EQ(eye.HidersSeen().size(), 1u);
	EXPECT_EQ(eye.HidersSeen()[0], &other);
	EXPECT_EQ(FogOfWarWorld::Hiders().size(), 1u);
}

// Point tests are answered on the call: no step runs in this test, and a new wall counts
// immediately.
TEST_F(FogOfWarWorldTest, PointTestsFollowReachAngleAndObstacles)
{
	MakeWorld();
	FogOfWarRevealer3D& eye = MakeRevealer("Eye", {0, 0, 0}, 90.0f);
	eye.SetUnobscuredRadius(2.0f);
	EXPECT_TRUE(FogOfWarWorld::IsRevealed({0, 0, 5}));
	EXPECT_TRUE(eye.TestPoint({0, 0, -1.5f})) << "behind, but inside the unobscured radius";
	EXPECT_FALSE(eye.TestPoint({0, 0, -3})) << "behind";
	// The reach is exclusive: a point at exactly 10 is not seen.
	EXPECT_FALSE(eye.TestPoint({0, 0, 10})) << "at the reach";
	// The half angle is 45. (4, 5) lies at about 38.7 degrees and passes, (5.2, 5) at about 46.1
	// and fails.
	EXPECT_TRUE(eye.TestPoint({4, 0, 5}));
	EXPECT_FALSE(eye.TestPoint({5.2f, 0, 5})) << "outside the view angle";
	MakeWall({0, 0, -1}, {2, 2, 0.2f});
	// The unobscured radius lifts the angle limit, not the obstacles: the wall at z = -1 still
	// hides the point behind it.
	EXPECT_FALSE(eye.TestPoint({0, 0, -1.5f}));

	// A raised eye looks along the line to the point, not along the line from its feet.
	eye.SetEyeOffset(2.0f);
	// Covers heights 2.5 to 4 around z = 5. The level line at height 2 passes below it. The line
	// from 2 up to 3.25 at z = 9 is at about 2.66 when it meets the front face and is blocked,
	// while one from the feet would be at about 1.7 and slip under.
	MakeWall({0, 3.25f, 5}, {2, 1.5f, 0.5f});
	EXPECT_TRUE(eye.TestPoint({0, 2, 9}));
	EXPECT_FALSE(eye.TestPoint({0, 3.25f, 9}));
}

TEST_F(FogOfWarWorldTest, DestroyingTheWorldClearsWhatItServed)
{
	FogOfWarWorld& world = MakeWorld();
	FogOfWarRevealer3D& eye = MakeRevealer("Eye", {0, 0, 0});
	Heard heard;
	FogOfWarHideable& unit = MakeHideable("Unit", {1, 0, 0}, heard);
	app.Step();
	ASSERT_FALSE(unit.IsHidden());
	eye.CalculateLineOfSight(); // pending when the world goes
	// Takes the world away while the eye's casts are still outstanding. The static lists, the
	// unit's list and the eye's registration must all be cleared by this call.
	EngineObject::DestroyNow(world.Object());
	EXPECT_EQ(FogOfWarWorld::Instance(), nullptr);
	EXPECT_TRUE(FogOfWarWorld::Hiders().empty());
	EXPECT_TRUE(FogOfWarRevealer3D::MaskMeshes().empty());
	EXPECT_TRUE(unit.SeenBy().empty());
	EXPECT_FALSE(eye.IsRegistered());
	// A frame without a world, and disabling both components after it, must work without the
	// registry they belonged to.
	app.Step();
	unit.SetEnabled(false);
	eye.SetEnabled(false);

	// A new world would pick up anything still waiting in the static queue; the eye was disabled
	// before, so the list starts empty.
	FogOfWarWorld& next = MakeWorld();
	EXPECT_TRUE(next.Revealers().empty()) << "nothing of the last match is queued";
	EXPECT_FALSE(FogOfWarWorld::IsRevealed({1, 0, 0}));
}

TEST_F(FogOfWarWorldTest, DocumentsSetTheSettingsOfEveryComponent)
{
	// Must come before loading, as the document names its components by these types.
	RegisterFogOfWarComponentTypes();
	const char* text = R"({"objects": [
		{"name": "Fog", "components": [{"type": "FogOfWarWorld", "FogType": 3, "softenDistance": 2,
			"maxPossibleRevealers": 4}], "children": [
		{"name": "Eye", "components": [{"type": "FogOfWarRevealer3D", "viewRadius": 6, "viewAngle": 45,
			"unobscuredRadius": 0.5, "revealHidersInFadeOutZone": false, "eyeOffset": 1.5, "obstacleMask": 8,
			"RaycastResolution": 1}]},
		{"name": "Crate", "components": [{"type": "FogOfWarHideable", "isStatic": true, "radius": 0.8}]}]}]})";
	platform::core::DocumentDiagnostics diagnostics;
	auto document = platform::core::ObjectDocumentLoader::Load(
		text, "Fog.json", platform::core::DocumentKind::Template,
		[](std::string_view, std::string& error) -> std::shared_ptr<const platform::core::ObjectTemplate>
		{
			error = "no templates here";
			return nullptr;
		},
		diagnostics);
	ASSERT_TRUE(document.has_value()) << (diagnostics.errors.empty() ? "" : diagnostics.errors.front());
	const platform::core::ObjectTemplate fogTemplate("Prefabs/Fog", std::move(*document));
	platform::core::Instantiate(fogTemplate, {}, platform::math::Quaternion::Identity(), nullptr);

	// Instantiating already wakes the components: world, revealer and hideable are registered
	// without a step.
	const FogOfWarWorld* world = FogOfWarWorld::Instance();
	ASSERT_NE(world, nullptr);
	EXPECT_EQ(world->FogType(), FogOfWarWorld::FogOfWarType::Soft);
	EXPECT_TRUE(world->UsingBlur());
	EXPECT_EQ(world->SoftenDistance(), 2.0f);
	EXPECT_EQ(world->MaxPossibleRevealers(), 4);
	ASSERT_EQ(world->Revealers().size(), 1u);
	const FogOfWarRevealer& eye = *world->Revealers()[0];
	EXPECT_EQ(eye.ViewRadius(), 6.0f);
	EXPECT_EQ(eye.ViewAngle(), 45.0f);
	EXPECT_EQ(eye.UnobscuredRadius(), 0.5f);
	EXPECT_FALSE(eye.RevealHidersInFadeOutZone());
	EXPECT_EQ(eye.EyeOffset(), 1.5f);
	EXPECT_EQ(eye.ObstacleMask(), 8u);
	EXPECT_EQ(eye.RaycastResolution(), 1.0f);
	ASSERT_EQ(FogOfWarWorld::Hiders().size(), 1u);
	EXPECT_TRUE(FogOfWarWorld::Hiders()[0]->IsStatic());
	EXPECT_EQ(FogOfWarWorld::Hiders()[0]->Radius(), 0.8f);
}

} // namespace
