/*
 * Builds small UI trees under a canvas root, attaches one widget per test, steps the app and reads
 * back transforms, text, alpha and active flags. Several tests set an object inactive while its
 * components are wired and activate it afterwards, so the enabling step sees a complete setup.
 * Stepping is part of what is being tested: some effects are expected straight after a call,
 * others after one frame, and the notification fade runs over timed steps. The tween system in the
 * fixture drives that fade.
 */
#include "libs/utils/TagRegistry.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "ui/framework/widgets/ActiveDependent.h"
#include "ui/framework/widgets/NotificationWidgetBase.h"
#include "ui/framework/widgets/SlotItemAligner.h"
#include "ui/framework/widgets/TextClone.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Vector2;

class LayoutComponentsTest : public platform::ui::testing::UiFixture
{
protected:
	// Lives as long as the test, so FadingNotification::Play finds a system through
	// TweenSystem::Require().
	platform::tween::TweenSystem tweens;
};

TEST_F(LayoutComponentsTest, AlignerMovesOnlyAsManyChildrenAsThereAreSlots)
{
	platform::ui::RectTransform& row = Child(root, "Row", {500, 100});
	std::vector<platform::core::Transform*> slots;
	for (int index = 0; index < 3; ++index)
	{
		// Each slot has its own width and place, so a child matched to the wrong slot fails the
		// test: index 2 gives width 60 at x -100.
		platform::ui::RectTransform& slot = Child(root, "Slot", {40 + 10.0f * index, 40});
		slot.SetAnchoredPosition({-300.0f + 100 * index, 200});
		slots.push_back(&slot);
	}
	std::vector<platform::ui::RectTransform*> children;
	for (int index = 0; index < 5; ++index)
	{
		children.push_back(&Child(row, "Item", {10, 10}));
	}
	auto& aligner = row.Object().AddComponent<SlotItemAligner>();
	aligner.SetSlots(slots, true);
	app.Step();
	for (int index = 0; index < 3; ++index)
	{
		// World positions are compared because the children hang under the row and the slots under
		// the root; their anchored positions have different parents.
		EXPECT_NEAR(children[index]->Position().x, slots[index]->Position().x, 1e-3f);
		EXPECT_NEAR(children[index]->Position().y, slots[index]->Position().y, 1e-3f);
		EXPECT_EQ(children[index]->SizeDelta(), Vector2(40 + 10.0f * index, 40));
	}
	EXPECT_EQ(children[3]->SizeDelta(), Vector2(10, 10)) << "children beyond the slots are left alone";
	EXPECT_EQ(children[4]->AnchoredPosition(), Vector2(0, 0));

	// No app.Step() follows the override, so the new alignment has to happen inside the call.
	aligner.OverrideSlots({slots[2]});
	EXPECT_NEAR(children[0]->Position().x, slots[2]->Position().x, 1e-3f) << "aligned at once";
	aligner.OverrideSlots({});
	EXPECT_NEAR(children[0]->Position().x, slots[0]->Position().x, 1e-3f) << "an empty override goes back";
}

TEST_F(LayoutComponentsTest, AnInvertedDependentShowsItsTargetWhileItIsDisabled)
{
	platform::core::SceneObject& target = Child(root, "Target", {1, 1}).Object();
	platform::core::SceneObject& owner = Child(root, "Owner", {1, 1}).Object();
	// Inactive until the target is set, so the first enabling already knows which object to hide.
	owner.SetActive(false);
	auto& dependent = owner.AddComponent<ActiveDependent>();
	dependent.SetTarget(&target, true);
	owner.SetActive(true);
	EXPECT_FALSE(target.ActiveSelf());
	owner.SetActive(false);
	EXPECT_TRUE(target.ActiveSelf());
	dependent.SetTarget(&target, false);
	owner.SetActive(true);
	EXPECT_TRUE(target.ActiveSelf());
	// The owner stays active here: switching off the component alone must hide the target.
	dependent.SetEnabled(false);
	EXPECT_FALSE(target.ActiveSelf());
}

TEST_F(LayoutComponentsTest, TextCloneDrawsACopyOnTheTaggedCanvasThatFollowsTheSource)
{
	TextClone::RegisterType();
	platform::ui::RectTransform& overlay = Child(root, "Overlay", {1920, 1080});
	overlay.Object().SetActive(false);
	// The tag list is filled while the overlay is inactive, so it is complete when the overlay
	// becomes active.
	overlay.Object().AddComponent<TavrikLib::Utils::Tag>().Tags = {"TextLayer"};
	overlay.Object().SetActive(true);
	platform::ui::RectTransform& rect = Child(root, "Name", {200, 40});
	rect.SetAnchoredPosition({100, 50});
	auto& text = rect.Object().AddComponent<platform::ui::Text>();
	text.SetText("Bob");
	auto& clone = rect.Object().AddComponent<TextClone>();
	clone.SetText(&text);
	clone.SetTextCanvasCustomTag("TextLayer");
	app.Step();
	ASSERT_NE(clone.Clone(), nullptr);
	EXPECT_EQ(clone.Clone()->Object().Parent(), &overlay.Object());
	EXPECT_FALSE(text.Enabled()) << "only the copy draws";
	// A TextClone on the copy would go on to make a copy of the copy.
	EXPECT_TRUE(clone.Clone()->Object().GetComponents<TextClone>().empty());

	// Text and position both change before a single step, so the copy has to pick up both in that
	// one frame.
	text.SetText("Alice");
	rect.SetAnchoredPosition({300, -20});
	app.Step();
	EXPECT_EQ(clone.Clone()->GetText(), "Alice") << "the change shows in the same frame";
	EXPECT_NEAR(clone.Clone()->GetTransform().Position().x, rect.Position().x, 1e-3f);
	clone.SetEnabled(false);
	EXPECT_FALSE(clone.Clone()->Object().ActiveSelf());
}

/// A notification that fades its label in over a second.
class FadingNotification final : public NotificationWidgetBase
{
public:
	// Hands the sequence to the base class, which lets Stop() end the fade before its second is
	// over.
	void Play() override
	{
		auto fadeIn = platform::tween::TweenSystem::Require().NewSequence();
		fadeIn->Append(platform::tween::DOFade(*Label(), 1.0f, 1.0f));
		SetSequence(fadeIn);
	}
};

TEST_F(LayoutComponentsTest, NotificationsStartTransparentAndStopReportsTheEnd)
{
	platform::ui::RectTransform& rect = Child(root, "Notice", {200, 40});
	auto& text = rect.Object().AddComponent<platform::ui::Text>();
	rect.Object().SetActive(false);
	auto& notice = rect.Object().AddComponent<FadingNotification>();
	notice.SetLabel(&text);
	int finished = 0;
	notice.onAnimationFinished.AddCallable([&](NotificationWidgetBase&) { ++finished; });
	rect.Object().SetActive(true);
	EXPECT_FLOAT_EQ(text.Alpha(), 0.0f);
	notice.SetText("Extraction open");
	// The colour has alpha 0, so a positive alpha halfway can come from the fade alone.
	notice.SetColor({1, 1, 0, 0});
	notice.Play();
	app.StepFor(0.5);
	// The measured value is kept instead of assuming 0.5, so the test does not depend on the
	// easing curve.
	const float halfway = text.Alpha();
	EXPECT_GT(halfway, 0.0f);
	notice.Stop();
	EXPECT_EQ(finished, 1);
	// Another full second would have finished the fade; an unchanged alpha shows that Stop()
	// neither let it run on nor jumped to its end.
	app.StepFor(1.0);
	EXPECT_FLOAT_EQ(text.Alpha(), halfway) << "stopped without completing";
	EXPECT_EQ(text.GetText(), "Extraction open");
}

} // namespace
} // namespace Zarnok::UI
