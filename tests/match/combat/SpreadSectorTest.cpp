/*
 * Tests the fan of rays that SpreadRaycaster computes and the SpreadSector component built on it.
 * The first test checks the ray angles alone. The fixture then sets up a sector at the origin with
 * three rays and a reach of 8 m; its tests place walls, call Step by hand and read the target
 * length, the current length and the fill colour. A wall placed by a test shows in those values
 * after the next Step.
 */
#include "match/combat/SpreadSector.h"

#include "match/combat/SpreadRaycaster.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Color;
using platform::math::Vector3;
using platform::physics::BoxCollider;
using platform::physics::QueryTriggerInteraction;

constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

// Collects the ray angles in casting order, in degrees from the centre. The count has to be known
// first, because RayOffset spaces the rays by it.
std::vector<float> Offsets(float spreadAngle, float step)
{
	std::vector<float> offsets;
	const int count = SpreadRaycaster::RaysCount(spreadAngle, step);
	for (int i = 0; i < count; ++i)
	{
		offsets.push_back(SpreadRaycaster::RayOffset(i, count, spreadAngle));
	}
	return offsets;
}

TEST(SpreadRaycasterTest, FansStartAtTheCentreAndAlternateOutwardsWithAnOddCount)
{
	struct Case
	{
		float spread;
		float step;
		std::vector<float> offsets;
	};
	// The step sets only the number of rays; the spacing is the spread divided by that number. For
	// 10 and 2.5 the quotient 4 becomes the odd count 5, so the rays lie 10 / 5 = 2 apart. A step
	// wider than the spread, or a spread of zero, still leaves the centre ray.
	const Case cases[] = {
		{10.0f, 2.5f, {0.0f, 2.0f, -2.0f, 4.0f, -4.0f}},
		{10.0f, 3.0f, {0.0f, 10.0f / 3.0f, -10.0f / 3.0f}},
		{2.0f, 5.0f, {0.0f}},
		{0.0f, 1.0f, {0.0f}},
	};
	for (const Case& c : cases)
	{
		const std::vector<float> got = Offsets(c.spread, c.step);
		ASSERT_EQ(got.size(), c.offsets.size()) << c.spread << "/" << c.step;
		for (std::size_t i = 0; i < got.size(); ++i)
		{
			EXPECT_NEAR(got[i], c.offsets[i], 1e-4f) << c.spread << "/" << c.step << " ray " << i;
		}
	}
}

/// Walls in front of a start point at the origin looking along +z.
class SpreadSectorTest : public ::testing::Test
{
protected:
	SpreadSectorTest()
	{
		sector.startPoint = &start.GetTransform();
		sector.fillContainer = &container.GetTransform();
		sector.rayAngleStep = 10.0f;
		sector.layerMaskDistCut = AllLayers;
		sector.hitOffset = 0.5f;
		// Large enough for the length to reach its target within one 0.02 s step, so the wall test
		// can compare the two right after Step.
		sector.distanceDamping = 1000.0f;
		sector.colorDamping = 2.0f;
		sector.colorFadeDamping = 4.0f;
		sector.gradient = platform::core::Gradient({{Color(0, 1, 0, 1), 0.0f}, {Color(1, 0, 0, 1), 1.0f}},
		                                           {{1.0f, 0.0f}, {1.0f, 1.0f}}, platform::core::GradientMode::Blend);
		sector.SetAngle(30.0f); // 3 rays: 0, +10, -10 degrees
		sector.SetDistance(8.0f);
	}

	/// A thin wall crossing the ray at angle degrees off +z at distance along it.
	void Wall(float angle, float distance)
	{
		const float radians = angle * 3.14159265f / 180.0f;
		SceneObject& wall = SceneObject::Create("Wall");
		wall.GetTransform().SetPosition({std::sin(radians) * distance, 0.0f, std::cos(radians) * distance});
		// Turned to face its ray, so the hit distance is the wall's distance less half its 0.01 m
		// depth.
		wall.GetTransform().SetEulerAngles({0.0f, angle, 0.0f});
		// Narrow enough to block a single ray at 3 m, where neighbouring rays are about 0.53 m
		// apart.
		wall.AddComponent<BoxCollider>().SetSize({0.5f, 2.0f, 0.01f});
	}

	// Declared first because members are built in this order: the engine is running before the
	// scene objects below are created.
	platform::core::HeadlessApp app;
	SceneObject& start = SceneObject::Create("Start");
	SceneObject& container = SceneObject::Create("Fill");
	SceneObject& sectorObject = SceneObject::Create("Sector");
	SpreadSector& sector = sectorObject.AddComponent<SpreadSector>();
};

TEST_F(SpreadSectorTest, TheFanIsCutShortOnlyWhenEveryRayIsBlocked)
{
	Wall(0.0f, 3.0f);
	Wall(10.0f, 4.0f);
	sector.Enable(true);
	sector.Step(0.02f);
	EXPECT_EQ(sector.NotEmptyHitsCount(), 2);
	EXPECT_FALSE(sector.AllHit());
	EXPECT_FLOAT_EQ(sector.TargetDistance(), 8.0f) << "one ray misses: the full reach";

	Wall(-10.0f, 5.0f);
	sector.Step(0.02f);
	EXPECT_TRUE(sector.AllHit());
	// The wall faces sit 5 mm in front of their centres.
	EXPECT_NEAR(sector.TargetDistance(), 4.5f, 1e-2f) << "farthest hit 5 m less the offset";
	EXPECT_NEAR(sector.Distance(), 4.5f, 1e-2f);
	EXPECT_NEAR(container.GetTransform().LocalScale().x, 4.5f, 1e-2f);

	std::vector<platform::physics::RaycastHit> hits;
	const auto first = SpreadRaycaster::SpreadRaycastUntilFirstHit(
		AllLayers, QueryTriggerInteraction::Ignore, Vector3::Zero(), Vector3::Forward(), 30.0f, 10.0f, 8.0f);
	ASSERT_TRUE(first.has_value());
	EXPECT_NEAR(first->distance, 3.0f, 1e-2f) << "the centre ray is cast first";
	SpreadRaycastsResult result;
	EXPECT_TRUE(SpreadRaycaster::SpreadRaycastAllRays(AllLayers, QueryTriggerInteraction::Ignore, result,
	                                                  Vector3::Zero(), Vector3::Forward(), 30.0f, 10.0f, 8.0f));
	ASSERT_EQ(result.Hits.size(), 3u);
	EXPECT_NEAR(result.Hits[1].distance, 4.0f, 1e-2f) << "then +10 degrees";
	EXPECT_NEAR(result.Hits[2].distance, 5.0f, 1e-2f) << "then -10 degrees";
}

TEST_F(SpreadSectorTest, DistanceNowJumpsAndSetDistanceOnlyClampsTheTarget)
{
	// No Step runs in this test, so the current length moves only through SetDistanceNow.
	sector.SetDistanceNow(8.0f);
	sector.SetDistance(3.0f);
	EXPECT_FLOAT_EQ(sector.TargetDistance(), 3.0f);
	EXPECT_FLOAT_EQ(sector.Distance(), 8.0f) << "the length follows in the updates";
	sector.SetDistanceNow(8.0f);
	sector.SetDistanceNow(3.0f);
	EXPECT_FLOAT_EQ(sector.TargetDistance(), 3.0f);
	EXPECT_FLOAT_EQ(sector.Distance(), 3.0f);
}

TEST_F(SpreadSectorTest, AttackColourBlendsInAndADisabledSectorFadesOutAndStopsCasting)
{
	sector.Enable(true);
	sector.SetAttackColorCof(1.0f);
	// Four seconds of steps, long enough for the colour to settle at the red end of the gradient.
	for (int i = 0; i < 200; ++i)
	{
		sector.Step(0.02f);
	}
	EXPECT_NEAR(sector.FillColor().r, 1.0f, 1e-3f);
	EXPECT_NEAR(sector.FillColor().a, 1.0f, 1e-3f);

	const float distance = sector.Distance();
	sector.Enable(false);
	sector.Step(0.1f);
	// One colour step of 4 x 0.1 toward transparent green (attack factor 0, alpha 0).
	EXPECT_NEAR(sector.FillColor().a, 0.6f, 1e-3f);
	EXPECT_NEAR(sector.FillColor().g, 0.4f, 1e-3f);
	// Walls across all three rays at 1 m would pull the length in to about 0.5 if the sector still
	// cast rays.
	Wall(0.0f, 1.0f);
	Wall(10.0f, 1.0f);
	Wall(-10.0f, 1.0f);
	sector.Step(0.1f);
	EXPECT_FLOAT_EQ(sector.Distance(), distance) << "no rays while disabled";
	for (int i = 0; i < 20; ++i)
	{
		sector.Step(0.1f);
	}
	EXPECT_NEAR(sector.FillColor().a, 0.0f, 1e-3f);
}

} // namespace
} // namespace Zarnok
