/*
 * Checks that Mimic copies the settings of one UI component onto another, for content fitters,
 * rect transforms and layout groups. Each test sets up the second argument with distinctive
 * values, calls Mimic and reads the first argument back. The argument order matters throughout:
 * the target comes first and the source second.
 */
#include "libs/utils/ui/ComponentExtensions.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace
{

using OlvernLib::Extensions::ComponentExtensions;
using platform::math::Vector2;
using platform::ui::RectTransform;

// Both rects are created without a parent, so equal placement settings must also lead to equal
// derived rectangles and local positions. The engine member comes first because the rects are
// created right after it, in declaration order.
class ComponentExtensionsTest : public ::testing::Test
{
protected:
	platform::core::HeadlessApp app;
	RectTransform& targetRect = platform::ui::CreateRect("Target", nullptr);
	RectTransform& otherRect = platform::ui::CreateRect("Other", nullptr);
};

TEST_F(ComponentExtensionsTest, MimicCopiesTheFitModes)
{
	using FitMode = platform::ui::ContentSizeFitter::FitMode;
	auto& target = targetRect.Object().AddComponent<platform::ui::ContentSizeFitter>();
	auto& other = otherRect.Object().AddComponent<platform::ui::ContentSizeFitter>();
	// The two axes get different modes, so a copy that swaps horizontal and vertical is caught.
	other.SetHorizontalFit(FitMode::PreferredSize);
	other.SetVerticalFit(FitMode::MinSize);
	ComponentExtensions::Mimic(target, other);
	EXPECT_EQ(target.HorizontalFit(), FitMode::PreferredSize);
	EXPECT_EQ(target.VerticalFit(), FitMode::MinSize);
}

TEST_F(ComponentExtensionsTest, MimicCopiesTheRectPlacement)
{
	// The values differ between the axes, and the anchors are apart from each other, so a mixed-up
	// or skipped property does not pass by chance.
	otherRect.SetPivot({0.2f, 0.9f});
	otherRect.SetAnchorMin({0.1f, 0.3f});
	otherRect.SetAnchorMax({0.6f, 0.8f});
	otherRect.SetSizeDelta({40, -20});
	otherRect.SetAnchoredPosition({7, -3});
	ComponentExtensions::Mimic(targetRect, otherRect);
	EXPECT_EQ(targetRect.Pivot(), otherRect.Pivot());
	EXPECT_EQ(targetRect.AnchorMin(), otherRect.AnchorMin());
	EXPECT_EQ(targetRect.AnchorMax(), otherRect.AnchorMax());
	EXPECT_EQ(targetRect.SizeDelta(), otherRect.SizeDelta());
	EXPECT_EQ(targetRect.AnchoredPosition(), otherRect.AnchoredPosition());
	// These two are worked out from the pivot, anchors, size and position rather than copied one
	// by one, so they confirm that the copied settings act together as they do on the source.
	EXPECT_EQ(targetRect.GetRect(), otherRect.GetRect());
	EXPECT_EQ(targetRect.LocalPosition(), otherRect.LocalPosition());
}

TEST_F(ComponentExtensionsTest, MimicCopiesEveryLayoutGroupSetting)
{
	// The target lays out horizontally and the source vertically, which shows that Mimic works on
	// the settings the two kinds share and does not need matching types.
	auto& target = targetRect.Object().AddComponent<platform::ui::HorizontalLayoutGroup>();
	auto& other = otherRect.Object().AddComponent<platform::ui::VerticalLayoutGroup>();
	// Each flag of other is the opposite of the target's, so that a missed copy shows whatever the defaults are.
	other.SetChildAlignment(platform::ui::TextAnchor::LowerRight);
	// Four different paddings reveal a copy that swaps sides.
	other.SetPadding({1, 2, 3, 4});
	other.SetSpacing(12.5f);
	other.SetReverseArrangement(!target.ReverseArrangement());
	other.SetChildControlHeight(!target.ChildControlHeight());
	other.SetChildControlWidth(!target.ChildControlWidth());
	other.SetChildForceExpandHeight(!target.ChildForceExpandHeight());
	other.SetChildForceExpandWidth(!target.ChildForceExpandWidth());
	other.SetChildScaleHeight(!target.ChildScaleHeight());
	other.SetChildScaleWidth(!target.ChildScaleWidth());
	ComponentExtensions::Mimic(target, other);
	EXPECT_EQ(target.ChildAlignment(), platform::ui::TextAnchor::LowerRight);
	EXPECT_EQ(target.Padding(), (platform::math::RectOffset{1, 2, 3, 4}));
	EXPECT_EQ(target.Spacing(), 12.5f);
	// Comparing with the source is enough for the flags, since each was set to the opposite of the
	// target's value before the copy.
	EXPECT_EQ(target.ReverseArrangement(), other.ReverseArrangement());
	EXPECT_EQ(target.ChildControlHeight(), other.ChildControlHeight());
	EXPECT_EQ(target.ChildControlWidth(), other.ChildControlWidth());
	EXPECT_EQ(target.ChildForceExpandHeight(), other.ChildForceExpandHeight());
	EXPECT_EQ(target.ChildForceExpandWidth(), other.ChildForceExpandWidth());
	EXPECT_EQ(target.ChildScaleHeight(), other.ChildScaleHeight());
	EXPECT_EQ(target.ChildScaleWidth(), other.ChildScaleWidth());
}

} // namespace
