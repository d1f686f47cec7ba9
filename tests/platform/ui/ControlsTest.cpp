/*
 * Drives buttons, toggles, sliders, input fields, dropdowns and scroll views with synthetic
 * pointer events and direct calls, then checks their state and notifications. The fixture puts a
 * control on an image under the shared root, and one EventSystem picks the target by position, so
 * the coordinates in a test must match where its control was placed. Each test runs app.Step()
 * before its first pointer event and reads the results right after later calls, without stepping
 * again. Listeners record into locals of the test, which lets it check the order and number of
 * notifications as well as final values.
 */
#include "UiTestSupport.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

using math::Vector2;
using runtime::Delegate;
using testing::UiFixture;

class ControlsFixture : public UiFixture
{
protected:
	// The default member initializer of events runs before this body, so the nullptr is replaced
	// here and tests can use the pointer without a check. The event system sits on a rect without
	// a parent, outside the canvas.
	ControlsFixture() { events = &CreateRect("EventSystem", nullptr).Object().AddComponent<EventSystem>(); }

	/// A control of type T on a 200x100 image at the canvas centre offset by at.
	template <typename T>
	T& Control(const char* name, Vector2 at)
	{
		RectTransform& rect = Child(root, name, {200, 100});
		rect.SetAnchoredPosition(at);
		Image& image = rect.Object().AddComponent<Image>();
		T& control = rect.Object().AddComponent<T>();
		// SetTargetGraphic is called on T only when T derives from Selectable. For another T the
		// branch is discarded at compile time, so the helper still builds for a component without
		// that method.
		if constexpr (std::is_base_of_v<Selectable, T>)
		{
			// The state tests read colours back through TargetGraphic(), so the image has to be
			// connected before a control is returned.
			control.SetTargetGraphic(&image);
		}
		return control;
	}
	// Down and Up come at the same point with the same pointer id, so no drag can start between
	// them and the pair counts as a click. The id -1 is used for the mouse, ids from 0 for
	// fingers.
	void Click(Vector2 at)
	{
		events->ProcessPointer({-1, at, PointerPhase::Down, PointerButton::Left});
		events->ProcessPointer({-1, at, PointerPhase::Up, PointerButton::Left});
	}

	EventSystem* events = nullptr;
};

// Persistent listeners are kept apart from those added at run time: they survive
// RemoveAllListeners, while the run-time ones are called in the order they were added.
TEST_F(ControlsFixture, ButtonListenersAddRemoveAndRemoveAll)
{
	Button& button = Control<Button>("Button", {0, 0});
	std::vector<std::string> calls;
	button.OnClick().AddPersistentListener(Delegate<void()>::FromCallable([&] { calls.push_back("template"); }));
	// Kept in a variable because RemoveListener is given the delegate itself to find the entry to
	// remove.
	const auto first = Delegate<void()>::FromCallable([&] { calls.push_back("first"); });
	button.OnClick().AddListener(first);
	button.OnClick().AddListener(Delegate<void()>::FromCallable([&] { calls.push_back("second"); }));
	app.Step();
	Click({960, 540});
	EXPECT_EQ(calls, (std::vector<std::string>{"template", "first", "second"}));

	calls.clear();
	EXPECT_TRUE(button.OnClick().RemoveListener(first));
	// A second removal finds nothing and reports false, and it leaves the other listeners in
	// place, as the next click shows.
	EXPECT_FALSE(button.OnClick().RemoveListener(first));
	Click({960, 540});
	EXPECT_EQ(calls, (std::vector<std::string>{"template", "second"}));

	calls.clear();
	button.OnClick().RemoveAllListeners();
	Click({960, 540});
	EXPECT_EQ(calls, (std::vector<std::string>{"template"}));
}

// A button reacts only if its own flag and the canvas group above it both allow it. The test
// switches off one at a time and then allows both, so a check that looked at just one of them
// would fail.
TEST_F(ControlsFixture, InteractableComesFromOwnFlagAndEveryCanvasGroup)
{
	Button& button = Control<Button>("Button", {0, 0});
	int clicks = 0;
	button.OnClick().AddListener(Delegate<void()>::FromCallable([&] { ++clicks; }));
	// The group sits on the root, an ancestor of the button, so this also covers passing the
	// setting down the hierarchy.
	auto& group = root.Object().AddComponent<CanvasGroup>();
	group.SetInteractable(false);
	app.Step();
	Click({960, 540});
	EXPECT_EQ(clicks, 0);
	EXPECT_FALSE(button.IsInteractable());
	group.SetInteractable(true);
	button.SetInteractable(false);
	// State and tint change within SetInteractable itself: both are read here with no frame in
	// between.
	EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Disabled);
	EXPECT_EQ(button.TargetGraphic()->GetColor(), button.Colors().DisabledColor);
	Click({960, 540});
	EXPECT_EQ(clicks, 0);
	button.SetInteractable(true);
	Click({960, 540});
	EXPECT_EQ(clicks, 1);
}

// Walks one button through hover, press, release outside and deselection. The button covers x
// 860..1060 and y 490..590, so (960, 540) is inside and (10, 10) is outside.
TEST_F(ControlsFixture, SelectableStatesFollowThePointer)
{
	Button& button = Control<Button>("Button", {0, 0});
	app.Step();
	using State = Selectable::SelectionState;
	events->ProcessPointer({-1, {960, 540}, PointerPhase::Move, PointerButton::Left});
	EXPECT_EQ(button.CurrentSelectionState(), State::Highlighted);
	events->ProcessPointer({-1, {960, 540}, PointerPhase::Down, PointerButton::Left});
	EXPECT_EQ(button.CurrentSelectionState(), State::Pressed);
	EXPECT_EQ(button.TargetGraphic()->GetColor(), button.Colors().PressedColor);
	events->ProcessPointer({-1, {960, 540}, PointerPhase::Up, PointerButton::Left});
	events->ProcessPointer({-1, {10, 10}, PointerPhase::Move, PointerButton::Left});
	// The press also selected the button. While the pointer hovers, that is hidden by the
	// highlight; once it has left, Selected remains instead of Normal.
	EXPECT_EQ(button.CurrentSelectionState(), State::Selected);
	events->ProcessPointer({-1, {10, 10}, PointerPhase::Down, PointerButton::Left});
	// A press on empty space clears the selection, which is what finally returns the button to
	// Normal.
	EXPECT_EQ(button.CurrentSelectionState(), State::Normal);
}

// Without switch-off the group keeps one toggle on once one has been turned on: another toggle
// replaces it, but a click on the active one does nothing. The toggles are 200 wide and 300 apart,
// so they do not overlap and a click at the centre can only reach b.
TEST_F(ControlsFixture, ToggleGroupKeepsOneOnAndNotifiesChanges)
{
	auto& group = root.Object().AddComponent<ToggleGroup>();
	Toggle& a = Control<Toggle>("A", {-300, 0});
	Toggle& b = Control<Toggle>("B", {0, 0});
	Toggle& c = Control<Toggle>("C", {300, 0});
	std::vector<std::string> changes;
	for (Toggle* toggle : {&a, &b, &c})
	{
		toggle->SetGroup(&group);
		const std::string name = toggle->Object().Name();
		// The name is captured by value because it is local to one loop pass, while changes
		// outlives the loop and is captured by reference.
		toggle->OnValueChanged().AddListener(Delegate<void(bool)>::FromCallable(
			[&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); }));
	}
	app.Step();
	a.SetIsOn(true);
	Click({960, 540}); // b
	// The toggle that is replaced reports first: "A-" comes before "B+", so a listener never hears
	// that two are on.
	EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-", "B+"}));
	EXPECT_EQ(group.GetFirstActiveToggle(), &b);

	changes.clear();
	Click({960, 540}); // the last one on stays on without switch-off
	EXPECT_TRUE(b.IsOn());
	EXPECT_TRUE(changes.empty());

	// The quiet setter still enforces the group rule: b goes off, and neither b nor c notifies.
	c.SetIsOnWithoutNotify(true);
	EXPECT_TRUE(changes.empty());
	EXPECT_FALSE(b.IsOn());
	EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&c});

	// Passing false suppresses the notifications. This call may leave the group with nothing on
	// even though switch-off has not been allowed yet.
	group.SetAllTogglesOff(false);
	EXPECT_FALSE(group.AnyTogglesOn());
	EXPECT_TRUE(changes.empty());

	group.SetAllowSwitchOff(true);
	a.SetIsOn(true);
	// The same step that was refused for b above now works, because the group allows switching off
	// the last active toggle.
	a.SetIsOn(false);
	EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-"}));
}

// A value is first clamped to the range and rounded if whole numbers are on, then compared with
// the current one; listeners hear only a real change.
TEST_F(ControlsFixture, SliderClampsRoundsAndNotifiesOnlyOnChange)
{
	Slider& slider = Control<Slider>("Slider", {0, 0});
	slider.SetMinValue(0);
	slider.SetMaxValue(10);
	slider.SetValueWithoutNotify(4);
	std::vector<float> seen;
	slider.OnValueChanged().AddListener(Delegate<void(float)>::FromCallable([&](float v) { seen.push_back(v); }));
	EXPECT_TRUE(seen.empty()); // a listener added after the value does not see it
	// Already 4, so nothing is sent. The next call asks for 25, is clamped to 10 and sends 10.
	slider.SetValue(4);
	slider.SetValue(25);
	// The current value 10 is already whole, so turning this on sends nothing. The 3.4 that
	// follows is stored and sent as 3.
	slider.SetWholeNumbers(true);
	slider.SetValue(3.4f);
	EXPECT_EQ(seen, (std::vector<float>{10, 3}));
	app.Step();
	// Press at three quarters of the 200 wide rect (x 860..1060).
	events->ProcessPointer({-1, {1010, 540}, PointerPhase::Down, PointerButton::Left});
	// The press lands at (1010 - 860) / 200 = 0.75 of the width, and 0.75 * 10 = 7.5.
	EXPECT_FLOAT_EQ(slider.Value(), 8); // 7.5 rounds to even
	slider.OnValueChanged().RemoveAllListeners();
	slider.SetValue(1);
	// The third entry is the 8 from the press. The 1 set after the removal reaches nobody.
	EXPECT_EQ(seen.size(), 3u);
}

// The character limit counts code points, not bytes, and text is taken only while the field is
// being edited. Enter and loss of focus each report the end of an edit once.
TEST_F(ControlsFixture, InputFieldEditsWithLimitAndEndsOnEnterOrFocusLoss)
{
	InputField& field = Control<InputField>("Field", {0, 0});
	field.SetCharacterLimit(6);
	std::vector<std::string> values;
	std::vector<std::string> ended;
	field.OnValueChanged().AddListener(
		Delegate<void(const std::string&)>::FromCallable([&](const std::string& v) { values.push_back(v); }));
	field.OnEndEdit().AddListener(
		Delegate<void(const std::string&)>::FromCallable([&](const std::string& v) { ended.push_back(v); }));
	// The field has no focus yet, so this text is dropped and causes no notification.
	field.ProcessTextInput("ignored");
	EXPECT_EQ(field.Text(), "");
	app.Step();
	Click({960, 540}); // selecting starts editing
	EXPECT_TRUE(field.IsFocused());
	field.ProcessTextInput("h\xC3\xA9<b>");
	EXPECT_EQ(field.Text(), "h\xC3\xA9<b>");
	// The text holds 5 code points in 6 bytes, since the accented letter takes two. One place is
	// left under the limit of 6, so only the x goes in; a limit in bytes would have refused it.
	field.ProcessTextInput("xyz");
	EXPECT_EQ(field.Text(), "h\xC3\xA9<b>x");
	field.ProcessBackspace();
	field.ProcessBackspace();
	field.ProcessEnter();
	// One notification per edit: two inputs and two backspaces. Enter adds none here but sends the
	// final text to the end-edit listener.
	EXPECT_EQ(values, (std::vector<std::string>{"h\xC3\xA9<b>", "h\xC3\xA9<b>x", "h\xC3\xA9<b>", "h\xC3\xA9<b"}));
	EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9<b"}));
	field.SetTextWithoutNotify("quiet");
	EXPECT_EQ(values.size(), 4u);

	// Enter ended the first edit, so this click has to start a new one before the click outside
	// can end it.
	Click({960, 540});
	Click({10, 10}); // focus loss ends editing
	EXPECT_EQ(ended.size(), 2u);
	EXPECT_FALSE(field.IsFocused());
	EXPECT_EQ(CodePointCount("h\xC3\xA9"), 2);
}

// The caption follows the value even when the value is set quietly, and adding options to an empty
// dropdown shows the first one.
TEST_F(ControlsFixture, DropdownOptionsAndValue)
{
	Dropdown& dropdown = Control<Dropdown>("Dropdown", {0, 0});
	std::vector<int> seen;
	dropdown.OnValueChanged().AddListener(Delegate<void(int)>::FromCallable([&](int v) { seen.push_back(v); }));
	dropdown.AddOptions({"Low", "Medium", "High"});
	EXPECT_EQ(dropdown.CaptionText(), "Low");
	dropdown.SetValueWithoutNotify(2);
	EXPECT_EQ(dropdown.CaptionText(), "High");
	app.Step();
	Click({960, 540});
	EXPECT_TRUE(dropdown.IsExpanded());
	dropdown.ChooseOption(1);
	EXPECT_FALSE(dropdown.IsExpanded());
	// There are three options, so index 9 is clamped to 2. That differs from the chosen 1 and is
	// therefore reported as a second change.
	dropdown.SetValue(9);
	EXPECT_EQ(seen, (std::vector<int>{1, 2}));
	dropdown.ClearOptions();
	EXPECT_EQ(dropdown.OptionCount(), 0);
	EXPECT_EQ(dropdown.CaptionText(), "");
}

// The viewport is 300 high and covers y 390..690, and the content is 900 high, which leaves 600
// pixels to scroll. Normalized y is 1 at the top and falls as the content moves up.
TEST_F(ControlsFixture, ScrollViewClampsAndTakesForwardedDrags)
{
	RectTransform& viewport = Child(root, "Viewport", {400, 300});
	viewport.Object().AddComponent<Image>();
	ScrollRect& scroll = viewport.Object().AddComponent<ScrollRect>();
	RectTransform& content = Child(viewport, "Content", {400, 900});
	// The anchors span the full top edge of the viewport, so a size delta of {0, 900} means the
	// width of the viewport and a height of 900. With the pivot on the top edge, anchored y is
	// directly the distance scrolled.
	content.SetAnchorMin({0, 1});
	content.SetAnchorMax({1, 1});
	content.SetPivot({0.5f, 1});
	content.SetSizeDelta({0, 900});
	content.SetAnchoredPosition({0, 0});
	scroll.SetContent(&content);
	scroll.SetHorizontal(false);
	scroll.SetMovementType(ScrollRect::MovementType::Clamped);
	scroll.SetInertia(false);
	// A child that handles drags itself and forwards them to the scroll view.
	RectTransform& row = Child(content, "Row", {400, 100});
	row.SetAnchorMin({0.5f, 1});
	row.SetAnchorMax({0.5f, 1});
	row.SetPivot({0.5f, 1}); // the first row: pixels 590..690 at the top of the viewport
	row.Object().AddComponent<Image>();
	// The trigger on the row takes the drag before the scroll view above it can, so the view moves
	// only because the three entries below pass the events on. Begin, drag and end are all
	// forwarded.
	auto& trigger = row.Object().AddComponent<EventTrigger>();
	int forwarded = 0;
	trigger.AddEntry(EventTriggerType::BeginDrag)
		.AddListener(Delegate<void(PointerEventData&)>::FromCallable(
			[&](PointerEventData& data)
			{
				++forwarded;
				scroll.OnBeginDrag(data);
			}));
	trigger.AddEntry(EventTriggerType::Drag)
		.AddListener(
			Delegate<void(PointerEventData&)>::FromCallable([&](PointerEventData& data) { scroll.OnDrag(data); }));
	trigger.AddEntry(EventTriggerType::EndDrag)
		.AddListener(
			Delegate<void(PointerEventData&)>::FromCallable([&](PointerEventData& data) { scroll.OnEndDrag(data); }));
	app.Step();
	EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f, 1e-4f);

	events->ProcessPointer({0, {960, 640}, PointerPhase::Down, PointerButton::Left});
	events->ProcessPointer({0, {960, 890}, PointerPhase::Move, PointerButton::Left});
	EXPECT_EQ(forwarded, 1);
	// One Move of 250 pixels both begins the drag and applies it in full. The distance used to
	// recognise the drag is not lost.
	EXPECT_NEAR(content.AnchoredPosition().y, 250, 1e-3f);
	EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f - 250.0f / 600.0f, 1e-4f);
	events->ProcessPointer({0, {960, 1600}, PointerPhase::Move, PointerButton::Left});
	EXPECT_NEAR(content.AnchoredPosition().y, 600, 1e-3f); // clamped at the bottom end
	events->ProcessPointer({0, {960, 1600}, PointerPhase::Up, PointerButton::Left});

	scroll.SetNormalizedPosition({0, 0.5f});
	EXPECT_NEAR(content.AnchoredPosition().y, 300, 1e-3f);
	// The scroll view works out its normalized position from where the content is now, so a direct
	// move needs no call to the view: 1 - 100 / 600 = 0.8333.
	content.SetAnchoredPosition({0, 100}); // code may move the content too
	EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f - 100.0f / 600.0f, 1e-4f);
}

// The movement type is left at its default here, which lets the content be pulled past its end.
// The pointer goes down 100 pixels while the content is already at the top, so any movement is
// overshoot.
TEST_F(ControlsFixture, ElasticScrollSnapsBackWhenTheDragEnds)
{
	RectTransform& viewport = Child(root, "Viewport", {400, 300});
	viewport.Object().AddComponent<Image>();
	ScrollRect& scroll = viewport.Object().AddComponent<ScrollRect>();
	RectTransform& content = Child(viewport, "Content", {400, 900});
	content.SetPivot({0.5f, 1});
	content.SetAnchorMin({0.5f, 1});
	content.SetAnchorMax({0.5f, 1});
	scroll.SetContent(&content);
	scroll.SetInertia(false);
	app.Step();
	events->ProcessPointer({0, {960, 540}, PointerPhase::Down, PointerButton::Left});
	events->ProcessPointer({0, {960, 440}, PointerPhase::Move, PointerButton::Left});
	const float overshoot = content.AnchoredPosition().y;
	EXPECT_LT(overshoot, 0.0f);
	EXPECT_GT(overshoot, -100.0f); // the rubber band gives back less than the pointer moved
	events->ProcessPointer({0, {960, 440}, PointerPhase::Up, PointerButton::Left});
	// The content is back at 0 as soon as the Up event has been handled; no frame runs before this
	// check.
	EXPECT_NEAR(content.AnchoredPosition().y, 0.0f, 1e-3f);
}

} // namespace
} // namespace platform::ui
