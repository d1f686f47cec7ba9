/*
 * Checks colliders as components: objects in a headless app carry colliders, and the static
 * Physics queries must see their current pose, shape, layer and enabled state. Queries answer at
 * once, without a frame in between, while trigger notices arrive when a frame runs a physics step.
 * ColliderTest supplies the app and the step; TriggerTest adds a trigger zone and a distant unit,
 * both with a recorder whose text list the tests compare. Further tests cover batched rays, copied
 * objects, objects loaded from a document, and listeners that throw or destroy.
 */
#include "platform/physics/Collider.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectDocumentLoader.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/ITriggerListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "tests/platform/physics/RandomScene.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using platform::core::HeadlessApp;
using platform::core::SceneObject;
using platform::math::Vector3;
using namespace platform::physics;

constexpr auto Global = QueryTriggerInteraction::UseGlobal;

/// Records the trigger notices its object hears as "enter <other object>" / "exit <other object>".
class TriggerRecorder : public platform::core::Component, public ITriggerListener
{
public:
	void OnTriggerEnter(Collider& other) override { heard.push_back("enter " + other.Object().Name()); }
	void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.Object().Name()); }

	// Holds names as text, not references, so the record stays readable after the other object is
	// destroyed.
	std::vector<std::string> heard;
};

class ThrowingListener : public platform::core::Component, public ITriggerListener
{
public:
	void OnTriggerEnter(Collider&) override { throw std::runtime_error("listener failed"); }
};

class ColliderTest : public ::testing::Test
{
protected:
	/// One frame long enough for exactly one fixed step (and so one physics step).
	void StepPhysics() { app.Step(0.04); }

	static std::optional<RaycastHit> CastForward(Vector3 origin)
	{
		return Physics::Raycast(origin, {0, 0, 1}, 100.0f, AllLayers, Global);
	}

	// Made anew for each test and before the members of a derived fixture, so the objects those
	// members create already have an app to live in.
	HeadlessApp app;
	using Heard = std::vector<std::string>;
};

TEST_F(ColliderTest, CollidersFollowTheirTransformsAtOnce)
{
	SceneObject& parent = SceneObject::Create("Parent");
	SceneObject& crate = SceneObject::Create("Crate", &parent);
	BoxCollider& box = crate.AddComponent<BoxCollider>();
	// A 2 m cube centred at z = 10 has its front face at 9.
	box.SetSize({2, 2, 2});
	crate.GetTransform().SetPosition({0, 0, 10});

	auto hit = CastForward({0, 0, 0});
	ASSERT_TRUE(hit.has_value());
	EXPECT_EQ(hit->collider, &box);
	EXPECT_EQ(&hit->collider->Object(), &crate);
	EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);

	// The crate was placed at z = 10 with the parent at the origin, so it keeps a local offset of
	// 10 and lands at 15, its face at 14.
	parent.GetTransform().SetPosition({0, 0, 5}); // moves the child with it
	EXPECT_NEAR(CastForward({0, 0, 0})->distance, 14.0f, 1e-3f);
	// The half depth grows from 1 to 2 along with the offset, so the face is at 5 + 20 - 2 = 23.
	parent.GetTransform().SetLocalScale({1, 1, 2}); // the child's local offset doubles as well
	EXPECT_NEAR(CastForward({0, 0, 0})->distance, 5.0f + 20.0f - 2.0f, 1e-3f);

	crate.SetLayer(6);
	// The inverted mask holds every layer but 6, so the crate in front of the ray is passed over.
	EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, ~(1u << 6), Global).has_value());
	EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 6, Global)->layer, 6);
}

TEST_F(ColliderTest, ShapeSettersTakeEffectForTheNextQuery)
{
	SceneObject& ball = SceneObject::Create("Ball");
	SphereCollider& sphere = ball.AddComponent<SphereCollider>();
	ball.GetTransform().SetPosition({0, 0, 10});
	// Before any setter is called the sphere has a radius of 0.5 m, hence 10 - 0.5.
	EXPECT_NEAR(CastForward({0, 0, 0})->distance, 9.5f, 1e-3f);
	sphere.SetRadius(2.0f);
	EXPECT_NEAR(CastForward({0, 0, 0})->distance, 8.0f, 1e-3f);
	// The component stays on the object while its shape is unusable, and the next valid radius
	// brings it back into the queries.
	sphere.SetRadius(0.0f);
	EXPECT_FALSE(CastForward({0, 0, 0}).has_value()) << "an unusable shape leaves the queries";
	sphere.SetRadius(1.0f);
	// The centre moves to z = 9, and 9 - 1 gives 8.
	sphere.SetCenter({0, 0, -1});
	EXPECT_NEAR(CastForward({0, 0, 0})->distance, 8.0f, 1e-3f);
	sphere.SetIsTrigger(true);
	EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, QueryTriggerInteraction::Ignore));
}

// Disabling the component and deactivating its object are both undone by the opposite call, with
// no step in between. DestroyNow acts at once too, unlike the Destroy used further down, which
// leaves the object until the end of the frame.
TEST_F(ColliderTest, DisabledInactiveAndDestroyedCollidersLeaveQueries)
{
	SceneObject& wall = SceneObject::Create("Wall");
	BoxCollider& box = wall.AddComponent<BoxCollider>();
	wall.GetTransform().SetPosition({0, 0, 10});
	box.SetEnabled(false);
	EXPECT_FALSE(CastForward({0, 0, 0}));
	box.SetEnabled(true);
	EXPECT_TRUE(CastForward({0, 0, 0}));
	wall.SetActive(false);
	EXPECT_FALSE(CastForward({0, 0, 0}));
	wall.SetActive(true);
	EXPECT_TRUE(CastForward({0, 0, 0}));
	SceneObject::DestroyNow(wall);
	EXPECT_FALSE(CastForward({0, 0, 0}));
}

TEST_F(ColliderTest, OverlapsAndBatchesReportComponents)
{
	std::vector<SphereCollider*> spheres;
	for (int x = 0; x < 4; ++x)
	{
		SceneObject& ball = SceneObject::Create("Ball" + std::to_string(x));
		spheres.push_back(&ball.AddComponent<SphereCollider>());
		ball.GetTransform().SetPosition({static_cast<float>(x) * 2.0f, 0, 10});
	}
	std::array<Collider*, 8> found{};
	// The balls stand at x = 0, 2, 4 and 6 with a radius of 0.5 m. Both neighbours of x = 1 are 1
	// m away, within 1 + 0.5; the next one is 3 m away.
	ASSERT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 10}, 1.0f, AllLayers, Global, found), 2);
	EXPECT_EQ(found[0], spheres[0]);
	EXPECT_EQ(found[1], spheres[1]);
	// The box spans x = 5.4 to 6.6, clear of the ball at x = 4, which ends at 4.5.
	ASSERT_EQ(Physics::OverlapBoxNonAlloc({6, 0, 10}, {0.6f, 0.6f, 0.6f}, AllLayers, Global, found), 1);
	EXPECT_EQ(found[0], spheres[3]);

	const std::vector<RaycastCommand> rays{
		{{0, 0, 0}, {0, 0, 1}, 20.0f, AllLayers, Global},
		{{4, 0, 0}, {0, 0, 1}, 20.0f, AllLayers, Global},
		{{1, 0, 0}, {0, 0, 1}, 20.0f, AllLayers, Global},
	};
	// One slot per ray, in the same order. Both vectors must outlive the batch, and the results
	// may be read once Complete() has returned.
	std::vector<RaycastResult> results(rays.size());
	platform::jobs::JobSystem jobs(2);
	Physics::ScheduleRaycastBatch(jobs, rays, results, 1, {}).Complete();
	ASSERT_TRUE(results[0].hasHit);
	EXPECT_EQ(results[0].hit.collider, spheres[0]);
	ASSERT_TRUE(results[1].hasHit);
	EXPECT_EQ(results[1].hit.collider, spheres[2]);
	EXPECT_FALSE(results[2].hasHit) << "between the balls";
}

TEST_F(ColliderTest, CopiesAndDocumentsKeepColliderFields)
{
	// Registration comes first, ahead of the copy and of the document that names BoxCollider by
	// type.
	RegisterPhysicsComponentTypes();
	SceneObject& original = SceneObject::Create("Sensor");
	SphereCollider& sensor = original.AddComponent<SphereCollider>();
	sensor.SetRadius(2.0f);
	sensor.SetCenter({0, 1, 0});
	sensor.SetIsTrigger(true);
	// Moved behind the ray's start, so the forward ray below can meet the copy but not the
	// original.
	original.GetTransform().SetPosition({0, 0, -50});

	SceneObject& copy =
		platform::core::Instantiate(original, {0, 0, 10}, platform::math::Quaternion::Identity(), nullptr);
	const SphereCollider* copied = copy.GetComponent<SphereCollider>();
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(copied->Radius(), 2.0f);
	EXPECT_TRUE(copied->IsTrigger());
	// The ray runs at y = 1, through the copied centre, and asks for triggers outright. The copy's
	// radius of 2 puts the hit at 10 - 2 = 8.
	const auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100.0f, AllLayers, QueryTriggerInteraction::Collide);
	ASSERT_TRUE(hit.has_value());
	EXPECT_EQ(hit->collider, copied);
	EXPECT_NEAR(hit->distance, 8.0f, 1e-3f) << "the copy is in the world with the copied shape";

	// Height 4 around a centre at y = 2 puts the box from y = 0 to 4. The ray at y = 3.5 would
	// pass over a box that lost its centre, whose top would be at 2.
	const char* text = R"({"objects": [{"name": "Crate", "layer": 5,
		"components": [{"type": "BoxCollider", "size": [2, 4, 2], "center": [0, 2, 0]}]}]})";
	platform::core::DocumentDiagnostics diagnostics;
	auto document = platform::core::ObjectDocumentLoader::Load(
		text, "Crate.json", platform::core::DocumentKind::Template,
		[](std::string_view, std::string& error) -> std::shared_ptr<const platform::core::ObjectTemplate>
		{
			// The document refers to no other template, so a lookup has nothing to find and
			// reports an error.
			error = "no templates here";
			return nullptr;
		},
		diagnostics);
	ASSERT_TRUE(document.has_value()) << (diagnostics.errors.empty() ? "" : diagnostics.errors.front());
	const platform::core::ObjectTemplate crateTemplate("Prefabs/Crate", std::move(*document));
	platform::core::Instantiate(crateTemplate, {0, 0, 30}, platform::math::Quaternion::Identity(), nullptr);
	const auto crateHit = Physics::Raycast({0, 3.5f, 0}, {0, 0, 1}, 100.0f, 1u << 5, Global);
	ASSERT_TRUE(crateHit.has_value()) << "box from 0 to 4 m high on layer 5";
	EXPECT_NEAR(crateHit->distance, 29.0f, 1e-3f);
}

// Sets a trigger sphere of radius 1 m at the origin and a 1 m cube ten metres away, out of
// contact. The members are references, not owners, so unit, unitCollider and unitHeard must not be
// used once the unit has been destroyed.
class TriggerTest : public ColliderTest
{
protected:
	TriggerTest()
	{
		SphereCollider& zoneCollider = zone.AddComponent<SphereCollider>();
		zoneCollider.SetRadius(1.0f);
		zoneCollider.SetIsTrigger(true);
		unitCollider.SetSize({1, 1, 1});
		unit.GetTransform().SetPosition({10, 0, 0});
	}

	// Declaration order matters: each object is created before the components added to it, and all
	// five members are ready before the constructor body runs.
	SceneObject& zone = SceneObject::Create("Zone");
	TriggerRecorder& zoneHeard = zone.AddComponent<TriggerRecorder>();
	SceneObject& unit = SceneObject::Create("Unit");
	BoxCollider& unitCollider = unit.AddComponent<BoxCollider>();
	TriggerRecorder& unitHeard = unit.AddComponent<TriggerRecorder>();
};

TEST_F(TriggerTest, EnterAndExitReachBothObjectsOnceEach)
{
	StepPhysics();
	// The cube's near side is at 1.2 - 0.5 = 0.7, inside the 1 m sphere.
	unit.GetTransform().SetPosition({1.2f, 0, 0});
	EXPECT_TRUE(zoneHeard.heard.empty()) << "notices wait for the physics step";
	StepPhysics();
	// A second step with the contact unchanged must not repeat the enter notice.
	StepPhysics();
	unit.GetTransform().SetPosition({5, 0, 0});
	StepPhysics();
	StepPhysics();
	EXPECT_EQ(zoneHeard.heard, (Heard{"enter Unit", "exit Unit"}));
	EXPECT_EQ(unitHeard.heard, (Heard{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, NoNoticesWhileTimeStands)
{
	// With the scale at 0 the frame must bring no physics step, so the overlap made below goes
	// unnoticed for now.
	platform::core::Time::SetTimeScale(0.0f);
	unit.GetTransform().SetPosition({0, 0, 0});
	StepPhysics();
	EXPECT_TRUE(zoneHeard.heard.empty());
	// The scale is static state. Setting it back lets the next step deliver the enter notice that
	// was held back.
	platform::core::Time::SetTimeScale(1.0f);
	StepPhysics();
	EXPECT_EQ(zoneHeard.heard, Heard{"enter Unit"});
}

TEST_F(TriggerTest, LeavingWithoutExitThenEnteringAgain)
{
	unit.GetTransform().SetPosition({0, 0, 0});
	StepPhysics();
	// Disabling ends the contact silently, and once enabled again inside the zone the unit counts
	// as newly entered. Deactivating the object works the same way, which makes three enters and
	// no exit.
	unitCollider.SetEnabled(false);
	StepPhysics();
	unitCollider.SetEnabled(true);
	StepPhysics();
	unit.SetActive(false);
	StepPhysics();
	unit.SetActive(true);
	StepPhysics();
	EXPECT_EQ(zoneHeard.heard, (Heard{"enter Unit", "enter Unit", "enter Unit"}));
	SceneObject::Destroy(unit);
	StepPhysics(); // still there until the end of this frame
	StepPhysics();
	EXPECT_EQ(zoneHeard.heard, (Heard{"enter Unit", "enter Unit", "enter Unit"}));
}

TEST_F(TriggerTest, AThrowingListenerIsLoggedAndOthersStillHear)
{
	zone.AddComponent<ThrowingListener>();
	// Added after the thrower, so the zone has a listener on either side of the one that fails.
	zone.AddComponent<TriggerRecorder>();
	platform::core::LogCapture log;
	unit.GetTransform().SetPosition({0, 0, 0});
	StepPhysics();
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Exception, "listener failed"));
	// Index 0 is the fixture's own recorder; index 1 is the one added above.
	EXPECT_EQ(zone.GetComponents<TriggerRecorder>()[1]->heard, Heard{"enter Unit"});
	EXPECT_EQ(unitHeard.heard, Heard{"enter Zone"});
}

TEST_F(TriggerTest, ListenerDestroyingTheOtherEndsDeliveryCleanly)
{
	class Destroyer : public platform::core::Component, public ITriggerListener
	{
	public:
		// Destroys the unit from inside the notice, while the contact is still being reported. The
		// unit's own recorder goes with it, so the checks below read the zone's.
		void OnTriggerEnter(Collider& other) override { SceneObject::DestroyNow(other.Object()); }
	};
	zone.AddComponent<Destroyer>();
	unit.GetTransform().SetPosition({0, 0, 0});
	StepPhysics();
	EXPECT_EQ(zoneHeard.heard, Heard{"enter Unit"});
	// Room for four, so a unit collider left behind would raise the count above 1.
	std::array<Collider*, 4> found{};
	ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, AllLayers, Global, found), 1) << "the unit is gone";
	EXPECT_EQ(&found[0]->Object(), &zone);
	StepPhysics();
	EXPECT_EQ(zoneHeard.heard, Heard{"enter Unit"}) << "no exit for a destroyed collider";
}

} // namespace
