/*
 * Drives PhysicsWorld directly, without scene objects, through collider ids and descriptions. The
 * query tests place simple shapes at known positions and compare the hits with distances worked
 * out by hand. The TriggerContacts fixture keeps one trigger and one mover, changes them between
 * contact updates and compares the enter and exit events as text. The remaining tests cover
 * changes to a live collider, ids whose slot has been reused, and colliders and meshes that must
 * be refused.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/physics/TriangleMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using platform::math::Quaternion;
using platform::math::Vector3;
using namespace platform::physics;

constexpr auto Global = QueryTriggerInteraction::UseGlobal;
constexpr auto Ignore = QueryTriggerInteraction::Ignore;
constexpr auto Collide = QueryTriggerInteraction::Collide;
// For hits that follow from simple sums; the sphere sweeps are compared with a looser 1e-2f.
constexpr float Tolerance = 1e-3f;

/// A square of side 2 * half in the plane z = 0 around the origin, its front side facing -z.
std::shared_ptr<TriangleMesh> MakeQuad(float half)
{
	// The order of the corners decides the front: the cross product of the first triangle's edges,
	// (0, 2h, 0) and (2h, 2h, 0) with h for half, points to -z. Reversing the order would turn the
	// quad's back to the rays.
	const std::array<Vector3, 4> vertices{{{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}}};
	const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
	std::string error;
	auto mesh = TriangleMesh::Create(vertices, indices, error);
	// An EXPECT, because the ASSERT macros return without a value and so do not fit a function
	// that returns the mesh.
	EXPECT_EQ(error, "");
	return mesh;
}

// Leaves the other fields at their ColliderDesc defaults, so a test sets just the field it is
// about, such as the layer or the trigger flag.
ColliderDesc At(ColliderShape shape, Vector3 position)
{
	ColliderDesc desc;
	desc.shape = std::move(shape);
	desc.pose.position = position;
	return desc;
}

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(PhysicsWorld, RaycastHitsEachShapeOnItsSurface)
{
	struct Case
	{
		const char* what;
		ColliderDesc desc;
		float expectedDistance;
	};
	// Radius 0.5 times scale 2 gives 1 m, so the surface is at 10 - 1 = 9.
	ColliderDesc scaledSphere = At(SphereShape{{}, 0.5f}, {0, 0, 10});
	scaledSphere.pose.scale = {2, 2, 2};
	// Turned +90 degrees about y, the local centre (1, 0, 0) lies at world (0, 0, -1) from the pose.
	ColliderDesc turnedOffset = At(SphereShape{{1, 0, 0}, 1.0f}, {0, 0, 11});
	turnedOffset.pose.rotation = Quaternion::Euler(0, 90, 0);
	// Only the z scale counts along the ray: 1 m times 2 gives a half depth of 1 and a hit at 9.
	// Using the x or y scale of 3 by mistake would give 8.5.
	ColliderDesc scaledBox = At(BoxShape{{}, {1, 1, 1}}, {0, 0, 10});
	scaledBox.pose.scale = {3, 3, 2};
	// Turned about y, the box's 2 m x side faces the ray (its 4 m z side runs across it).
	ColliderDesc turnedBox = At(BoxShape{{}, {2, 2, 4}}, {0, 0, 10});
	// Without the turn the 4 m side would lie along the ray and the hit would come at 8.
	turnedBox.pose.rotation = Quaternion::Euler(0, 90, 0);
	// Turned about x, the capsule lies along the ray and shows it a cap.
	ColliderDesc lyingCapsule = At(CapsuleShape{{}, 0.5f, 3.0f}, {0, 0, 10});
	// The height of 3 includes both caps, so the tip is 1.5 m from the centre and the hit comes at
	// 8.5. If the caps were added on top, it would be 8.
	lyingCapsule.pose.rotation = Quaternion::Euler(90, 0, 0);
	const Case cases[] = {
		{"sphere", At(SphereShape{{}, 1.0f}, {0, 0, 10}), 9.0f},
		{"sphere with offset centre", At(SphereShape{{0, 0, 1}, 1.0f}, {0, 0, 9}), 9.0f},
		{"scaled sphere", scaledSphere, 9.0f},
		{"turned pose moves the centre", turnedOffset, 9.0f},
		{"box", At(BoxShape{{}, {2, 2, 2}}, {0, 0, 10}), 9.0f},
		{"scaled box", scaledBox, 9.0f},
		{"turned box", turnedBox, 9.0f},
		{"capsule side", At(CapsuleShape{{}, 0.5f, 3.0f}, {0, 0, 10}), 9.5f},
		{"capsule cap", lyingCapsule, 8.5f},
		{"mesh front side", At(MeshShape{MakeQuad(1.0f)}, {0, 0, 10}), 10.0f},
	};
	for (const Case& c : cases)
	{
		// A fresh world for each case, so the hit can come from no other collider.
		PhysicsWorld world;
		const ColliderId id = world.AddCollider(c.desc);
		const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global);
		ASSERT_TRUE(hit.has_value()) << c.what;
		EXPECT_EQ(hit->colliderId, id) << c.what;
		EXPECT_NEAR(hit->distance, c.expectedDistance, Tolerance) << c.what;
		// The ray leaves the origin along +z with unit length, so the hit point's z equals the
		// distance.
		ExpectNear(hit->point, {0, 0, c.expectedDistance}, Tolerance, c.what);
		ExpectNear(hit->normal, {0, 0, -1}, Tolerance, c.what);
	}
}

TEST(PhysicsWorld, RaycastPicksTheNearestHitAndTheFirstRegisteredOnTies)
{
	PhysicsWorld world;
	// Registered first but farthest away, so distance has to win over registration order.
	const ColliderId far = world.AddCollider(At(SphereShape{{}, 1.0f}, {0, 0, 20}));
	const ColliderId nearA = world.AddCollider(At(BoxShape{{}, {2, 2, 2}}, {0, 0, 5}));
	const ColliderId nearB = world.AddCollider(At(BoxShape{{}, {2, 2, 2}}, {0, 0, 5}));
	const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global);
	ASSERT_TRUE(hit.has_value());
	EXPECT_EQ(hit->colliderId, nearA);
	EXPECT_NEAR(hit->distance, 4.0f, Tolerance);

	// The candidates are taken away one by one: without nearA the equal nearB answers, and with
	// that disabled the far sphere does, at 20 - 1 = 19. This is why the 18.5 m ray below finds
	// nothing.
	world.RemoveCollider(nearA);
	EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global)->colliderId, nearB);
	world.SetEnabled(nearB, false);
	EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global)->colliderId, far);
	EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 18.5f, AllLayers, Global).has_value()) << "beyond max distance";
	EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 5}, std::numeric_limits<float>::infinity(), AllLayers, Global))
		<< "direction length and infinite distance";
	EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, AllLayers, Global)) << "zero direction";
}

TEST(PhysicsWorld, QueriesHonourLayerMasksAndTriggerInteraction)
{
	struct Case
	{
		bool isTrigger;
		std::uint32_t mask;
		QueryTriggerInteraction triggers;
		// Matters for the UseGlobal rows with a trigger. Ignore misses triggers even when this is
		// on, and Collide hits them even when it is off.
		bool globalHitsTriggers;
		bool expectHit;
	};
	const std::uint32_t layer4 = 1u << 4;
	const Case cases[] = {
		{false, layer4, Global, true, true},  {false, ~layer4, Global, true, false},
		{false, layer4, Ignore, true, true},  {true, layer4, Global, true, true},
		{true, layer4, Global, false, false}, {true, layer4, Ignore, true, false},
		{true, layer4, Collide, false, true}, {true, ~layer4, Collide, true, false},
	};
	for (const Case& c : cases)
	{
		PhysicsWorld world;
		world.SetQueriesHitTriggers(c.globalHitsTriggers);
		// At z = 5 the sphere lies within reach of the 10 m ray, line and sweep and contains the
		// centre of both overlap shapes, so one expected answer serves all six queries.
		ColliderDesc desc = At(SphereShape{{}, 1.0f}, {0, 0, 5});
		desc.layer = 4;
		desc.isTrigger = c.isTrigger;
		world.AddCollider(desc);
		const std::string what = std::string("trigger ") + (c.isTrigger ? "yes" : "no") + ", mask " +
		                         std::to_string(c.mask) + ", mode " + std::to_string(static_cast<int>(c.triggers)) +
		                         ", global " + (c.globalHitsTriggers ? "on" : "off");
		EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, c.mask, c.triggers).has_value(), c.expectHit) << what;
		EXPECT_EQ(world.Linecast({0, 0, 0}, {0, 0, 10}, c.mask, c.triggers).has_value(), c.expectHit) << what;
		// Larger than the single possible hit, so a collider reported twice would show in the
		// count.
		std::array<RaycastHit, 4> hits{};
		EXPECT_EQ(world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 10.0f, c.mask, c.triggers, hits), c.expectHit ? 1 : 0)
			<< what;
		EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, c.mask, c.triggers, hits),
		          c.expectHit ? 1 : 0)
			<< what;
		std::array<ColliderId, 4> ids{};
		EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 5}, 0.5f, c.mask, c.triggers, ids), c.expectHit ? 1 : 0) << what;
		EXPECT_EQ(world.OverlapBoxNonAlloc({0, 0, 5}, {0.5f, 0.5f, 0.5f}, c.mask, c.triggers, ids), c.expectHit ? 1 : 0)
			<< what;
	}
}

TEST(PhysicsWorld, RayStartingInsideAColliderPassesThroughIt)
{
	const ColliderShape shapes[] = {SphereShape{{}, 1.0f}, BoxShape{{}, {2, 2, 2}}, CapsuleShape{{}, 0.5f, 3.0f}};
	for (const ColliderShape& shape : shapes)
	{
		PhysicsWorld world;
		const ColliderId around = world.AddCollider(At(shape, {0, 0, 0}));
		const ColliderId behind = world.AddCollider(At(BoxShape{{}, {2, 2, 2}}, {0, 0, 10}));
		// The start at y = 0.2 lies inside all three shapes, the narrowest being the capsule with
		// its 0.5 m radius. The ray must report the box behind, not a hit at distance 0.
		const auto hit = world.Raycast({0, 0.2f, 0}, {0, 0, 1}, 100.0f, AllLayers, Global);
		ASSERT_TRUE(hit.has_value()) << "shape " << shape.index();
		EXPECT_EQ(hit->colliderId, behind) << "shape " << shape.index();
		EXPECT_NE(hit->colliderId, around);
	}

	PhysicsWorld world;
	world.AddCollider(At(MeshShape{MakeQuad(1.0f)}, {0, 0, 5}));
	// The quad faces -z, and a ray travelling towards -z meets it from behind, so it passes
	// through.
	EXPECT_FALSE(world.Raycast({0, 0, 10}, {0, 0, -1}, 100.0f, AllLayers, Global)) << "mesh back side";
	// The maximum distance is inclusive: the quad is at z = 5 and the ray is 5 m long.
	const auto onSurface = world.Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, AllLayers, Global);
	ASSERT_TRUE(onSurface.has_value()) << "a hit exactly at the end of the ray";
	EXPECT_NEAR(onSurface->distance, 5.0f, Tolerance);
}

TEST(PhysicsWorld, RaycastBuffersKeepRegistrationOrderAndCapacity)
{
	PhysicsWorld world;
	// Deliberately unsorted, so registration order and distance order give different results
	// below.
	const float distances[] = {30, 10, 50, 20, 40};
	std::vector<ColliderId> registered;
	for (const float z : distances)
	{
		registered.push_back(world.AddCollider(At(SphereShape{{}, 1.0f}, {0, 0, z})));
	}
	world.AddCollider(At(SphereShape{{}, 1.0f}, {5, 0, 25})); // off the ray

	std::array<RaycastHit, 8> hits{};
	ASSERT_EQ(world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global, hits), 5);
	for (std::size_t i = 0; i < registered.size(); ++i)
	{
		// The buffer is not sorted by distance: the first entry is the sphere at z = 30, hit at
		// 29, although the one at z = 10 is nearer.
		EXPECT_EQ(hits[i].colliderId, registered[i]) << "hit " << i;
		EXPECT_NEAR(hits[i].distance, distances[i] - 1.0f, Tolerance) << "hit " << i;
	}
	std::array<RaycastHit, 3> small{};
	// The three kept are the first registered, at 30, 10 and 50, not the nearest. The sphere at 20
	// is dropped although it is closer than two of them.
	ASSERT_EQ(world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global, small), 3);
	EXPECT_EQ(small[2].colliderId, registered[2]) << "hits past the capacity are dropped";
	// An empty buffer is allowed and simply holds no hits.
	EXPECT_EQ(world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global, {}), 0);

	const std::vector<RaycastHit> sorted = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global);
	ASSERT_EQ(sorted.size(), 5u);
	for (std::size_t i = 0; i < sorted.size(); ++i)
	{
		// RaycastAll does sort, so the distances run 9, 19, 29, 39, 49 whatever the registration
		// order.
		EXPECT_NEAR(sorted[i].distance, 10.0f * static_cast<float>(i + 1) - 1.0f, Tolerance) << "nearest first";
	}
}

TEST(PhysicsWorld, LinecastStopsAtItsEnd)
{
	PhysicsWorld world;
	const ColliderId box = world.AddCollider(At(BoxShape{{}, {2, 2, 2}}, {0, 0, 10}));
	// The box's front face is at 10 - 1 = 9, so a line ending at 8.9 falls short and one ending at
	// 9.1 reaches it.
	EXPECT_FALSE(world.Linecast({0, 0, 0}, {0, 0, 8.9f}, AllLayers, Global));
	const auto hit = world.Linecast({0, 0, 0}, {0, 0, 9.1f}, AllLayers, Global);
	ASSERT_TRUE(hit.has_value());
	EXPECT_EQ(hit->colliderId, box);
	EXPECT_NEAR(hit->distance, 9.0f, Tolerance);
	EXPECT_FALSE(world.Linecast({0, 0, 0}, {0, 0, 0}, AllLayers, Global)) << "empty line";
}

TEST(PhysicsWorld, SphereCastReportsTouchingAndStartingOverlaps)
{
	PhysicsWorld world;
	// The swept sphere and this one have a radius of 1 m each, so they touch when their centres
	// are 2 m apart. A sideways offset of 1.5 is within that; the 2.5 of the sphere added below is
	// not.
	const ColliderId beside = world.AddCollider(At(SphereShape{{}, 1.0f}, {1.5f, 0, 10}));
	// Spans z = 0 to 1, so it already overlaps the swept sphere at its start.
	const ColliderId atStart = world.AddCollider(At(BoxShape{{}, {1, 1, 1}}, {0, 0, 0.5f}));
	world.AddCollider(At(SphereShape{{}, 1.0f}, {2.5f, 0, 10})); // 2.5 off the path: out of reach
	const ColliderId ground = world.AddCollider(At(MeshShape{MakeQuad(50.0f)}, {0, 0, 30}));

	std::array<RaycastHit, 4> hits{};
	ASSERT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 1.0f, {0, 0, 1}, 100.0f, AllLayers, Global, hits), 3);
	EXPECT_EQ(hits[0].colliderId, beside);
	// Centres 2 apart with 1.5 sideways: the sweep stops 10 - sqrt(4 - 2.25) along.
	const float touch = 10.0f - std::sqrt(1.75f);
	EXPECT_NEAR(hits[0].distance, touch, 1e-2f);
	// With equal radii the contact lies midway between the two centres: x = 1.5 / 2 and z halfway
	// between touch, about 8.68, and 10.
	ExpectNear(hits[0].point, {0.75f, 0, (touch + 10.0f) / 2.0f}, 1e-2f, "contact point");

	EXPECT_EQ(hits[1].colliderId, atStart);
	// A collider overlapped at the start is reported, unlike in a raycast, with distance 0 and a
	// normal that points against the sweep direction.
	EXPECT_EQ(hits[1].distance, 0.0f);
	EXPECT_EQ(hits[1].point, Vector3::Zero());
	EXPECT_EQ(hits[1].normal, (Vector3{0, 0, -1}));

	EXPECT_EQ(hits[2].colliderId, ground);
	// The sphere's front is 1 m ahead of its centre, so the centre travels 30 - 1 = 29.
	EXPECT_NEAR(hits[2].distance, 29.0f, 1e-2f);

	std::array<RaycastHit, 1> one{};
	EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 1.0f, {0, 0, 1}, 100.0f, AllLayers, Global, one), 1);
	// A full buffer keeps the first registered collider, even though atStart has the smaller
	// distance of 0.
	EXPECT_EQ(one[0].colliderId, beside);
}

TEST(PhysicsWorld, OverlapsReturnExactlyTheTouchedColliders)
{
	PhysicsWorld world;
	std::vector<ColliderId> row; // small spheres at x = -5..5
	for (int x = -5; x <= 5; ++x)
	{
		// The sphere at position x gets index x + 5, so row[5] is the one at the origin.
		row.push_back(world.AddCollider(At(SphereShape{{}, 0.25f}, {static_cast<float>(x), 0, 0})));
	}
	const ColliderId capsule = world.AddCollider(At(CapsuleShape{{}, 0.5f, 4.0f}, {0, 0, 3}));
	const ColliderId floor = world.AddCollider(At(BoxShape{{}, {20, 1, 20}}, {0, -3, 0})); // top at y = -2.5

	std::array<ColliderId, 32> found{};
	// Radius 2.1 reaches spheres whose centre is within 2.35: x = -2..2; the capsule is 2.5 away, the floor 2.5.
	const int sphereCount = world.OverlapSphereNonAlloc({0, 0, 0}, 2.1f, AllLayers, Global, found);
	ASSERT_EQ(sphereCount, 5);
	for (int i = 0; i < sphereCount; ++i)
	{
		// The first sphere reached is at x = -2, index 3, so entry i matches row[i + 3] in
		// registration order.
		EXPECT_EQ(found[static_cast<std::size_t>(i)], row[static_cast<std::size_t>(i + 3)]) << i;
	}
	// Half width 1.2 reaches x = -1..1; half depth 2.6 reaches the capsule (front at z = 2.5), not the floor.
	const int boxCount = world.OverlapBoxNonAlloc({0, 0, 0}, {1.2f, 1.0f, 2.6f}, AllLayers, Global, found);
	// Three spheres and the capsule. The spheres at x = -2 and 2 begin 1.75 from the origin,
	// beyond the 1.2 half width.
	ASSERT_EQ(boxCount, 4);
	EXPECT_EQ(found[0], row[4]);
	EXPECT_EQ(found[2], row[6]);
	EXPECT_EQ(found[3], capsule);
	// The box reaches from y = -2.7 to -1.7: into the floor, whose top is at -2.5, but below the
	// row, which ends at -0.25.
	EXPECT_EQ(world.OverlapBoxNonAlloc({0, -2.2f, 0}, {0.5f, 0.5f, 0.5f}, AllLayers, Global, found), 1);
	EXPECT_EQ(found[0], floor);

	std::array<ColliderId, 2> two{};
	EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 2.1f, AllLayers, Global, two), 2);
	EXPECT_EQ(two[1], row[4]) << "capacity keeps the first registered";
	// The origin lies inside row[5], yet a radius of 0 finds nothing.
	EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 0.0f, AllLayers, Global, found), 0);
}

class TriggerContacts : public ::testing::Test
{
protected:
	/// Runs one contact update and returns its events as text, e.g. "enter 1-2".
	std::vector<std::string> Step()
	{
		std::vector<std::string> out;
		for (const TriggerEvent& event : world.UpdateContacts())
		{
			// The text shows slot indices. The fixture registers the trigger first and the mover
			// second in a new world, so they appear as 0 and 1.
			out.push_back(std::string(event.type == TriggerEventType::Enter ? "enter " : "exit ") +
			              std::to_string(event.first.index) + "-" + std::to_string(event.second.index));
		}
		return out;
	}

	void MoveTo(ColliderId id, Vector3 position)
	{
		// Replaces the whole pose, so rotation and scale go back to identity and 1 with every
		// move.
		world.SetPose(id, Pose{position, Quaternion::Identity(), {1, 1, 1}});
	}

	// Has to be declared ahead of trigger and mover, whose initialisers already add colliders to
	// it.
	PhysicsWorld world;
	// The lambda is called on the spot: the description needs its trigger flag set before it is
	// passed on, and the id can still be const.
	const ColliderId trigger = world.AddCollider(
		[]
		{
			ColliderDesc desc = At(SphereShape{{}, 1.0f}, {0, 0, 0});
			desc.isTrigger = true;
			return desc;
		}());
	const ColliderId mover = world.AddCollider(At(BoxShape{{}, {1, 1, 1}}, {10, 0, 0}));
	using Events = std::vector<std::string>;
};

TEST_F(TriggerContacts, EnterAndExitFireOnceEach)
{
	EXPECT_EQ(Step(), Events{});
	// The box's near side is at 1.2 - 0.5 = 0.7, inside the 1 m sphere.
	MoveTo(mover, {1.2f, 0, 0});
	EXPECT_EQ(Step(), Events{"enter 0-1"});
	MoveTo(mover, {0.5f, 0, 0});
	EXPECT_EQ(Step(), Events{}) << "still inside";
	MoveTo(mover, {5, 0, 0});
	EXPECT_EQ(Step(), Events{"exit 0-1"});
	EXPECT_EQ(Step(), Events{});
}

TEST_F(TriggerContacts, TwoTriggersMakeOnePairAndPlainCollidersNone)
{
	// The centres are 1.5 apart and the radii add up to 2, so the two triggers overlap. The pair
	// must appear once as 0-2, not a second time as 2-0.
	ColliderDesc second = At(SphereShape{{}, 1.0f}, {1.5f, 0, 0});
	second.isTrigger = true;
	world.AddCollider(second);
	world.AddCollider(At(SphereShape{{}, 1.0f}, {11, 0, 0})); // plain, touching the plain mover only
	EXPECT_EQ(Step(), (Events{"enter 0-2"}));
}

TEST_F(TriggerContacts, LayerTableSilencesPairs)
{
	// The trigger stays on layer 0, so switching off the pair 0 and 4 silences the overlap made
	// below.
	world.SetLayer(mover, 4);
	platform::core::LayerCollisionMatrix matrix;
	matrix.SetCollision(0, 4, false);
	world.SetLayerCollisions(matrix);
	MoveTo(mover, {0.5f, 0, 0});
	EXPECT_EQ(Step(), Events{});
	// The mover stays where it is: the layer change alone opens the pair, and the contact counts
	// as new.
	world.SetLayer(mover, 5);
	EXPECT_EQ(Step(), Events{"enter 0-1"});
}

TEST_F(TriggerContacts, DisablingOrRemovingEndsContactsWithoutExit)
{
	MoveTo(mover, {0.5f, 0, 0});
	EXPECT_EQ(Step(), Events{"enter 0-1"});
	world.SetEnabled(mover, false);
	EXPECT_EQ(Step(), Events{});
	world.SetEnabled(mover, true);
	EXPECT_EQ(Step(), Events{"enter 0-1"}) << "re-enabled inside the trigger";
	// There is no update between these two calls, yet the contact is forgotten as soon as the
	// trigger is disabled, so the next update reports an enter again.
	world.SetEnabled(trigger, false);
	world.SetEnabled(trigger, true);
	EXPECT_EQ(Step(), Events{"enter 0-1"});
	world.RemoveCollider(mover);
	EXPECT_EQ(Step(), Events{});
}

TEST(PhysicsWorld, ChangesTakeEffectForTheNextQuery)
{
	PhysicsWorld world;
	const ColliderId id = world.AddCollider(At(SphereShape{{}, 1.0f}, {0, 0, 10}));
	world.SetShape(id, SphereShape{{}, 2.0f});
	EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global)->distance, 8.0f, Tolerance);
	// The new pose keeps the shape set above: 20 - 2 gives 18.
	world.SetPose(id, Pose{{0, 0, 20}, Quaternion::Identity(), {1, 1, 1}});
	EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global)->distance, 18.0f, Tolerance);
	// Scale 2 doubles the radius of 2 to 4, so the hit moves to 20 - 4 = 16.
	world.SetPose(id, Pose{{0, 0, 20}, Quaternion::Identity(), {2, 2, 2}});
	EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, AllLayers, Global)->distance, 16.0f, Tolerance);
	EXPECT_EQ(world.Describe(id).pose.scale, (Vector3{2, 2, 2}));

	world.RemoveCollider(id);
	EXPECT_FALSE(world.Contains(id));
	EXPECT_EQ(world.ColliderCount(), 0);
	world.RemoveCollider(id); // stale: nothing
	const ColliderId reused = world.AddCollider(At(SphereShape{{}, 1.0f}, {0, 0, 10}));
	// The freed slot is handed out again, so an index alone does not identify a collider; the id
	// must also tell the old use of the slot from the new one.
	EXPECT_EQ(reused.index, id.index);
	EXPECT_FALSE(world.Contains(id)) << "a reused slot does not revive the old id";
	// Changing a collider through a stale id is an error, while removing one with a stale id, as
	// above, does nothing.
	EXPECT_THROW(world.SetPose(id, Pose{}), platform::core::AssertionException);
}

TEST(PhysicsWorld, RefusesInvalidColliders)
{
	struct Case
	{
		const char* what;
		ColliderDesc desc;
	};
	ColliderDesc badLayer = At(SphereShape{{}, 1.0f}, {});
	// Layers are bits of a 32-bit mask, so 31 is the highest that can be used.
	badLayer.layer = 32;
	ColliderDesc badPose = At(SphereShape{{}, 1.0f}, {std::nanf(""), 0, 0});
	ColliderDesc zeroRotation = At(SphereShape{{}, 1.0f}, {});
	// The default quaternion is all zeros, not the identity, and describes no rotation.
	zeroRotation.pose.rotation = Quaternion();
	const Case cases[] = {
		{"zero radius", At(SphereShape{{}, 0.0f}, {})},
		{"negative box size", At(BoxShape{{}, {1, -1, 1}}, {})},
		{"capsule negative height", At(CapsuleShape{{}, 0.5f, -1.0f}, {})},
		{"mesh without mesh", At(MeshShape{}, {})},
		{"layer 32", badLayer},
		{"NaN position", badPose},
		{"zero rotation", zeroRotation},
	};
	// Shared by all cases, so the count at the end shows that no refused collider was left behind.
	PhysicsWorld world;
	for (const Case& c : cases)
	{
		EXPECT_THROW(world.AddCollider(c.desc), platform::core::AssertionException) << c.what;
	}
	EXPECT_EQ(world.ColliderCount(), 0);
}

TEST(TriangleMesh, RejectsMalformedGeometry)
{
	const std::array<Vector3, 3> vertices{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
	const std::array<Vector3, 3> withInfinity{{{0, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, {1, 0, 0}}};
	const std::array<int, 3> good{0, 1, 2};
	const std::array<int, 3> outOfRange{0, 1, 3};
	// Four indices do not divide into triangles, although each of them names an existing vertex.
	const std::array<int, 4> notTriples{0, 1, 2, 0};
	std::string error;
	EXPECT_EQ(TriangleMesh::Create(vertices, outOfRange, error), nullptr);
	EXPECT_NE(error, "");
	EXPECT_EQ(TriangleMesh::Create(vertices, notTriples, error), nullptr);
	// An empty index list is refused as well: a mesh needs at least one triangle.
	EXPECT_EQ(TriangleMesh::Create(vertices, {}, error), nullptr);
	EXPECT_EQ(TriangleMesh::Create(withInfinity, good, error), nullptr);
	const auto mesh = TriangleMesh::Create(vertices, good, error);
	ASSERT_NE(mesh, nullptr);
	// The same string went through the failed calls above, so a successful call must clear the old
	// message.
	EXPECT_EQ(error, "");
	EXPECT_EQ(mesh->TriangleCount(), 1);
}

} // namespace
