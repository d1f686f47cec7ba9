/*
 * Checks how rect transforms turn anchors, pivots, offsets and size deltas into rectangles, and
 * how those rectangles map to screen pixels under a scaled canvas. The tests hang rects under the
 * fixture's root, change them through their setters, then compare getters or RectTransformUtility
 * results with numbers worked out by hand. Values that depend on the screen size are read after
 * app.Step(), while effects of the rect setters are mostly read back at once. Expected positions
 * are in canvas units unless a value is a screen point or comes from PixelRect, which are in
 * pixels.
 */
#include "platform/ui/RectTransform.h"

#include "UiTestSupport.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

namespace platform::ui
{
namespace
{

using math::Vector2;
using testing::UiFixture;

class RectTransformFixture : public UiFixture
{
};

struct ScreenCase
{
	int width;
	int height;
	// Screen height over 1080, since these cases scale by height alone: 720 / 1080 = 2/3.
	float scale;
	// Screen size divided by scale, so the height stays 1080 and the width follows the aspect
	// ratio: 1920x1200 gives 1920 / 1.1111 = 1728.
	Vector2 canvasSize;
	// Pixel corners of a 200x100 rect anchored to the upper-right corner at (-10, -20).
	Vector2 lowerLeft;
	Vector2 upperRight;
	// Size of a rect stretched over the canvas less offsets (10, 20) and (-30, -40).
	Vector2 stretched;
};

TEST_F(RectTransformFixture, AnchorsAndPivotsUnderHeightMatchingScaler)
{
	// For 1280x720 the corner rect's upper right is (1920 - 10, 1080 - 20) * 2/3 = (1273.33,
	// 706.67), and its lower left (1710, 960) * 2/3 = (1140, 640). The stretched size stays in
	// canvas units: 1920 - 10 - 30 = 1880 by 1080 - 20 - 40 = 1020.
	const ScreenCase cases[] = {
		{1920, 1080, 1.0f, {1920, 1080}, {1710, 960}, {1910, 1060}, {1880, 1020}},
		{1280, 720, 2.0f / 3.0f, {1920, 1080}, {1140, 640}, {1273.3333f, 706.6667f}, {1880, 1020}},
		{2400, 1080, 1.0f, {2400, 1080}, {2190, 960}, {2390, 1060}, {2360, 1020}},
		{1920, 1200, 1200.0f / 1080.0f, {1728, 1080}, {1686.6667f, 1066.6667f}, {1908.8889f, 1177.7778f}, {1688, 1020}},
	};
	RectTransform& corner = Child(root, "Corner", {200, 100});
	corner.SetAnchorMin({1, 1});
	corner.SetAnchorMax({1, 1});
	corner.SetPivot({1, 1});
	corner.SetAnchoredPosition({-10, -20});
	RectTransform& stretch = Child(root, "Stretch", {0, 0});
	stretch.SetAnchorMin({0, 0});
	stretch.SetAnchorMax({1, 1});
	stretch.SetOffsetMin({10, 20});
	stretch.SetOffsetMax({-30, -40});
	// Both rects are set up once and go through every screen size, so the loop also shows that
	// they follow a resize without being touched again.
	for (const ScreenCase& item : cases)
	{
		core::Application::Current().SetScreenSize(item.width, item.height);
		// The canvas takes up the new screen size during a step; reading before it would compare
		// against the previous case.
		app.Step();
		const std::string label = std::to_string(item.width) + "x" + std::to_string(item.height);
		EXPECT_NEAR(canvas.ScaleFactor(), item.scale, 1e-4f) << label;
		EXPECT_NEAR(root.GetRect().width, item.canvasSize.x, 1e-2f) << label;
		EXPECT_NEAR(root.GetRect().height, item.canvasSize.y, 1e-2f) << label;
		const math::Rect pixels = RectTransformUtility::PixelRect(corner);
		EXPECT_NEAR(pixels.XMin(), item.lowerLeft.x, 1e-2f) << label;
		EXPECT_NEAR(pixels.YMin(), item.lowerLeft.y, 1e-2f) << label;
		EXPECT_NEAR(pixels.XMax(), item.upperRight.x, 1e-2f) << label;
		EXPECT_NEAR(pixels.YMax(), item.upperRight.y, 1e-2f) << label;
		EXPECT_NEAR(stretch.GetRect().width, item.stretched.x, 1e-2f) << label;
		EXPECT_NEAR(stretch.GetRect().height, item.stretched.y, 1e-2f) << label;
	}
}

TEST_F(RectTransformFixture, OffsetsAndSizeDeltaAreOneRepresentation)
{
	RectTransform& rect = Child(root, "Rect", {100, 50});
	rect.SetPivot({0.25f, 0.5f});
	rect.SetAnchoredPosition({10, 0});
	// Offsets are the rect's corners relative to its anchors: the lower left is position minus
	// pivot share, 10 - 0.25 * 100 = -15 and 0 - 0.5 * 50 = -25.
	EXPECT_EQ(rect.OffsetMin(), (Vector2{-15, -25}));
	EXPECT_EQ(rect.OffsetMax(), (Vector2{85, 25}));
	rect.SetOffsetMax({105, 25}); // grow right by 20: the pivot keeps its share
	// Moving one offset keeps the opposite edge: the width becomes 105 - (-15) = 120, and the
	// position moves to -15 + 0.25 * 120 = 15.
	EXPECT_EQ(rect.SizeDelta(), (Vector2{120, 50}));
	EXPECT_EQ(rect.AnchoredPosition(), (Vector2{15, 0}));
	rect.SetSizeWithCurrentAnchors(Axis::Vertical, 70);
	EXPECT_FLOAT_EQ(rect.GetRect().height, 70);

	RectTransform& stretched = Child(root, "Stretched", {0, 0});
	stretched.SetAnchorMin({0, 0});
	stretched.SetAnchorMax({0.5f, 1});
	// Asks for a final width, not a delta; the delta is what remains after the anchor span, 1000 -
	// 0.5 * 1920 = 40.
	stretched.SetSizeWithCurrentAnchors(Axis::Horizontal, 1000);
	EXPECT_FLOAT_EQ(stretched.SizeDelta().x, 40); // half of 1920 is spanned by the anchors
}

TEST_F(RectTransformFixture, ParentResizeMovesAnchoredChildren)
{
	RectTransform& panel = Child(root, "Panel", {400, 200});
	RectTransform& child = Child(panel, "Child", {50, 50});
	child.SetAnchorMin({0, 0});
	child.SetAnchorMax({0, 0});
	child.SetPivot({0, 0});
	// The child's pivot sits on the panel's lower left corner, which lies half the panel's size
	// from the panel's central pivot: (-400 / 2, -200 / 2).
	EXPECT_EQ(math::Vector2(child.LocalPosition()), (Vector2{-200, -100}));
	panel.SetSizeDelta({600, 200});
	// Read without a step in between, so a parent's resize has to show in the child's local
	// position right away.
	EXPECT_EQ(math::Vector2(child.LocalPosition()), (Vector2{-300, -100}));
}

TEST_F(RectTransformFixture, DirectLocalWriteMovesAnchoredPosition)
{
	RectTransform& rect = Child(root, "Rect", {100, 100});
	rect.SetAnchoredPosition({5, 5});
	// With central anchors the local and anchored positions coincide, so a local x of 25 must come
	// back as an anchored x of 25.
	rect.SetLocalPosition({25, 5, 0});
	app.Step();
	EXPECT_EQ(rect.AnchoredPosition(), (Vector2{25, 5}));
	rect.SetAnchoredPosition({0, 0});
	EXPECT_EQ(math::Vector2(rect.LocalPosition()), (Vector2{0, 0}));
}

TEST_F(RectTransformFixture, ScreenPointConversionsFollowScaleAndRotation)
{
	core::Application::Current().SetScreenSize(960, 540);
	app.Step(); // scale 0.5
	RectTransform& rect = Child(root, "Rect", {200, 100});
	rect.SetAnchoredPosition({100, 0});
	// Centre of the canvas is pixel (480, 270); the rect's pivot sits 100 units (50 px) right of it.
	const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {540, 280});
	ASSERT_TRUE(local.has_value());
	EXPECT_NEAR(local->x, 20.0f, 1e-3f);
	EXPECT_NEAR(local->y, 20.0f, 1e-3f);
	// On screen the rect covers x 480 to 580 and y 245 to 295. This point is the upper right
	// corner itself, so the far edges count as inside.
	EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {580, 295}));
	EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {581, 270}));

	// A quarter turn about the pivot swaps the extents to x 505 to 555 and y 220 to 320, so a
	// point above the old rect is now inside and the old right edge is outside.
	rect.SetLocalEulerAngles({0, 0, 90});
	EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {530, 315}));
	EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {580, 270}));

	// A zero scale flattens the rect to a line, so no single local point matches a screen point
	// and the result is empty.
	rect.SetLocalScale({0, 1, 1});
	EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {530, 270}).has_value());
}

TEST_F(RectTransformFixture, ScalerModes)
{
	CanvasScaler& scaler = *canvas.Object().GetComponent<CanvasScaler>();
	EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(3840, 2160), 2.0f);
	scaler.SetMatchWidthOrHeight(0.0f);
	// At match 0 just the width counts: 1280 / 1920 = 2/3, although the height alone would give 1.
	EXPECT_NEAR(scaler.ComputeScaleFactor(1280, 1080), 2.0f / 3.0f, 1e-5f);
	scaler.SetMatchWidthOrHeight(0.5f);
	// Halfway, the two ratios blend on a logarithmic scale: width 2 and height 1 give sqrt(2 * 1)
	// = 1.414, not the mean 1.5.
	EXPECT_NEAR(scaler.ComputeScaleFactor(3840, 1080), 1.4142135f, 1e-5f);
	// A screen without width falls back to 1 instead of a zero scale.
	EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(0, 1080), 1.0f);
	scaler.SetUiScaleMode(ScaleMode::ConstantPixelSize);
	scaler.SetConstantScaleFactor(1.5f);
	// In constant mode the screen size plays no part.
	EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(640, 480), 1.5f);
}

} // namespace
} // namespace platform::ui
