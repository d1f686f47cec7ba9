/*
 * Checks helpers for UI rects on real rect transforms in a headless app. One maps a position to
 * the range 0 to 1 across the rect, one clears the children of a rect, and one copies layout and
 * parent from another rect. The app is created first in each test, and only the child removal
 * needs a frame to finish.
 */
#include "libs/utils/ui/UiRectExtensions.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace
{

using OlvernLib::Extensions::UiRectExtensions;
using platform::math::Vector2;
using platform::ui::RectTransform;

struct NormalizedCase
{
	const char* name;
	Vector2 size;
	Vector2 pivot;
	// Measured from the pivot, so (0, 0) is the pivot itself and not a corner.
	Vector2 localPosition;
	Vector2 expected;
};

TEST(UiRectExtensionsTest, NormalizedRectPostionRunsFromTheLowerLeftToTheUpperRightCorner)
{
	platform::core::HeadlessApp app;
	// On each axis the result is the pivot plus position divided by size, clamped to 0 to 1. With
	// pivot (0.25, 0.75) and size (200, 100), the position (50, -25) gives 0.25 + 0.25 = 0.5 and
	// 0.75 - 0.25 = 0.5. An axis of zero size yields 0 without a division, while the other axis is
	// still computed: 0.5 + 25 / 100 = 0.75.
	const NormalizedCase cases[] = {
		{"centre pivot, at the pivot", {200, 100}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0.5f}},
		{"centre pivot, lower-left corner", {200, 100}, {0.5f, 0.5f}, {-100, -50}, {0, 0}},
		{"centre pivot, upper-right corner", {200, 100}, {0.5f, 0.5f}, {100, 50}, {1, 1}},
		{"lower-left pivot", {200, 100}, {0, 0}, {50, 25}, {0.25f, 0.25f}},
		{"upper-right pivot", {200, 100}, {1, 1}, {-50, -25}, {0.75f, 0.75f}},
		{"uneven pivot, at the pivot", {200, 100}, {0.25f, 0.75f}, {0, 0}, {0.25f, 0.75f}},
		{"uneven pivot, off the pivot", {200, 100}, {0.25f, 0.75f}, {50, -25}, {0.5f, 0.5f}},
		{"outside the rect is clamped", {200, 100}, {0.5f, 0.5f}, {500, -500}, {1, 0}},
		{"zero width gives 0 on x only", {0, 100}, {0.5f, 0.5f}, {10, 25}, {0, 0.75f}},
		{"zero size gives 0 on both axes", {0, 0}, {0.5f, 0.5f}, {5, -5}, {0, 0}},
	};
	for (const NormalizedCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		RectTransform& rect = platform::ui::CreateRect(c.name, nullptr);
		rect.SetSizeDelta(c.size);
		rect.SetPivot(c.pivot);
		const Vector2 normalized = UiRectExtensions::NormalizedRectPostion(rect, c.localPosition);
		EXPECT_FLOAT_EQ(normalized.x, c.expected.x);
		EXPECT_FLOAT_EQ(normalized.y, c.expected.y);
	}
}

TEST(UiRectExtensionsTest, DestroyChildrenRemovesEveryChildAtTheEndOfTheFrame)
{
	platform::core::HeadlessApp app;
	RectTransform& panel = platform::ui::CreateRect("Panel", nullptr);
	// The panel has no children yet, and the call has to cope with that.
	UiRectExtensions::DestroyChildren(panel);
	platform::ui::CreateRect("A", &panel);
	RectTransform& b = platform::ui::CreateRect("B", &panel);
	platform::ui::CreateRect("Grandchild", &b);
	UiRectExtensions::DestroyChildren(panel);
	EXPECT_EQ(panel.ChildCount(), 2) << "destruction waits for the end of the frame";
	// The request is marked at once although the child still counts, so code in the same frame has
	// to check the mark and not rely on the child count.
	EXPECT_TRUE(panel.GetChild(0).Object().IsDestroyRequested());
	EXPECT_TRUE(panel.GetChild(1).Object().IsDestroyRequested());
	app.Step(0.02);
	EXPECT_EQ(panel.ChildCount(), 0);
	// The panel itself survives. Grandchild was not a direct child of it and goes together with B.
	EXPECT_EQ(platform::core::SceneObject::Find("Panel"), &panel.Object());
	EXPECT_EQ(platform::core::SceneObject::Find("Grandchild"), nullptr);
}

TEST(UiRectExtensionsTest, CopyFromUiRectTakesTheLayoutAndTheParentKeepingTheWorldPlacement)
{
	platform::core::HeadlessApp app;
	RectTransform& canvas = platform::ui::CreateRect("Canvas", nullptr);
	canvas.SetSizeDelta({400, 300});
	RectTransform& panel = platform::ui::CreateRect("Panel", &canvas);
	panel.SetAnchorMin({0, 0});
	panel.SetAnchorMax({1, 1});
	// With anchors stretched over the 400 by 300 canvas, the offsets leave a rect of 360 by 240.
	panel.SetOffsetMin({10, 20});
	panel.SetOffsetMax({-30, -40});
	RectTransform& source = platform::ui::CreateRect("Source", &panel);
	source.SetAnchorMin({0.25f, 0.5f});
	source.SetAnchorMax({0.75f, 0.5f});
	source.SetPivot({0, 1});
	// Horizontally the anchors span half of the panel, 180, so a delta of -20 gives a width of
	// 160. Vertically the anchors coincide, so 60 is the height itself.
	source.SetSizeDelta({-20, 60});
	source.SetAnchoredPosition3D({5, 6, 7});

	// With the same parent and pivot the copy is exact. (The offsets are applied with self's pivot of the moment,
	// so a pivot that differs until it is copied shifts the anchored position.)
	RectTransform& sibling = platform::ui::CreateRect("Sibling", &panel);
	sibling.SetPivot(source.Pivot());
	UiRectExtensions::CopyFromUiRect(sibling, source);
	EXPECT_EQ(sibling.Parent(), &panel);
	EXPECT_EQ(sibling.AnchorMin(), source.AnchorMin());
	EXPECT_EQ(sibling.AnchorMax(), source.AnchorMax());
	EXPECT_EQ(sibling.Pivot(), source.Pivot());
	EXPECT_EQ(sibling.SizeDelta(), source.SizeDelta());
	EXPECT_EQ(sibling.AnchoredPosition3D(), source.AnchoredPosition3D());
	// Size and world position are derived from anchors, pivot, offsets and parent together, so
	// they confirm the copied values as a whole.
	EXPECT_EQ(sibling.GetRect().Size(), source.GetRect().Size());
	EXPECT_EQ(sibling.Position(), source.Position());

	// From elsewhere: the layout values are copied, then the new parent keeps the copy where it was in the world.
	RectTransform& stray = platform::ui::CreateRect("Stray", &canvas);
	UiRectExtensions::CopyFromUiRect(stray, source);
	// Anchored position is not compared here: it is recalculated when the parent changes, so that
	// the rect keeps its place in the world.
	EXPECT_EQ(stray.Parent(), &panel);
	EXPECT_EQ(stray.AnchorMin(), source.AnchorMin());
	EXPECT_EQ(stray.Pivot(), source.Pivot());
	EXPECT_EQ(stray.SizeDelta(), source.SizeDelta());
	// Source, Sibling and Stray are now all children of the panel.
	EXPECT_EQ(panel.ChildCount(), 3);
}

} // namespace
