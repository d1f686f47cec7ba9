/*
 * Checks widget animation, pointer events and lookup by id, with simulated pointer input and
 * stepped time. WidgetAnimator moves its enabled modules between an Out and an In state, started
 * by a call, by enabling or by a press, and raises one event when a run completes. Pointer input
 * goes through the event system, which finds the object under a screen point and passes the event
 * to WidgetEvents or the animator; a named widget turns a click into a notification shared by all
 * widgets. Tests hit widgets at the screen centre (960, 540), where children of the root sit by
 * default.
 */
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"
#include "ui/framework/toolkit/Widget.h"
#include "ui/framework/toolkit/WidgetAnimator.h"
#include "ui/framework/toolkit/WidgetEvents.h"
#include "ui/framework/toolkit/WidgetProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OlvernLib::UI
{
namespace
{

using Widgets::Widget;
using Widgets::WidgetEvents;
using Widgets::WidgetProvider;

// The id is a plain field set after the component has been added, so it starts empty and Id
// returns whatever it holds at the time of the call.
class NamedWidget final : public Widget
{
public:
	std::string Id() const override { return id; }
	std::string id;
};

class WidgetTest : public Testing::ToolkitFixture
{
protected:
	WidgetTest()
	{
		events = &platform::ui::CreateRect("EventSystem", nullptr).Object().AddComponent<platform::ui::EventSystem>();
	}

	// Gives the scale module its target but leaves it disabled; a test enables the modules it
	// needs. Each finished run appends its game time to finishedAt, so the list serves both as a
	// count and as a timestamp.
	WidgetAnimator& Animated(platform::ui::RectTransform& rect)
	{
		WidgetAnimator& animator = rect.Object().AddComponent<WidgetAnimator>();
		animator.scaleModule.targetTransform = &rect;
		animator.onAnimationFinished.AddCallable([this] { finishedAt.push_back(platform::core::Time::GameTime()); });
		return animator;
	}

	// Presses and releases at the same point with no frame in between, which makes a complete
	// click.
	void Click(platform::math::Vector2 at)
	{
		events->ProcessPointer({-1, at, platform::ui::PointerPhase::Down, platform::ui::PointerButton::Left});
		events->ProcessPointer({-1, at, platform::ui::PointerPhase::Up, platform::ui::PointerButton::Left});
	}

	// A plain pointer to a component that its scene object owns.
	platform::ui::EventSystem* events = nullptr;
	std::vector<float> finishedAt;
};

TEST_F(WidgetTest, AnimateInJumpsToOutThenGrowsAndReportsTheEndOnce)
{
	platform::ui::RectTransform& rect = Child(root, "Button", {100, 100});
	WidgetAnimator& animator = Animated(rect);
	animator.scaleModule.enabled = true;
	animator.delay = 0.1f;
	const float start = platform::core::Time::GameTime();
	animator.AnimateIn(true);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.95f) << "reset: the Out state first";
	// With a 0.1 s delay and an expected total of 0.4 s, 0.25 s is the middle of the movement, so
	// the scale must lie strictly between 0.95 and 1.
	StepSeconds(0.25);
	EXPECT_GT(rect.LocalScale().x, 0.95f);
	EXPECT_LT(rect.LocalScale().x, 1.0f);
	StepSeconds(0.3);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f);
	ASSERT_EQ(finishedAt.size(), 1u);
	// The end is noticed in a whole frame, so the time may be off by up to one and a half frames
	// of 1/60 s.
	EXPECT_NEAR(finishedAt[0] - start, 0.4f, 1.5f / 60.0f) << "delay + duration after the call";

	animator.AnimateOut(false);
	StepSeconds(0.1);
	// Interrupts the run and writes the In state at once; the long wait after it would expose a
	// run that still continued.
	animator.SetIn();
	StepSeconds(1.0);
	EXPECT_EQ(finishedAt.size(), 1u) << "an animation stopped early raises nothing";
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f);
}

TEST_F(WidgetTest, WithoutEnabledModulesNothingIsAnimatedOrReported)
{
	platform::ui::RectTransform& rect = Child(root, "Button", {100, 100});
	WidgetAnimator& animator = Animated(rect);
	// The scale module has a target but is not enabled, so even the reset to Out must leave the
	// scale at 1.
	animator.AnimateIn(true);
	StepSeconds(1.0);
	EXPECT_TRUE(finishedAt.empty());
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f);
}

TEST_F(WidgetTest, FadeAndAnchorModulesMoveTogetherAndOneShotAnimatesOnlyTheFirstEnable)
{
	platform::ui::RectTransform& rect = Child(root, "Panel", {100, 100});
	auto& group = rect.Object().AddComponent<platform::ui::CanvasGroup>();
	// Inactive until the modules are set up, since with animateWhenEnabled the activation below
	// starts the run.
	rect.Object().SetActive(false);
	WidgetAnimator& animator = Animated(rect);
	animator.fadeModule.enabled = true;
	animator.fadeModule.targetCanvasGroup = &group;
	animator.anchorModule.enabled = true;
	animator.anchorModule.targetTransform = &rect;
	animator.anchorModule.anchorIn = {0, 0};
	animator.anchorModule.anchorOut = {0, -200};
	animator.animateWhenEnabled = true;
	animator.oneShot = true;
	rect.Object().SetActive(true);
	// Read before any frame is stepped: activation itself must put both modules in the Out state,
	// or the panel would flash at its final place.
	EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
	EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, -200.0f);
	StepSeconds(0.4);
	EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
	EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 0.0f);
	EXPECT_EQ(finishedAt.size(), 1u);
	rect.Object().SetActive(false);
	// The second activation would add another entry to finishedAt if it animated.
	rect.Object().SetActive(true);
	StepSeconds(0.4);
	EXPECT_EQ(finishedAt.size(), 1u) << "one shot";
}

TEST_F(WidgetTest, PressAnimatesOutOnDownAndInOnUp)
{
	platform::ui::RectTransform& rect = Child(root, "Button", {200, 200});
	rect.Object().AddComponent<platform::ui::Image>();
	WidgetAnimator& animator = Animated(rect);
	animator.scaleModule.enabled = true;
	animator.animatePress = true;
	// The 200 by 200 button covers x 860 to 1060 and y 440 to 640, so the screen centre hits it.
	// The pointer stays down while the scale runs to Out.
	events->ProcessPointer({-1, {960, 540}, platform::ui::PointerPhase::Down, platform::ui::PointerButton::Left});
	StepSeconds(0.4);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.95f);
	events->ProcessPointer({-1, {960, 540}, platform::ui::PointerPhase::Up, platform::ui::PointerButton::Left});
	StepSeconds(0.4);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f);
}

TEST_F(WidgetTest, SecondClickWithinTheSpanIsADoubleClickEvenWhilePaused)
{
	platform::ui::RectTransform& rect = Child(root, "Button", {200, 200});
	rect.Object().AddComponent<platform::ui::Image>();
	WidgetEvents& widgetEvents = rect.Object().AddComponent<WidgetEvents>();
	std::vector<std::string> clicks;
	widgetEvents.onClick.AddCallable([&](platform::ui::PointerEventData&) { clicks.push_back("click"); });
	widgetEvents.onDoubleClick.AddCallable([&](platform::ui::PointerEventData&) { clicks.push_back("double"); });

	// Clears the log, clicks twice with one frame of the given length between, then waits a second
	// so that the next pair cannot join this one. Of the lengths tried, 0.1 s is a double click
	// and 0.2 s is not.
	const auto twoClicks = [&](double apart)
	{
		clicks.clear();
		Click({960, 540});
		app.Step(apart);
		Click({960, 540});
		app.Step(1.0);
		return clicks;
	};
	EXPECT_EQ(twoClicks(0.1), (std::vector<std::string>{"click", "double"}));
	EXPECT_EQ(twoClicks(0.2), (std::vector<std::string>{"click", "click"}));
	// With game time stopped the two clicks would seem to be 0 s apart and count as a double
	// click, so two single clicks show that unscaled time is used.
	platform::core::Time::SetTimeScale(0.0f);
	EXPECT_EQ(twoClicks(0.2), (std::vector<std::string>{"click", "click"})) << "real time counts while paused";
	// The time scale is static state, so it is put back for whatever runs next.
	platform::core::Time::SetTimeScale(1.0f);

	events->ProcessPointer({-1, {960, 540}, platform::ui::PointerPhase::Down, platform::ui::PointerButton::Left});
	EXPECT_TRUE(widgetEvents.PointerIsDown());
	rect.Object().SetActive(false);
	EXPECT_FALSE(widgetEvents.PointerIsDown()) << "disabling clears the flags";
}

TEST_F(WidgetTest, WidgetsAreFoundByIdAndReportTheirClicks)
{
	platform::ui::RectTransform& rect = Child(root, "Exit", {200, 200});
	rect.Object().AddComponent<platform::ui::Image>();
	rect.Object().AddComponent<WidgetEvents>();
	NamedWidget& exit = rect.Object().AddComponent<NamedWidget>();
	exit.id = "MenuButtons/Exit";
	platform::ui::RectTransform& otherRect = Child(root, "Unnamed", {200, 200});
	// Its centre moves to screen x 960 + 500 = 1460, clear of the first widget, so each click
	// reaches one of them.
	otherRect.SetAnchoredPosition({500, 0});
	otherRect.Object().AddComponent<platform::ui::Image>();
	otherRect.Object().AddComponent<WidgetEvents>();
	otherRect.Object().AddComponent<NamedWidget>();

	EXPECT_EQ(WidgetProvider::Instance().TryGetWidget("MenuButtons/Exit"), &exit);
	EXPECT_EQ(WidgetProvider::Instance().TryGetActiveWidget("MenuButtons/Exit"), &exit);
	std::vector<std::string> clicked;
	// The event is static and the callable refers to a local vector, so the handle is kept and
	// removed before the vector goes away.
	const auto handler =
		Widget::OnClicked().AddCallable([&](Widget&, const std::string& id) { clicked.push_back(id); });
	Click({960, 540});
	Click({1460, 540});
	EXPECT_EQ(clicked, (std::vector<std::string>{"MenuButtons/Exit"})) << "an empty id raises nothing";

	// An inactive widget stays registered and is merely skipped by the active lookup; destroying
	// it removes the entry.
	rect.Object().SetActive(false);
	EXPECT_EQ(WidgetProvider::Instance().TryGetActiveWidget("MenuButtons/Exit"), nullptr);
	EXPECT_EQ(WidgetProvider::Instance().TryGetWidget("MenuButtons/Exit"), &exit);
	platform::core::EngineObject::DestroyNow(rect.Object());
	EXPECT_EQ(WidgetProvider::Instance().TryGetWidget("MenuButtons/Exit"), nullptr);
	Widget::OnClicked().Remove(handler);
}

} // namespace
} // namespace OlvernLib::UI
