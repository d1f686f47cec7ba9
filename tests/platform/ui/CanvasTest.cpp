/*
 * Checks how canvases are ordered and fitted to the screen, how canvas groups combine down the
 * tree, and how templates become laid-out UI objects. The shared fixture supplies the app, a root
 * canvas and its rect, under which the tests build their own objects. Order and group values are
 * read directly, while canvas fitting and layout are looked at after app.Step. Templates come from
 * a document, built by hand or loaded from JSON, that is wrapped in an ObjectTemplate and
 * instantiated under the root.
 */
#include "platform/ui/Canvas.h"

#include "UiTestSupport.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectDocumentLoader.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

using math::Vector2;
using testing::UiFixture;

class CanvasFixture : public UiFixture
{
};

// Reads the order afresh on each call, so a test can compare it before and after changing a
// canvas.
std::vector<std::string> DrawOrderNames()
{
	std::vector<std::string> names;
	for (const Canvas* canvas : UISystem::CanvasesInDrawOrder())
	{
		names.push_back(canvas->Object().Name());
	}
	return names;
}

TEST_F(CanvasFixture, CanvasesDrawBySortOrderThenFindOrder)
{
	CreateCanvas("Hud", 5);
	CreateCanvas("Background", -1);
	// Has the same order as Hud, so the tie has to be settled by which one is found first.
	CreateCanvas("Popups", 5);
	RectTransform& nestedRect = CreateRect("Nested", &root);
	Canvas& nested = nestedRect.Object().AddComponent<Canvas>();
	nested.SetSortingOrder(100); // ignored until it overrides sorting
	EXPECT_FALSE(nested.IsRootCanvas());
	EXPECT_EQ(&nested.RootCanvas(), &canvas);
	// Without the override, Nested follows its root canvas and its own 100 has no effect; with it,
	// 100 puts the canvas after the two at 5.
	EXPECT_EQ(DrawOrderNames(), (std::vector<std::string>{"Background", "Canvas", "Nested", "Hud", "Popups"}));
	nested.SetOverrideSorting(true);
	EXPECT_EQ(DrawOrderNames(), (std::vector<std::string>{"Background", "Canvas", "Hud", "Popups", "Nested"}));
}

TEST_F(CanvasFixture, NestedAndWorldCanvasesAreNotFittedToTheScreen)
{
	RectTransform& nestedRect = Child(root, "Nested", {300, 200});
	nestedRect.Object().AddComponent<Canvas>();
	// Has no parent, so it is its render mode, not nesting, that keeps it from being resized to
	// the screen.
	RectTransform& worldRect = CreateRect("World", nullptr);
	Canvas& world = worldRect.Object().AddComponent<Canvas>();
	world.SetRenderMode(RenderMode::WorldSpace);
	worldRect.SetSizeDelta({4, 3});
	app.Step();
	EXPECT_EQ(nestedRect.SizeDelta(), (Vector2{300, 200}));
	EXPECT_EQ(worldRect.SizeDelta(), (Vector2{4, 3}));
	EXPECT_EQ(root.SizeDelta(), (Vector2{1920, 1080}));
}

TEST_F(CanvasFixture, GroupsMultiplyAlphaAndAndFlagsDownTheTree)
{
	RectTransform& panel = Child(root, "Panel", {10, 10});
	RectTransform& row = Child(panel, "Row", {10, 10});
	RectTransform& leaf = Child(row, "Leaf", {10, 10});
	auto& outer = panel.Object().AddComponent<CanvasGroup>();
	auto& inner = row.Object().AddComponent<CanvasGroup>();
	outer.SetAlpha(0.5f);
	inner.SetAlpha(0.4f);
	// Alphas multiply along the path: 0.5 * 0.4 = 0.2.
	EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.Object()), 0.2f);
	// One false flag among the ancestors is enough, and each flag is combined on its own, so
	// raycast blocking stays true.
	outer.SetInteractable(false);
	EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf.Object()));
	EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(leaf.Object()));
	// Cuts the walk at this group: outer's alpha and its interactable flag no longer reach the
	// leaf.
	inner.SetIgnoreParentGroups(true);
	EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.Object()), 0.4f);
	EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf.Object()));
	// With inner out of the count its cut goes too, so outer's 0.5 applies again.
	inner.SetEnabled(false); // a disabled group counts as absent
	EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.Object()), 0.5f);
	// Alpha is clamped on setting: 3 is stored as 1.
	outer.SetAlpha(3.0f);
	EXPECT_FLOAT_EQ(outer.Alpha(), 1.0f);
}

TEST_F(CanvasFixture, TemplateRectValuesMakeRectTransformsLaidOutInTheSameFrame)
{
	core::ObjectDocument document;
	document.file = "Screens/Test.json";
	core::DocumentObject screen;
	screen.name = "Screen";
	// Anchors stretch the rect over its parent and the size delta makes it 100 by 50 smaller,
	// which leaves margins of 50 and 25 on either side.
	screen.rect = core::RectValues{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50}};
	// Objects refer to each other by index into document.objects, so these numbers depend on the
	// order in which screen and badge are added below.
	screen.children = {1};
	screen.path = "Screen";
	core::DocumentObject badge;
	badge.name = "Badge";
	// Both anchors and the pivot sit at the parent's upper-right corner, with the badge moved 10
	// units inward on each axis.
	badge.rect = core::RectValues{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {64, 32}};
	badge.parent = 0;
	badge.path = "Screen/Badge";
	document.objects = {screen, badge};
	document.roots = {0};
	const core::ObjectTemplate source("Screens/Test", document);

	core::SceneObject& instance = core::Instantiate(source, &root, false);
	RectTransform* screenRect = RectOf(instance);
	ASSERT_NE(screenRect, nullptr);
	EXPECT_EQ(instance.Name(), "Screen(Clone)");
	// Valid before any step: 1920 - 100 = 1820.
	EXPECT_EQ(screenRect->GetRect().width, 1820);
	auto* badgeRect = dynamic_cast<RectTransform*>(instance.GetTransform().Find("Badge"));
	ASSERT_NE(badgeRect, nullptr);
	// Twice the fixture's 1920 by 1080, so canvas units count double; the step applies the new
	// size.
	core::Application::Current().SetScreenSize(3840, 2160);
	app.Step();
	// Scaled by 2 to pixels: the badge's upper-right corner sits 50 + 20 px in from the screen's right edge.
	const auto badgeCorners = badgeRect->GetWorldCorners();
	// Corner 2 is the upper right and corner 0 the lower left. The margin of 50 and the offset of
	// 10 double to 100 and 20, giving x = 3720; the badge's 64 units become 128 pixels, so its
	// left edge is at 3592.
	EXPECT_NEAR(badgeCorners[2].x, 3840 - 100 - 20, 1e-2f);
	EXPECT_NEAR(badgeCorners[2].y, 2160 - 50 - 20, 1e-2f);
	EXPECT_NEAR(badgeCorners[0].x, 3840 - 100 - 20 - 128, 1e-2f);
}

TEST_F(CanvasFixture, TemplateComponentsKeepTheirFieldsAndLayOut)
{
	RegisterUiComponentTypes();
	RegisterUiComponentTypes(); // a second call does nothing
	const char* text = R"({"objects": [{"name": "Bar", "rect": {"sizeDelta": [300, 50]},
	    "components": [{"type": "HorizontalLayoutGroup", "spacing": 10, "childForceExpandWidth": false},
	                   {"type": "CanvasGroup", "alpha": 0.5}],
	    "children": [
	        {"name": "Icon", "rect": {}, "components": [{"type": "Image", "color": "#FF000080", "fillAmount": 0.25},
	                                                    {"type": "LayoutElement", "preferredWidth": 40}]},
	        {"name": "Label", "rect": {}, "components": [{"type": "LayoutElement", "preferredWidth": 100}]}]}]})";
	core::DocumentDiagnostics diagnostics;
	std::optional<core::ObjectDocument> document =
		core::ObjectDocumentLoader::Load(text, "Screens/Bar.json", core::DocumentKind::Template, {}, diagnostics);
	ASSERT_TRUE(document.has_value()) << (diagnostics.errors.empty() ? "" : diagnostics.errors.front());
	// Adds to the same diagnostics, so the check after it covers both loading and validation.
	core::DocumentValidator::Validate(*document, diagnostics);
	ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.errors.front();
	const core::ObjectTemplate source("Screens/Bar", *document);

	core::SceneObject& bar = core::Instantiate(source, &root, false);
	app.Step();
	const auto* group = bar.GetComponent<HorizontalLayoutGroup>();
	ASSERT_NE(group, nullptr);
	EXPECT_FLOAT_EQ(group->Spacing(), 10);
	EXPECT_FALSE(group->ChildForceExpandWidth());
	EXPECT_FLOAT_EQ(bar.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
	const Image* icon = bar.GetTransform().Find("Icon")->Object().GetComponent<Image>();
	ASSERT_NE(icon, nullptr);
	// The colour string holds red, green, blue and alpha as hex pairs; 80 is 128, hence 128 / 255.
	EXPECT_EQ(icon->GetColor(), (math::Color{1, 0, 0, 128.0f / 255.0f}));
	EXPECT_FLOAT_EQ(icon->FillAmount(), 0.25f);
	auto* label = dynamic_cast<RectTransform*>(bar.GetTransform().Find("Label"));
	ASSERT_NE(label, nullptr);
	// The icon takes 40 and the spacing 10, so the label starts at 50. It keeps its preferred 100
	// because forced expansion is off, and the other 150 of the bar's 300 stay empty.
	EXPECT_NEAR(testing::Placement(*label).left, 50, 1e-3f);
	EXPECT_NEAR(label->GetRect().width, 100, 1e-3f);
}

} // namespace
} // namespace platform::ui
