/*
 * Checks ray and sphere queries against boxes placed by hand in a headless scene. Each test builds
 * its boxes first, since their registration order decides ties and buffer overflow cases, then
 * casts from a known origin and compares the collider or heading found. The ray tests cover
 * ignoring one transform or a list of them; the ring test covers spheres cast at evenly spaced
 * headings, recording either those that hit or those that missed.
 */
#include "libs/utils/scene/PhysicsUtils.h"

#include "libs/utils/scene/ProjectPhysicsUtils.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace
{

using platform::core::SceneObject;
using platform::core::Transform;
using platform::math::Vector3;
using platform::physics::BoxCollider;
using platform::physics::QueryTriggerInteraction;
using platform::physics::RaycastHit;

constexpr std::uint32_t AllLayers = ~0u;
constexpr auto Global = QueryTriggerInteraction::UseGlobal;

/// A headless scene with boxes placed in code.
class PhysicsScene : public ::testing::Test
{
protected:
	// The position becomes the object's position, so a default box at z = 2 spans 1.5 to 2.5 and a
	// ray from the origin meets it at 1.5. Expected hit points below are therefore half a unit
	// short of the box positions.
	Transform& Box(const char* name, Vector3 position, Vector3 size = {1, 1, 1})
	{
		SceneObject& object = SceneObject::Create(name);
		object.AddComponent<BoxCollider>().SetSize(size);
		object.GetTransform().SetPosition(position);
		return object.GetTransform();
	}

	platform::core::HeadlessApp app;
};

using RaycastTest = PhysicsScene;

TEST_F(RaycastTest, IgnoreOwnerPassesThroughTheOwnerToTheWall)
{
	Transform& owner = Box("Owner", {0, 0, 2});
	Transform& wall = Box("Wall", {0, 0, 6});
	RaycastHit hit;
	using Project::Utils::PhysicsUtils;
	ASSERT_TRUE(PhysicsUtils::RaycastIgnoreOwner({0, 0, 0}, {0, 0, 1}, hit, 20, AllLayers, Global, &owner));
	EXPECT_EQ(&hit.collider->GetTransform(), &wall);
	EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
	// The budget shrinks by the 1.5 to the owner's face: 5.5 is out of reach with 5.4 but not with 5.6.
	EXPECT_FALSE(PhysicsUtils::RaycastIgnoreOwner({0, 0, 0}, {0, 0, 1}, hit, 5.4f, AllLayers, Global, &owner));
	EXPECT_TRUE(PhysicsUtils::RaycastIgnoreOwner({0, 0, 0}, {0, 0, 1}, hit, 5.6f, AllLayers, Global, &owner));
	// With the wall ignored instead, the owner is the first thing met and is reported directly.
	EXPECT_TRUE(PhysicsUtils::RaycastIgnoreOwner({0, 0, 0}, {0, 0, 1}, hit, 20, AllLayers, Global, &wall));
	EXPECT_EQ(&hit.collider->GetTransform(), &owner);
	// Both boxes lie ahead on z, so a ray along x meets neither.
	EXPECT_FALSE(PhysicsUtils::RaycastIgnoreOwner({0, 0, 0}, {1, 0, 0}, hit, 20, AllLayers, Global, &owner));
}

TEST_F(RaycastTest, IgnoreListTakesTheNearestRemainingHit)
{
	using Project::Utils::PhysicsUtils;
	Transform& near = Box("Near", {0, 0, 2});
	Transform& far = Box("Far", {0, 0, 6});
	RaycastHit hit;
	// A null entry matches no collider, so nothing is ignored.
	const std::array<const Transform*, 1> none{nullptr};
	ASSERT_TRUE(PhysicsUtils::RaycastWithIgnoreList({0, 0, 0}, {0, 0, 1}, hit, 20, AllLayers, Global, none));
	EXPECT_EQ(&hit.collider->GetTransform(), &near);
	ASSERT_TRUE(PhysicsUtils::RaycastWithIgnoredTransform({0, 0, 0}, {0, 0, 1}, hit, 20, AllLayers, Global, &near));
	EXPECT_EQ(&hit.collider->GetTransform(), &far);
	// Once every hit is on the list the call fails and also clears the hit, which still held Far
	// from the call before.
	const std::array<const Transform*, 2> both{&far, &near};
	EXPECT_FALSE(PhysicsUtils::RaycastWithIgnoreList({0, 0, 0}, {0, 0, 1}, hit, 20, AllLayers, Global, both));
	EXPECT_EQ(hit, RaycastHit{});
}

// Colliders are reported in registration order: with 25 far boxes made first, the nearest box comes 26th.
TEST_F(RaycastTest, IgnoreListNeverLosesTheNearestHitPastTheBuffer)
{
	using Project::Utils::PhysicsUtils;
	// These boxes stand at z = 10, 12 and so on up to 58, all within the cast distance of 100, so
	// each one is a candidate hit.
	for (int i = 0; i < 25; ++i)
	{
		Box("Far", {0, 0, 10.0f + 2.0f * static_cast<float>(i)});
	}
	Transform& nearest = Box("Nearest", {0, 0, 3});
	Transform& second = Box("Second", {0, 0, 5});
	RaycastHit hit;
	const std::array<const Transform*, 1> none{nullptr};
	ASSERT_TRUE(PhysicsUtils::RaycastWithIgnoreList({0, 0, 0}, {0, 0, 1}, hit, 100, AllLayers, Global, none));
	EXPECT_EQ(&hit.collider->GetTransform(), &nearest);
	EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
	// Second was registered 27th, so skipping the nearest box must still find a hit reported late.
	ASSERT_TRUE(PhysicsUtils::RaycastWithIgnoredTransform({0, 0, 0}, {0, 0, 1}, hit, 100, AllLayers, Global, &nearest));
	EXPECT_EQ(&hit.collider->GetTransform(), &second);
}

TEST_F(RaycastTest, IgnoreListPrefersTheLaterOfEquallyNearHits)
{
	using Project::Utils::PhysicsUtils;
	Box("First", {0, 0, 3});
	// The extra width is along x, so both front faces stay at z = 2.5 and the distances tie.
	Transform& second = Box("Second", {0, 0, 3}, {2, 1, 1});
	RaycastHit hit;
	ASSERT_TRUE(PhysicsUtils::RaycastWithIgnoreList({0, 0, 0}, {0, 0, 1}, hit, 20, AllLayers, Global, {}));
	EXPECT_EQ(&hit.collider->GetTransform(), &second);
}

using SphereRingTest = PhysicsScene;

TEST_F(SphereRingTest, RecordsTheHeadingsThatHit)
{
	using OlvernLib::Utilities::PhysicsUtils;
	Box("East", {5, 0, 0});
	Box("North", {0, 0, 5});
	std::array<RaycastHit, 4> hits{};
	std::vector<float> results(4, -1.0f);
	// Four spheres step by 90 degrees. Each heading has its own slot in the results, and slots of
	// headings that do not qualify keep the -1 they were filled with.
	EXPECT_EQ(PhysicsUtils::CircleSphereCastNonAlloc({}, 0.5f, 10, AllLayers, hits, results, 4), 2);
	EXPECT_EQ(results, (std::vector<float>{0, 90, -1, -1}));
	std::vector<float> misses(4, -1.0f);
	// The same ring inverted: the return value counts the misses, written to slots 2 and 3 rather
	// than packed at the front.
	EXPECT_EQ(PhysicsUtils::CircleSphereCastInverseNonAlloc({}, 0.5f, 10, AllLayers, hits, misses, 4), 2);
	EXPECT_EQ(misses, (std::vector<float>{-1, -1, 180, 270}));
	// One sphere counts as two: 0 and 180.
	std::vector<float> pair(2, -1.0f);
	EXPECT_EQ(PhysicsUtils::CircleSphereCastInverseNonAlloc({}, 0.5f, 10, AllLayers, hits, pair, 1), 1);
	EXPECT_EQ(pair, (std::vector<float>{-1, 180}));
	// Seven spheres step by 51 whole degrees.
	std::vector<float> seven(7, -1.0f);
	// At height 50 the ring is far above both boxes, so all seven headings are free. 360 / 7 is
	// cut to 51, which puts the last at 6 * 51 = 306.
	EXPECT_EQ(PhysicsUtils::CircleSphereCastInverseNonAlloc({0, 50, 0}, 0.5f, 10, AllLayers, hits, seven, 7), 7);
	EXPECT_EQ(seven, (std::vector<float>{0, 51, 102, 153, 204, 255, 306}));
	std::vector<float> tooShort(1, -1.0f);
	// One result slot cannot hold four headings; the call throws instead of writing past the end.
	EXPECT_THROW(PhysicsUtils::CircleSphereCastNonAlloc({}, 0.5f, 10, AllLayers, hits, tooShort, 4), std::out_of_range);
	// The pivot is origin plus direction times distance: (1, 0, 0) + 3 * (0, 0, 1).
	EXPECT_EQ(PhysicsUtils::SphereCastPivot({1, 0, 0}, {0, 0, 1}, 3), (Vector3{1, 0, 3}));
}

} // namespace
