#include "platform/render/TrailRenderer.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace
{

using platform::math::Vector3;

TEST(TrailRenderer, FollowsItsObjectNewestFirstDropsOldPointsAndStopsWhenNotEmitting)
{
	platform::core::HeadlessApp app;
	platform::core::SceneObject& object = platform::core::SceneObject::Create("Bullet");
	auto& trail = object.AddComponent<platform::render::TrailRenderer>();
	trail.SetTime(0.25f);
	trail.SetMinVertexDistance(0.5f);

	// 1 m per frame of 0.1 s: a point a frame, each living 0.25 s.
	for (int frame = 0; frame < 6; ++frame)
	{
		object.GetTransform().SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
		app.Step(0.1);
	}
	ASSERT_EQ(trail.PositionCount(), 3) << "points older than 0.25 s dropped";
	EXPECT_EQ(trail.Positions()[0], Vector3(5.0f, 0.0f, 0.0f)) << "newest first";
	EXPECT_EQ(trail.Positions()[2], Vector3(3.0f, 0.0f, 0.0f));

	// A move shorter than the minimum distance adds nothing.
	object.GetTransform().SetPosition({5.2f, 0.0f, 0.0f});
	app.Step(0.01);
	EXPECT_EQ(trail.Positions()[0], Vector3(5.0f, 0.0f, 0.0f));

	// Not emitting, the trail only shrinks; cleared, it is empty.
	trail.SetEmitting(false);
	object.GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
	app.Step(0.1);
	EXPECT_EQ(trail.PositionCount(), 2);
	EXPECT_EQ(trail.Positions()[0], Vector3(5.0f, 0.0f, 0.0f));
	trail.Clear();
	EXPECT_EQ(trail.PositionCount(), 0);
	app.Step(0.1);
	EXPECT_EQ(trail.PositionCount(), 0);
}

} // namespace
