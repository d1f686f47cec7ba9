/*
 * Checks the sizes and positions that layout groups, layout elements and size fitters give to
 * rects. A test builds a small hierarchy, runs a layout by stepping a frame or forcing a rebuild,
 * and compares the placed rects with values worked out by hand. Larger sets of options are tables
 * whose cases build and destroy their own group. Positions count from the upper left corner of the
 * group with top growing downwards, and comparisons allow a small error because spare space is
 * divided into thirds.
 */
#include "UiTestSupport.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::ui
{
namespace
{

using math::Vector2;
using testing::PlacedRect;
using testing::Placement;
using testing::UiFixture;

class LayoutFixture : public UiFixture
{
protected:
	/// A child with a fixed size delta and a layout element of the given sizes.
	RectTransform& Item(RectTransform& parent, float minWidth, float preferredWidth, float preferredHeight)
	{
		// The 50x30 is the child's own size, which shows only on an axis the group does not
		// control. On a controlled axis the layout element decides.
		RectTransform& child = Child(parent, "Item", {50, 30});
		auto& element = child.Object().AddComponent<LayoutElement>();
		element.SetMinWidth(minWidth);
		element.SetPreferredWidth(preferredWidth);
		element.SetPreferredHeight(preferredHeight);
		return child;
	}
	static void ExpectPlaced(const std::vector<RectTransform*>& children, const std::vector<PlacedRect>& expected,
	                         const std::string& label)
	{
		// A size mismatch leaves this helper before the loop can index past the end of expected.
		// It does not end the calling test.
		ASSERT_EQ(children.size(), expected.size());
		for (std::size_t i = 0; i < children.size(); ++i)
		{
			const PlacedRect placed = Placement(*children[i]);
			EXPECT_NEAR(placed.left, expected[i].left, 1e-3f) << label << " child " << i;
			EXPECT_NEAR(placed.top, expected[i].top, 1e-3f) << label << " child " << i;
			EXPECT_NEAR(placed.width, expected[i].width, 1e-3f) << label << " child " << i;
			EXPECT_NEAR(placed.height, expected[i].height, 1e-3f) << label << " child " << i;
		}
	}
};

struct RowCase
{
	const char* label;
	bool controlWidth;
	bool controlHeight;
	bool expandWidth;
	bool expandHeight;
	TextAnchor alignment;
	bool reverse;
	float width;    // of the group; height 100
	float minWidth; // of each child
	// One rect per child in the order of creation, not from left to right. The reversed case
	// therefore starts with the rightmost rect.
	std::vector<PlacedRect> expected;
};

// At width 400 the padding leaves 380, and three children of 80 with two gaps take 260, so 120 is
// spare. Expanding adds 40 to each, centring shifts the row by 60 to 70, and right alignment by
// 120 to 130. Without control but with expansion, each child of 50 sits in a slot of 120 and is
// centred at 10 + 35 = 45.
TEST_F(LayoutFixture, HorizontalGroupOptionCombinations)
{
	// Three children preferring 80x40, size delta 50x30; padding l10 r10 t5 b5, spacing 10.
	const RowCase cases[] = {
		{"control, no expand",
	     true,
	     true,
	     false,
	     false,
	     TextAnchor::UpperLeft,
	     false,
	     400,
	     0,
	     {{10, 5, 80, 40}, {100, 5, 80, 40}, {190, 5, 80, 40}}},
		{"control, expand width",
	     true,
	     true,
	     true,
	     false,
	     TextAnchor::UpperLeft,
	     false,
	     400,
	     0,
	     {{10, 5, 120, 40}, {140, 5, 120, 40}, {270, 5, 120, 40}}},
		{"control, expand both",
	     true,
	     true,
	     true,
	     true,
	     TextAnchor::UpperLeft,
	     false,
	     400,
	     0,
	     {{10, 5, 120, 90}, {140, 5, 120, 90}, {270, 5, 120, 90}}},
		{"control, middle centre",
	     true,
	     true,
	     false,
	     false,
	     TextAnchor::MiddleCenter,
	     false,
	     400,
	     0,
	     {{70, 30, 80, 40}, {160, 30, 80, 40}, {250, 30, 80, 40}}},
		{"control, lower right",
	     true,
	     true,
	     false,
	     false,
	     TextAnchor::LowerRight,
	     false,
	     400,
	     0,
	     {{130, 55, 80, 40}, {220, 55, 80, 40}, {310, 55, 80, 40}}},
		{"no control",
	     false,
	     false,
	     false,
	     false,
	     TextAnchor::UpperLeft,
	     false,
	     400,
	     0,
	     {{10, 5, 50, 30}, {70, 5, 50, 30}, {130, 5, 50, 30}}},
		{"no control, expand, centred",
	     false,
	     false,
	     true,
	     false,
	     TextAnchor::MiddleCenter,
	     false,
	     400,
	     0,
	     {{45, 35, 50, 30}, {175, 35, 50, 30}, {305, 35, 50, 30}}},
		{"reverse",
	     true,
	     true,
	     false,
	     false,
	     TextAnchor::UpperLeft,
	     true,
	     400,
	     0,
	     {{190, 5, 80, 40}, {100, 5, 80, 40}, {10, 5, 80, 40}}},
		{"shrink between min and preferred",
	     true,
	     true,
	     false,
	     false,
	     TextAnchor::UpperLeft,
	     false,
	     200,
	     50,
	     {{10, 5, 53.3333f, 40}, {73.3333f, 5, 53.3333f, 40}, {136.6667f, 5, 53.3333f, 40}}},
		{"below min keeps min",
	     true,
	     true,
	     false,
	     false,
	     TextAnchor::UpperLeft,
	     false,
	     100,
	     50,
	     {{10, 5, 50, 40}, {70, 5, 50, 40}, {130, 5, 50, 40}}},
	};
	// The two narrow cases test the lower bounds. At width 200 the children share 200 - 20 - 20 =
	// 160, so each gets 53.33, between its minimum of 50 and its preferred 80. At width 100 only
	// 60 would be left, but they keep 50 each and run past the edge of the group.
	for (const RowCase& item : cases)
	{
		RectTransform& group = Child(root, "Row", {item.width, 100});
		auto& layout = group.Object().AddComponent<HorizontalLayoutGroup>();
		layout.SetPadding({10, 10, 5, 5});
		layout.SetSpacing(10);
		layout.SetChildControlWidth(item.controlWidth);
		layout.SetChildControlHeight(item.controlHeight);
		layout.SetChildForceExpandWidth(item.expandWidth);
		layout.SetChildForceExpandHeight(item.expandHeight);
		layout.SetChildAlignment(item.alignment);
		layout.SetReverseArrangement(item.reverse);
		std::vector<RectTransform*> children;
		for (int i = 0; i < 3; ++i)
		{
			children.push_back(&Item(group, item.minWidth, 80, 40));
		}
		app.Step();
		ExpectPlaced(children, item.expected, item.label);
		// Destroyed at once, so the groups of earlier cases are gone before the next one is built
		// under the same root.
		core::EngineObject::DestroyNow(group.Object());
	}
}

// Ignored and inactive children take neither space nor spacing, even when they stand between the
// others. Spacing is therefore counted twice and not four times.
TEST_F(LayoutFixture, VerticalGroupExpandsAndSkipsIgnoredAndInactiveChildren)
{
	RectTransform& group = Child(root, "Column", {200, 300});
	auto& layout = group.Object().AddComponent<VerticalLayoutGroup>();
	layout.SetSpacing(5);
	RectTransform& first = Item(group, 0, 80, 50);
	RectTransform& ignored = Item(group, 0, 80, 50);
	ignored.Object().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
	ignored.SetAnchoredPosition({7, 7});
	RectTransform& second = Item(group, 0, 80, 50);
	// Nothing is kept from this child: it only has to be present and inactive while the group is
	// laid out.
	Item(group, 0, 80, 50).Object().SetActive(false);
	RectTransform& third = Item(group, 0, 80, 50);
	app.Step();
	// 300 - 2 * 5 spacing shared by three flexible children.
	ExpectPlaced({&first, &second, &third},
	             {{0, 0, 200, 96.6667f}, {0, 101.6667f, 200, 96.6667f}, {0, 203.3333f, 200, 96.6667f}}, "vertical");
	// The group neither moves nor resizes an ignored child; it keeps the values from its creation
	// and the line that placed it.
	EXPECT_EQ(ignored.AnchoredPosition(), (Vector2{7, 7}));
	EXPECT_EQ(ignored.SizeDelta(), (Vector2{50, 30}));

	// Switching control off at run time: children keep their own height and stack from the top.
	layout.SetChildControlHeight(false);
	layout.SetChildForceExpandHeight(false);
	app.Step();
	ExpectPlaced({&first, &second, &third},
	             {{0, 0, 200, 96.6667f}, {0, 101.6667f, 200, 96.6667f}, {0, 203.3333f, 200, 96.6667f}},
	             "control off keeps sizes");
	// Without control the preferred height adds up the actual sizes: 3 * 96.67 plus two gaps of 5
	// gives 300.
	EXPECT_NEAR(layout.PreferredHeight(), 3 * 96.6667f + 10, 1e-2f);
}

// For each value the enabled element with the highest priority that sets it wins. A zero counts as
// set, and an unset value falls through to the next element.
TEST_F(LayoutFixture, ElementPriorityAndZeroWidth)
{
	RectTransform& rect = Child(root, "Rect", {10, 10});
	auto& low = rect.Object().AddComponent<LayoutElement>();
	auto& high = rect.Object().AddComponent<LayoutElement>();
	low.SetPreferredWidth(300);
	low.SetMinWidth(20);
	high.SetLayoutPriority(2);
	high.SetPreferredWidth(0);                                                    // a real zero
	// The preferred 0 comes from high, but high sets no minimum, so the 20 of low applies and
	// raises the result.
	EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, Axis::Horizontal), 20); // at least the min
	high.SetEnabled(false);
	// A disabled element is left out entirely, so the 300 of low takes effect.
	EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, Axis::Horizontal), 300);
	EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(rect, Axis::Horizontal), 0);
}

// With child scale on, the half-scaled child takes 100 * 0.5 = 50, so the next one starts at 50
// and the row prefers 50 + 100 = 150. Unscaled it would be 100 and 200.
TEST_F(LayoutFixture, UseChildScale)
{
	RectTransform& group = Child(root, "Row", {400, 100});
	auto& layout = group.Object().AddComponent<HorizontalLayoutGroup>();
	layout.SetChildControlWidth(false);
	layout.SetChildForceExpandWidth(false);
	layout.SetChildScaleWidth(true);
	RectTransform& half = Child(group, "Half", {100, 30});
	half.SetLocalScale({0.5f, 1, 1});
	RectTransform& full = Child(group, "Full", {100, 30});
	app.Step();
	EXPECT_NEAR(Placement(full).left, 50, 1e-3f);
	EXPECT_NEAR(layout.PreferredWidth(), 150, 1e-3f);
}

struct GridCase
{
	const char* label;
	GridLayoutGroup::Constraint constraint;
	int count;
	GridLayoutGroup::Corner corner;
	GridLayoutGroup::StartAxis axis;
	std::vector<Vector2> expected; // left, top of each child
};

// Cells are 100x50 with gaps of 10, so columns step by 110 and rows by 60. The flexible grid fits
// three columns in 350, since 3 * 100 + 2 * 10 = 320 and a fourth would need 430.
TEST_F(LayoutFixture, GridFillsCellsFromTheStartCorner)
{
	using Grid = GridLayoutGroup;
	const GridCase cases[] = {
		{"flexible",
	     Grid::Constraint::Flexible,
	     0,
	     Grid::Corner::UpperLeft,
	     Grid::StartAxis::Horizontal,
	     {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
		{"two columns from upper right",
	     Grid::Constraint::FixedColumnCount,
	     2,
	     Grid::Corner::UpperRight,
	     Grid::StartAxis::Horizontal,
	     {{110, 0}, {0, 0}, {110, 60}, {0, 60}, {110, 120}}},
		{"two rows, columns first",
	     Grid::Constraint::FixedRowCount,
	     2,
	     Grid::Corner::UpperLeft,
	     Grid::StartAxis::Vertical,
	     {{0, 0}, {0, 60}, {110, 0}, {110, 60}, {220, 0}}},
		{"lower left",
	     Grid::Constraint::FixedColumnCount,
	     3,
	     Grid::Corner::LowerLeft,
	     Grid::StartAxis::Horizontal,
	     {{0, 60}, {110, 60}, {220, 60}, {0, 0}, {110, 0}}},
	};
	// The start corner orders the cells within the block they fill and does not move the block.
	// From the lower left, five cells in three columns make two rows, so the first row is at top
	// 60 and not at the bottom of the 400 high group.
	for (const GridCase& item : cases)
	{
		RectTransform& group = Child(root, "Grid", {350, 400});
		auto& grid = group.Object().AddComponent<GridLayoutGroup>();
		grid.SetCellSize({100, 50});
		grid.SetSpacing({10, 10});
		grid.SetConstraint(item.constraint);
		grid.SetConstraintCount(item.count);
		grid.SetStartCorner(item.corner);
		grid.SetStartAxis(item.axis);
		std::vector<RectTransform*> cells;
		std::vector<PlacedRect> expected;
		for (const Vector2& at : item.expected)
		{
			cells.push_back(&Child(group, "Cell", {10, 10}));
			// The expected size is the cell size: the grid overrides the 10x10 given to the child.
			expected.push_back({at.x, at.y, 100, 50});
		}
		app.Step();
		ExpectPlaced(cells, expected, item.label);
		core::EngineObject::DestroyNow(group.Object());
	}
}

// The fitter sizes the group from what the group on the same object asks for. The width is 10 + 80
// + 10 = 100 and the height 20 + 3 * 40 + 2 * 5 = 150, replacing the initial 10x10.
TEST_F(LayoutFixture, ContentSizeFitterTakesGroupPreferredSize)
{
	RectTransform& group = Child(root, "Fitted", {10, 10});
	auto& layout = group.Object().AddComponent<VerticalLayoutGroup>();
	layout.SetPadding({10, 10, 10, 10});
	layout.SetSpacing(5);
	layout.SetChildForceExpandHeight(false);
	auto& fitter = group.Object().AddComponent<ContentSizeFitter>();
	fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
	fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
	std::vector<RectTransform*> children;
	for (int i = 0; i < 3; ++i)
	{
		children.push_back(&Item(group, 30, 80, 40));
	}
	// Rebuilds within the call, so the sizes can be read on the next line without stepping a
	// frame.
	LayoutRebuilder::ForceRebuildLayoutImmediate(group);
	EXPECT_FLOAT_EQ(group.GetRect().width, 100);
	EXPECT_FLOAT_EQ(group.GetRect().height, 150);
	ExpectPlaced(children, {{10, 10, 80, 40}, {10, 55, 80, 40}, {10, 100, 80, 40}}, "fitted");

	fitter.SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
	LayoutRebuilder::ForceRebuildLayoutImmediate(group);
	// The children's minimum of 30 plus the padding of 20.
	EXPECT_FLOAT_EQ(group.GetRect().width, 50);
}

// Five cells in two columns need three rows, the last one half full. That gives 2 * 100 + 10 = 210
// by 3 * 50 + 2 * 10 = 170; the column count comes from the constraint, so the initial width of 10
// does not limit it.
TEST_F(LayoutFixture, FittedGridUsesItsRowsAndColumns)
{
	RectTransform& group = Child(root, "Grid", {10, 10});
	auto& grid = group.Object().AddComponent<GridLayoutGroup>();
	grid.SetCellSize({100, 50});
	grid.SetSpacing({10, 10});
	grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
	grid.SetConstraintCount(2);
	auto& fitter = group.Object().AddComponent<ContentSizeFitter>();
	fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
	fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
	for (int i = 0; i < 5; ++i)
	{
		Child(group, "Cell", {10, 10});
	}
	app.Step();
	EXPECT_FLOAT_EQ(group.GetRect().width, 210);
	EXPECT_FLOAT_EQ(group.GetRect().height, 170);
}

} // namespace
} // namespace platform::ui
