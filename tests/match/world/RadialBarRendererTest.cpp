/*
 * Checks a radial bar made of background and foreground arcs on child objects. Filling sets the
 * end angles of both groups so that together they cover the circle, while radius and visibility go
 * to each disc and leave the bar's own object active.
 */
#include "match/world/RadialBarRenderer.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Disc.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::SceneObject;
using platform::render::Disc;

/// A bar of two background and two foreground arcs.
class RadialBarRendererTest : public testing::Test
{
protected:
	void SetUp() override
	{
		SceneObject& object = SceneObject::Create("Bar");
		bar = &object.AddComponent<Zarnok::RadialBarRenderer>();
		for (int index = 0; index < 2; ++index)
		{
			bar->bgRenderers.push_back(&MakeArc(object, "Background"));
			bar->fgRenderers.push_back(&MakeArc(object, "Fill"));
		}
	}

	// Each disc gets its own child object, so the bar can hide the discs and stay active itself.
	static Disc& MakeArc(SceneObject& parent, const char* name)
	{
		Disc& disc = SceneObject::Create(name, &parent).AddComponent<Disc>();
		disc.SetType(platform::render::DiscType::Arc);
		return disc;
	}

	platform::core::HeadlessApp app;
	Zarnok::RadialBarRenderer* bar = nullptr;
};

TEST_F(RadialBarRendererTest, TheFilledAndBackgroundArcsMeetAndCoverTheCircle)
{
	struct Case
	{
		bool Clockwise;
		float Fill;
		float Foreground;
		float Background;
	};
	// The sign gives the direction, with negative for clockwise. A fill of 0.25 ends at 0.25 * 360
	// = 90, and the background runs the other way for the remaining 270, so -270 meets it at the
	// same place.
	const Case cases[] = {
		{false, 0.25f, 90.0f, -270.0f},
		{true, 0.25f, -90.0f, 270.0f},
		{false, 0.0f, 0.0f, -360.0f},
		{true, 1.0f, -360.0f, 0.0f},
	};
	for (const Case& c : cases)
	{
		bar->clockwise = c.Clockwise;
		bar->FillImmediate(c.Fill);
		for (const Disc* disc : bar->fgRenderers)
		{
			EXPECT_FLOAT_EQ(disc->AngleEnd(), c.Foreground) << c.Fill << (c.Clockwise ? " clockwise" : "");
		}
		for (const Disc* disc : bar->bgRenderers)
		{
			EXPECT_FLOAT_EQ(disc->AngleEnd(), c.Background) << c.Fill << (c.Clockwise ? " clockwise" : "");
		}
	}
}

TEST_F(RadialBarRendererTest, RadiusAndRenderingApplyToEveryDisc)
{
	// Backgrounds come before foregrounds, each in its own list order.
	const auto all = bar->AllRenderers();
	ASSERT_EQ(all.size(), 4u);
	EXPECT_EQ(all[0], bar->bgRenderers[0]);
	EXPECT_EQ(all[1], bar->bgRenderers[1]);
	EXPECT_EQ(all[2], bar->fgRenderers[0]);
	EXPECT_EQ(all[3], bar->fgRenderers[1]);

	bar->SetRadius(0.35f);
	bar->DisableRender();
	for (const Disc* disc : all)
	{
		EXPECT_FLOAT_EQ(disc->Radius(), 0.35f);
		EXPECT_FALSE(disc->Object().ActiveSelf());
	}
	EXPECT_TRUE(bar->Object().ActiveSelf()) << "only the discs are hidden";
	bar->EnableRender();
	for (const Disc* disc : all)
	{
		EXPECT_TRUE(disc->Object().ActiveSelf());
	}
}

} // namespace
