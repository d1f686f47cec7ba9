/*
 * Drives UiInputModule with queued mouse, touch, wheel, key and text events and checks what
 * reaches the controls under the canvas. Helpers queue events on the fixture's input system, and
 * app.Step() runs the frame in which the module hands them on. Recorders append what they receive
 * to one shared log, so a comparison with that log checks order as well as content. The switches
 * list notes each time text input is turned on or off, which shows needless toggling that the
 * final state would hide.
 */
#include "platform/ui/UiInputModule.h"

#include "UiTestSupport.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

using input::Key;
using input::KeyEvent;
using input::MouseButton;
using input::MouseButtonEvent;
using input::TouchEvent;
using input::TouchPhase;
using math::Vector2;
using runtime::Delegate;
using testing::UiFixture;

/// Records the pointer events its object receives as "<object>:<kind>[#pointer]".
class Recorder final : public core::Component,
					   public IPointerDownHandler,
					   public IPointerUpHandler,
					   public IPointerClickHandler,
					   public IScrollHandler,
					   public ICancelHandler
{
public:
	// The log is held by reference, so the recorders of one test interleave their entries in one
	// list, which must outlive their use of it.
	explicit Recorder(std::vector<std::string>& sharedLog) : log(sharedLog) {}

	void OnPointerDown(PointerEventData& data) override { Note("down", data); }
	void OnPointerUp(PointerEventData& data) override { Note("up", data); }
	void OnPointerClick(PointerEventData& data) override { Note("click", data); }
	void OnScroll(PointerEventData& data) override
	{
		Note("scroll", data);
		// Deltas are summed across calls, while the log counts the calls; together they show
		// whether steps were merged or dropped.
		scrolled += data.ScrollDelta;
	}
	// A cancel has no pointer data, so it bypasses Note and its pointer suffix.
	void OnCancel() override { log.push_back(Object().Name() + ":back"); }

	Vector2 scrolled;

private:
	void Note(const char* kind, const PointerEventData& data)
	{
		std::string entry = Object().Name();
		entry.append(":").append(kind);
		// Negative ids get no suffix. Mouse entries in these tests read "Target:down", while touch
		// entries read "Left:down#0".
		if (data.PointerId >= 0)
		{
			entry.append("#").append(std::to_string(data.PointerId));
		}
		log.push_back(std::move(entry));
	}
	std::vector<std::string>& log;
};

/// The event system with its input module over a 1920x1080 canvas, fed by a headless input system.
class UiInputModuleFixture : public UiFixture
{
protected:
	UiInputModuleFixture()
	{
		// Made without a parent, so the event system stands outside the canvas it serves.
		core::SceneObject& object = CreateRect("EventSystem", nullptr).Object();
		events = &object.AddComponent<EventSystem>();
		module = &object.AddComponent<UiInputModule>();
		input.SetTextInputSwitch([this](bool on) { switches.push_back(on); });
	}

	/// A 200x100 image at the canvas centre offset by at, with a component of type T.
	template <typename T, typename... Args>
	T& Control(const char* name, Vector2 at, Args&&... args)
	{
		RectTransform& rect = Child(root, name, {200, 100});
		rect.SetAnchoredPosition(at);
		Image& image = rect.Object().AddComponent<Image>();
		T& control = rect.Object().AddComponent<T>(std::forward<Args>(args)...);
		// Decided at compile time, since Recorder is no Selectable and the call below would not
		// compile for it.
		if constexpr (std::is_base_of_v<Selectable, T>)
		{
			control.SetTargetGraphic(&image);
		}
		return control;
	}
	// Queues without stepping, so a caller chooses whether press and release share a frame.
	void Mouse(bool down, Vector2 at) { input.QueueEvent(MouseButtonEvent{MouseButton::Left, down, at}); }
	/// A left click within one frame.
	void ClickAt(Vector2 at)
	{
		Mouse(true, at);
		Mouse(false, at);
		app.Step();
	}
	// Down and up land in separate frames, so an action that fired on both, or repeated, would
	// show up as a double count.
	void Press(Key key)
	{
		input.QueueEvent(KeyEvent{key, true});
		app.Step();
		input.QueueEvent(KeyEvent{key, false});
		app.Step();
	}
	void Type(const std::string& text)
	{
		input.QueueEvent(input::TextInputEvent{text});
		app.Step();
	}

	input::InputSystem input;
	EventSystem* events = nullptr;
	UiInputModule* module = nullptr;
	std::vector<bool> switches;
	std::vector<std::string> log;
};

// Screen points of the control offsets used below: the canvas centre is 960, 540, and offsets of
// -300 and 300 in x give 660 and 1260. At 1920x1080 a canvas unit is one pixel.
constexpr Vector2 Centre{960, 540};
constexpr Vector2 Left{660, 540};
constexpr Vector2 Right{1260, 540};

TEST_F(UiInputModuleFixture, MouseClicksWithinAFrameOrAcrossFramesOnlyWhereReleasedOverThePress)
{
	Control<Recorder>("Target", {0, 0}, log);
	app.Step();

	ClickAt(Centre);
	EXPECT_EQ(log, (std::vector<std::string>{"Target:down", "Target:up", "Target:click"}));

	log.clear();
	Mouse(true, Centre);
	app.Step();
	EXPECT_EQ(log, (std::vector<std::string>{"Target:down"}));
	// Five pixels of drift stay within the 200x100 target, so the release still counts as a click.
	Mouse(false, Centre + Vector2{5, 0});
	app.Step();
	EXPECT_EQ(log, (std::vector<std::string>{"Target:down", "Target:up", "Target:click"}));

	// Released away from the press: up without a click.
	log.clear();
	Mouse(true, Centre);
	app.Step();
	// The target covers 860..1060 x 490..590, so this point is off it. The press is remembered all
	// the same: its object gets the up, without the click.
	input.QueueEvent(input::MouseMotionEvent{{100, 100}});
	app.Step();
	Mouse(false, {100, 100});
	app.Step();
	EXPECT_EQ(log, (std::vector<std::string>{"Target:down", "Target:up"}));

	// The right button is not the pointer's press; pressing empty space reaches nothing.
	log.clear();
	input.QueueEvent(MouseButtonEvent{MouseButton::Right, true, Centre});
	input.QueueEvent(MouseButtonEvent{MouseButton::Right, false, Centre});
	app.Step();
	ClickAt({100, 100});
	EXPECT_TRUE(log.empty());
}

TEST_F(UiInputModuleFixture, TheWheelScrollsWhatIsUnderTheMouse)
{
	Recorder& left = Control<Recorder>("Left", {-300, 0}, log);
	Recorder& right = Control<Recorder>("Right", {300, 0}, log);
	app.Step();
	input.QueueEvent(input::MouseMotionEvent{Right});
	// Two steps in one frame arrive as a single scroll event with the sum, 1 + 2 = 3.
	input.QueueEvent(input::MouseWheelEvent{{0, 1}});
	input.QueueEvent(input::MouseWheelEvent{{0, 2}});
	app.Step();
	app.Step(); // a frame without wheel steps scrolls nothing
	EXPECT_EQ(log, (std::vector<std::string>{"Right:scroll"}));
	EXPECT_FLOAT_EQ(right.scrolled.y, 3.0f);
	EXPECT_FLOAT_EQ(left.scrolled.y, 0.0f);
}

TEST_F(UiInputModuleFixture, EachFingerPressesAndClicksItsOwnTarget)
{
	Control<Recorder>("Left", {-300, 0}, log);
	Control<Recorder>("Right", {300, 0}, log);
	app.Step();
	// Device finger ids are arbitrary numbers; the module hands out small pointer ids instead,
	// here 0 for finger 71 and 1 for finger 93.
	input.QueueEvent(TouchEvent{71, TouchPhase::Began, Left});
	app.Step();
	input.QueueEvent(TouchEvent{93, TouchPhase::Began, Right});
	app.Step();
	input.QueueEvent(TouchEvent{71, TouchPhase::Ended, Left});
	app.Step();
	// A tap begun and ended within one frame still clicks.
	input.QueueEvent(TouchEvent{93, TouchPhase::Ended, Right});
	// Finger 71 has been lifted, so finger 55 takes over pointer id 0. In this frame the log lists
	// all of pointer 0 before pointer 1, although finger 93's release was queued first.
	input.QueueEvent(TouchEvent{55, TouchPhase::Began, Left});
	input.QueueEvent(TouchEvent{55, TouchPhase::Ended, Left});
	app.Step();
	EXPECT_EQ(log, (std::vector<std::string>{"Left:down#0", "Right:down#1", "Left:up#0", "Left:click#0", "Left:down#0",
	                                         "Left:up#0", "Left:click#0", "Right:up#1", "Right:click#1"}));
}

TEST_F(UiInputModuleFixture, TypedTextBackspaceAndEnterReachTheFocusedFieldOnly)
{
	InputField& first = Control<InputField>("First", {-300, 0});
	InputField& second = Control<InputField>("Second", {300, 0});
	std::vector<std::string> ended;
	second.OnEndEdit().AddListener(
		Delegate<void(const std::string&)>::FromCallable([&](const std::string& text) { ended.push_back(text); }));
	app.Step();
	// No field has focus yet, so this text is dropped; were it held back, it would turn up in the
	// first field's text below.
	Type("lost");
	EXPECT_FALSE(input.IsTextInputActive()) << "no field is edited";

	ClickAt(Left);
	ASSERT_EQ(module->FocusedField(), &first);
	EXPECT_TRUE(input.IsTextInputActive());
	Type("ab");
	// One accented letter made of two UTF-8 bytes. A single backspace must take both, or a broken
	// byte would stay behind "ab".
	Type("\xC3\xA9");
	Press(Key::Backspace);
	EXPECT_EQ(first.Text(), "ab");
	EXPECT_EQ(second.Text(), "");

	// Focus moves straight from one field to the other. Text input is not switched off in between,
	// which is why the switches hold one on and one off at the end.
	ClickAt(Right);
	ASSERT_EQ(module->FocusedField(), &second);
	EXPECT_FALSE(first.IsFocused());
	Type("zed");
	// Enter ends the edit and gives up focus, so the text typed afterwards finds no field.
	Press(Key::Enter);
	EXPECT_EQ(first.Text(), "ab");
	EXPECT_EQ(second.Text(), "zed");
	EXPECT_EQ(ended, (std::vector<std::string>{"zed"})) << "Enter ends the edit once";
	EXPECT_EQ(module->FocusedField(), nullptr);
	EXPECT_FALSE(input.IsTextInputActive());
	Type("after");
	EXPECT_EQ(second.Text(), "zed");
	EXPECT_EQ(switches, (std::vector<bool>{true, false})) << "text input stays on while moving between fields";
}

TEST_F(UiInputModuleFixture, HidingTheEditedFieldEndsTheEditAndTurnsTextInputOff)
{
	InputField& field = Control<InputField>("Field", {0, 0});
	std::vector<std::string> ended;
	field.OnEndEdit().AddListener(
		Delegate<void(const std::string&)>::FromCallable([&](const std::string& text) { ended.push_back(text); }));
	app.Step();
	ClickAt(Centre);
	Type("abc");
	// Hiding the field mid-edit counts as an end of the edit: the listener gets the text typed so
	// far, and focus is cleared.
	field.Object().SetActive(false);
	app.Step();
	EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
	EXPECT_EQ(module->FocusedField(), nullptr);
	EXPECT_FALSE(input.IsTextInputActive());
	Type("lost");
	// Showing the field again does not bring back focus, and its text is kept.
	field.Object().SetActive(true);
	app.Step();
	EXPECT_EQ(field.Text(), "abc") << "text typed while hidden reaches no field";
	EXPECT_FALSE(field.IsFocused());
}

TEST_F(UiInputModuleFixture, EnterSubmitsToTheSelectedButtonAndEscapeIsLeftToTheGame)
{
	Button& button = Control<Button>("Button", {0, 0});
	// Sits on the same object as the button, so a cancel sent to the selected object would be
	// logged here.
	button.Object().AddComponent<Recorder>(log);
	int clicks = 0;
	button.OnClick().AddListener(Delegate<void()>::FromCallable([&] { ++clicks; }));
	app.Step();
	Press(Key::Enter);
	EXPECT_EQ(clicks, 0) << "nothing selected";

	// The click also selects the button, which is what gives the next Enter a target.
	ClickAt(Centre);
	EXPECT_EQ(clicks, 1);
	Press(Key::Enter);
	EXPECT_EQ(clicks, 2);
	Press(Key::Escape);
	// The log also holds the click's own entries, so only the back entries are counted rather than
	// asking for an empty log.
	EXPECT_EQ(std::count(log.begin(), log.end(), "Button:back"), 0) << "the back action is not sent twice";
	EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputModuleFixture, DisablingTheModuleWhileEditingTurnsTextInputOffAndStopsFeeding)
{
	InputField& field = Control<InputField>("Field", {0, 0});
	Control<Recorder>("Target", {0, 300}, log);
	app.Step();
	ClickAt(Centre);
	ASSERT_TRUE(input.IsTextInputActive());
	// No step follows before the checks: text input must go off within this call, as a disabled
	// module may get no later chance.
	module->SetEnabled(false);
	EXPECT_FALSE(input.IsTextInputActive());
	EXPECT_EQ(switches, (std::vector<bool>{true, false}));
	// The target's centre, 540 + 300 = 840 in y, so a working module would have logged this click.
	ClickAt({960, 840});
	Type("x");
	EXPECT_TRUE(log.empty()) << "a disabled module feeds nothing";
	EXPECT_EQ(field.Text(), "");
}

} // namespace
} // namespace platform::ui
