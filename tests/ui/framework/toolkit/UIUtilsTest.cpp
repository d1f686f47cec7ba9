/*
 * Runs the toolkit's screen geometry helpers, the dropdown fitter and the icon collecting animator
 * against a live UI tree and compares the results with numbers worked out by hand. The tests build
 * rects under the fixture's root and advance time through app. The expected values rest on a 1920
 * by 1080 screen with the root's centre at (960, 540), so a child anchored at (-200, 0) is looked
 * for at screen point (760, 540). Changes that take effect over time are read after stepping
 * frames.
 */
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"
#include "ui/framework/toolkit/CollectingAnimator.h"
#include "ui/framework/toolkit/DropdownFitter.h"
#include "ui/framework/toolkit/UIUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace OlvernLib::UI
{
namespace
{

using platform::math::Rect;
using platform::math::Vector2;

// Adds nothing to the shared fixture; the class gives these tests a suite name of their own.
class UIUtilsTest : public Testing::ToolkitFixture
{
};

TEST_F(UIUtilsTest, AdjustedOffsetsGrowWithTheDistanceFromTheBorder)
{
	const Vector2 offset{100, 50};
	// The expected value on each axis is the offset times distance / offset, with that share
	// capped at 1. For x = 50 and offset 100 the share is 0.5, which gives 50; for x = 200 it
	// would be 2, is capped, and gives 100. At x = -150 the distance is 150, so the full 100
	// applies with a positive sign.
	const struct
	{
		Vector2 point;
		bool rightHand;
		Vector2 expected;
	} cases[] = {
		{{50, 25}, false, {50, 25}},     // half an offset away: half the offset
		{{200, 100}, false, {100, 50}},  // beyond one offset: the full offset
		{{0, 0}, false, {0, 0}},         // on the border
		{{50, 25}, true, {-50, 25}},     // right hand mirrors x
		{{-150, -60}, false, {100, 50}}, // distances count either way
	};
	for (const auto& c : cases)
	{
		// The border is (0, 0) here, so a point's coordinates are also its signed distances from
		// the border.
		const Vector2 adjusted = UIUtils::CalculateAdjustedOffset(c.point, offset, {0, 0}, c.rightHand);
		EXPECT_FLOAT_EQ(adjusted.x, c.expected.x) << c.point.x;
		EXPECT_FLOAT_EQ(adjusted.y, c.expected.y) << c.point.y;
	}
	const Vector2 zero = UIUtils::CalculateAdjustedOffset({0, 0}, {0, 0}, {0, 0}, false);
	EXPECT_EQ(zero, Vector2(0, 0)) << "0 / 0 gives 0, not NaN";
	// The expected corner is the point plus the whole offset: 1820 + 100 = 1920 and 1030 + 50 =
	// 1080.
	EXPECT_EQ(UIUtils::AdjustPositionInScreen({1820, 1030}, offset, {1920, 1080}, false), Vector2(1920, 1080));
}

TEST_F(UIUtilsTest, OverlapRectNamesTheKeyPointsOutsideTheTarget)
{
	const Rect screen{0, 0, 1000, 1000};
	// The masks fit a 50 by 50 box centred on the second argument. Around (980, 500) it spans x
	// 955 to 1005 and crosses the right edge at 1000; around (20, 980) it reaches x = -5 and y =
	// 1005, which sets two bits.
	EXPECT_EQ(UIUtils::OverlapRect({50, 50}, {500, 500}, screen), 0);
	EXPECT_EQ(UIUtils::OverlapRect({50, 50}, {980, 500}, screen), UIUtils::Right) << "the right point is right";
	EXPECT_EQ(UIUtils::OverlapRect({50, 50}, {20, 980}, screen), UIUtils::Top | UIUtils::Left);
	// Anchors count from the bottom left with y upwards, so top left is (0, 1) and bottom right is
	// (1, 0).
	EXPECT_EQ(UIUtils::KeyPointsMasksToAnchors().at(UIUtils::Top | UIUtils::Left), Vector2(0, 1));
	EXPECT_EQ(UIUtils::KeyPointsMasksToAnchors().at(UIUtils::Bottom | UIUtils::Right), Vector2(1, 0));
}

TEST_F(UIUtilsTest, ObjectsUnderAPointAndFittingRects)
{
	platform::ui::CreateRect("Events", nullptr).Object().AddComponent<platform::ui::EventSystem>();
	platform::ui::RectTransform& a = Child(root, "A", {100, 100});
	a.SetAnchoredPosition({-200, 0});
	// A needs something visible for the point lookup to hit; B stays a bare rect because just its
	// bounds are measured.
	a.Object().AddComponent<platform::ui::Image>();
	platform::ui::RectTransform& b = Child(root, "B", {100, 200});
	b.SetAnchoredPosition({200, 50});
	EXPECT_EQ(UIUtils::GetObject({960 - 200, 540}), &a.Object());
	EXPECT_EQ(UIUtils::GetObject({10, 10}), nullptr) << "empty space";

	std::vector<platform::ui::RectTransform*> rects = {&a, &b};
	// Relative to the centre, A covers x -250 to -150 and y -50 to 50, while B covers x 150 to 250
	// and y -50 to 150. Their union is x -250 to 250 and y -50 to 150, a width of 500.
	const Rect fitting = UIUtils::FittingScreenRect(rects);
	EXPECT_FLOAT_EQ(fitting.XMin(), 960 - 250);
	EXPECT_FLOAT_EQ(fitting.XMax(), 960 + 250);
	EXPECT_FLOAT_EQ(fitting.YMin(), 540 - 50);
	EXPECT_FLOAT_EQ(fitting.YMax(), 540 + 150);
	platform::ui::RectTransform& sum = Child(root, "Sum", {1, 1});
	// Sum starts as a 1 by 1 rect, so matching the union's edges takes both a move and a resize.
	UIUtils::Fit(sum, rects);
	app.Step();
	const Rect placed = UIUtils::RectTransformToScreenSpace(sum);
	EXPECT_NEAR(placed.XMin(), fitting.XMin(), 0.01f);
	EXPECT_NEAR(placed.YMax(), fitting.YMax(), 0.01f);
	EXPECT_NEAR(placed.width, 500.0f, 0.01f);
}

TEST_F(UIUtilsTest, ARectShowingACameraMapsPointerAndWorldBothWays)
{
	platform::core::SceneObject& cameraObject = platform::core::SceneObject::Create("Camera");
	auto& camera = cameraObject.AddComponent<platform::render::Camera>();
	platform::ui::RectTransform& view = Child(root, "View", {400, 300});
	view.SetAnchoredPosition({100, 100});
	// A stretched rect: its size delta is not its size; the mapping uses the size.
	platform::ui::RectTransform& stretched = Child(root, "Stretched", {0, 0});
	stretched.SetAnchorMin({0, 0});
	stretched.SetAnchorMax({1, 1});
	app.Step();
	const platform::math::Vector3 world{1, 0.5f, 10};
	for (platform::ui::RectTransform* rect : {&view, &stretched})
	{
		const Vector2 screen = UIUtils::WorldToScreenPosition(camera, *rect, world);
		platform::math::Vector3 origin;
		platform::math::Vector3 end;
		// Nothing in this scene is there to be hit, even with all mask bits set, so the returned
		// point is the end of the 10 unit line.
		const platform::math::Vector3 back = UIUtils::RectToWorldPosition(*rect, screen, camera, ~0u, origin, end, 10.0f);
		// The returned point lies 10 units from the origin however far away the world point is, so
		// the positions may differ. Both are reduced to unit directions instead, and a dot product
		// near 1 means they lie on the same ray.
		const platform::math::Vector3 direction = (back - origin) / platform::math::Vector3::Distance(back, origin);
		const platform::math::Vector3 expected = (world - origin) / platform::math::Vector3::Distance(world, origin);
		EXPECT_NEAR(platform::math::Vector3::Dot(direction, expected), 1.0f, 1e-4f) << rect->Object().Name();
		EXPECT_NEAR(platform::math::Vector3::Distance(back, origin), 10.0f, 1e-3f) << "no hit: the line's end";
	}
}

TEST_F(UIUtilsTest, DropdownSizesItselfUpToTheOptionsLimit)
{
	platform::ui::RegisterUiComponentTypes();
	platform::ui::RectTransform& rect = Child(root, "Dropdown", {200, 40});
	// Inactive while it is assembled, so the fitter is not enabled before SetSizing has given it
	// its two parts.
	rect.Object().SetActive(false);
	auto& dropdown = rect.Object().AddComponent<platform::ui::Dropdown>();
	auto& fitter = rect.Object().AddComponent<platform::ui::ContentSizeFitter>();
	auto& group = rect.Object().AddComponent<platform::ui::VerticalLayoutGroup>();
	auto& dropdownFitter = rect.Object().AddComponent<DropdownFitter>();
	dropdownFitter.SetSizing(&fitter, &group);
	rect.Object().SetActive(true);
	dropdown.AddOptions({"a", "b", "c"});
	dropdownFitter.UpdateLayout();
	EXPECT_TRUE(fitter.Enabled());
	EXPECT_TRUE(group.Enabled());
	// AddOptions appends: three options still size themselves, and this fourth one crosses the
	// limit.
	dropdown.AddOptions({"d"});
	dropdownFitter.UpdateLayout();
	EXPECT_FALSE(fitter.Enabled()) << "4 options: the list keeps its fixed size";
	EXPECT_FALSE(group.Enabled());
}

TEST_F(UIUtilsTest, CollectedIconsBurstOutThenFlyIntoTheTargetAndVanish)
{
	platform::ui::RegisterUiComponentTypes();
	platform::ui::RectTransform& icon = Child(root, "Coin", {40, 40});
	icon.Object().AddComponent<platform::ui::Image>();
	icon.SetAnchoredPosition({-300, -200});
	platform::ui::RectTransform& wallet = Child(root, "Wallet", {80, 80});
	wallet.SetAnchoredPosition({600, 400});
	CollectingAnimator& animator = Child(root, "Animator", {1, 1}).Object().AddComponent<CollectingAnimator>();
	std::vector<std::string> arrived;
	// Stores the name rather than the icon, because the icon is destroyed after it arrives.
	animator.onFinishSequence.AddCallable([&](platform::ui::RectTransform& arrivedIcon)
	                                      { arrived.push_back(arrivedIcon.Object().Name()); });

	// Two flights from one source icon, each lasting 1 s and growing towards scale 1.5, so the
	// second must get its own copy and its own burst direction.
	animator.Animate(icon, {960 - 300, 540 - 200}, wallet, 1.0f, 1.5f);
	animator.Animate(icon, {960 - 300, 540 - 200}, wallet, 1.0f, 1.5f);
	ASSERT_EQ(wallet.ChildCount(), 2);
	auto& first = static_cast<platform::ui::RectTransform&>(wallet.GetChild(0));
	auto& second = static_cast<platform::ui::RectTransform&>(wallet.GetChild(1));
	const Vector2 start = first.AnchoredPosition();
	// The wallet's centre is at screen x 960 + 600 = 1560, and the start point at 660, so the
	// local x is 660 - 1560 = -900.
	EXPECT_NEAR(start.x, -900.0f, 0.01f) << "the screen point in the wallet's space";
	app.StepFor(0.5);
	const float burstDistance = Vector2::Distance(first.AnchoredPosition(), start);
	// On a 1920 wide screen the radius lies between 192 and 384; the 5 on either side is slack for
	// sampling in frames.
	EXPECT_GT(burstDistance, 0.1f * 1920 - 5) << "the burst radius is 10 to 20 % of the screen width";
	EXPECT_LT(burstDistance, 0.2f * 1920 + 5);
	EXPECT_NE(first.AnchoredPosition(), second.AnchoredPosition()) << "each icon bursts its own way";
	EXPECT_GT(first.LocalScale().x, 1.4f) << "grown on the way out";
	app.StepFor(0.55);
	EXPECT_EQ(arrived.size(), 2u);
	// The arrival callbacks have run by now; one more frame lets the destruction show in the child
	// count.
	app.Step();
	EXPECT_EQ(wallet.ChildCount(), 0) << "destroyed on arrival";
	EXPECT_EQ(animator.FlyingCount(), 0u);

	animator.Animate(icon, wallet, 0.5f, 1.2f);
	EXPECT_EQ(icon.Parent(), &root) << "the instance itself stays";
	app.StepFor(0.6);
	EXPECT_EQ(arrived.size(), 2u) << "the instance form raises nothing";
	app.Step();
	EXPECT_EQ(wallet.ChildCount(), 0);
}

} // namespace
} // namespace OlvernLib::UI
