/*
 * Checks how often each canvas is laid out. Two canvases with the same content carry a counter on
 * their root, and a test makes a change, steps one frame and compares both counters. This shows
 * that a canvas is laid out once when something in it changes, not at all when nothing does, and
 * that a change in one leaves the other alone. The first app.Step() absorbs the work caused by
 * building the objects, so counts are compared only after it.
 */
#include "UiTestSupport.h"
#include "platform/core/EngineObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

using testing::Placement;
using testing::UiFixture;

/// Counts the layout passes that reach its object.
class PassCounter final : public core::Component, public ILayoutController
{
public:
	// Only the horizontal call is counted, so a pass that sets both axes adds one and not two.
	void SetLayoutHorizontal() override { ++passes; }
	void SetLayoutVertical() override {}

	int passes = 0;
};

/// Two canvases, each with a row (horizontal group) of a label and a fixed-width box, and a pass counter.
class LayoutPassFixture : public UiFixture
{
protected:
	struct Panel
	{
		Canvas* canvas = nullptr;
		RectTransform* row = nullptr;
		Text* label = nullptr;
		RectTransform* box = nullptr;
		PassCounter* counter = nullptr;
	};

	Panel MakePanel(Canvas& onCanvas)
	{
		Panel panel;
		panel.canvas = &onCanvas;
		RectTransform& rootRect = *RectOf(onCanvas.Object());
		panel.row = &Child(rootRect, "Row", {800, 40});
		auto& group = panel.row->Object().AddComponent<HorizontalLayoutGroup>();
		// The row takes the label's width from its text and hands out no spare space, so the box
		// follows the label directly. A longer text therefore has to push the box to the right.
		group.SetChildControlWidth(true);
		group.SetChildForceExpandWidth(false);
		RectTransform& labelRect = Child(*panel.row, "Label", {10, 40});
		panel.label = &labelRect.Object().AddComponent<Text>();
		panel.label->SetFont(font);
		panel.label->SetFontSize(20);
		panel.label->SetText("Hi");
		panel.box = &Child(*panel.row, "Box", {10, 40});
		panel.box->Object().AddComponent<LayoutElement>().SetPreferredWidth(50);
		// The counter sits on the canvas root and not on the row, so it stands for the pass of the
		// whole canvas.
		panel.counter = &rootRect.Object().AddComponent<PassCounter>();
		return panel;
	}

	// Members are initialised in the order of declaration, and MakePanel reads font, so it must
	// stay above first and second.
	std::shared_ptr<Font> font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	Panel first = MakePanel(canvas);
	Panel second = MakePanel(CreateCanvas("Second", 1));
};

// Building a panel makes many changes, yet the first frame lays each canvas out just once. Idle
// frames add nothing.
TEST_F(LayoutPassFixture, AFrameWithoutAChangeLaysOutNoCanvas)
{
	app.Step();
	ASSERT_EQ(first.counter->passes, 1);
	ASSERT_EQ(second.counter->passes, 1);
	app.Step();
	app.Step();
	EXPECT_EQ(first.counter->passes, 1);
	EXPECT_EQ(second.counter->passes, 1);
	// Setting a label to the text it shows is no change.
	first.label->SetText("Hi");
	app.Step();
	EXPECT_EQ(first.counter->passes, 1);
}

TEST_F(LayoutPassFixture, ALabelChangeLaysOutOnlyItsCanvasAndMovesItsNeighbour)
{
	// The distance below depends on the measured width of the text, so the test stops here if the
	// font could not be loaded.
	ASSERT_NE(font, nullptr);
	app.Step();
	const float boxBefore = Placement(*first.box).left;
	first.label->SetText("A much longer label than before");
	app.Step();
	EXPECT_EQ(first.counter->passes, 2);
	EXPECT_EQ(second.counter->passes, 1);
	EXPECT_GT(Placement(*first.box).left, boxBefore + 100);
}

// Runs a table of changes and expects exactly one pass on the canvases named and none on the
// other.
TEST_F(LayoutPassFixture, EveryKindOfChangeLaysOutTheCanvasesItTouches)
{
	struct Case
	{
		std::string label;
		std::function<void()> change;
		bool firstLaidOut;
		bool secondLaidOut;
	};
	// Created before the first step, so that its own creation is not counted against a case.
	RectTransform& spare = Child(*second.row, "Spare", {30, 40});
	// The cases build on each other and must keep their order: the box is deactivated and then
	// activated again, and the spare moves from the second canvas to the first. Its move touches
	// both canvases, while its later destruction touches only the first.
	const std::vector<Case> cases = {
		{"rect value", [&] { first.row->SetSizeDelta({700, 40}); }, true, false},
		{"layout element", [&] { second.box->Object().GetComponent<LayoutElement>()->SetPreferredWidth(80); }, false,
	     true},
		{"group setting", [&] { first.row->Object().GetComponent<HorizontalLayoutGroup>()->SetSpacing(9); }, true,
	     false},
		{"font size", [&] { second.label->SetFontSize(30); }, false, true},
		{"deactivation", [&] { first.box->Object().SetActive(false); }, true, false},
		{"activation", [&] { first.box->Object().SetActive(true); }, true, false},
		{"component disabled", [&] { second.box->Object().GetComponent<LayoutElement>()->SetEnabled(false); },
	     false, true},
		{"sibling order", [&] { first.box->SetAsFirstSibling(); }, true, false},
		{"direct local write", [&] { second.label->GetTransform().SetLocalPosition({3, 4, 0}); }, false, true},
		{"moved across canvases", [&] { spare.SetParent(first.row, false); }, true, true},
		{"new child", [&] { Child(*second.row, "New", {20, 40}); }, false, true},
		{"destroyed child", [&] { core::EngineObject::DestroyNow(spare.Object()); }, true, false},
		{"screen size", [&] { core::Application::Current().SetScreenSize(1280, 720); }, true, true},
	};
	app.Step();
	for (const Case& item : cases)
	{
		const int firstBefore = first.counter->passes;
		const int secondBefore = second.counter->passes;
		item.change();
		app.Step();
		// The label is printed on failure because the loop would otherwise not tell which change
		// went wrong.
		EXPECT_EQ(first.counter->passes - firstBefore, item.firstLaidOut ? 1 : 0) << item.label;
		EXPECT_EQ(second.counter->passes - secondBefore, item.secondLaidOut ? 1 : 0) << item.label;
	}
	core::Application::Current().SetScreenSize(1920, 1080);
}

TEST_F(LayoutPassFixture, ADirectLocalWriteBecomesTheAnchoredPositionAtTheNextPass)
{
	RectTransform& free = Child(*RectOf(canvas.Object()), "Free", {10, 10});
	app.Step();
	// Free hangs directly under the canvas and not in the row, so no group overwrites the
	// position. The offset goes into the local position only; the step carries it over to the
	// anchored one.
	free.SetLocalPosition(free.LocalPosition() + math::Vector3{15, -5, 0});
	app.Step();
	EXPECT_EQ(free.AnchoredPosition(), (math::Vector2{15, -5}));
}

} // namespace
} // namespace platform::ui
