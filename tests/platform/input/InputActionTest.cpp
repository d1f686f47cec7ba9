/*
 * Feeds queued device events to an InputSystem and checks what actions, keys, pointer, touches and
 * text listeners report. QueueEvent only stores an event; Update applies the queue and supplies
 * the time that callbacks carry, so no real clock is needed. The fixture parses one JSON asset,
 * and an action has to be enabled before it reacts. CallbackLog turns callbacks into short strings
 * so that order, time and value are compared together. Separate tests cover the JSON and
 * interaction parsers.
 */
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Delegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace platform::input
{
namespace
{

using math::Vector2;

// Move has two competing bindings, a stick and a key composite. Aim's path is written with angle
// brackets, and the lookup test expects it back as gamepad/rightStick. Shoot has no interaction,
// while Reload and Dash show release and tap behaviour.
constexpr const char* UnitControls = R"json({"maps": [
  {"name": "UnitControl", "actions": [
    {"name": "Move", "type": "Value", "bindings": [
      {"path": "gamepad/leftStick"},
      {"composite": "2DVector", "up": "keyboard/w", "down": "keyboard/s", "left": "keyboard/a", "right": "keyboard/d"}]},
    {"name": "Aim", "type": "Value", "initialStateCheck": true, "bindings": [{"path": "<Gamepad>/rightStick"}]},
    {"name": "Shoot", "type": "Button", "bindings": [{"path": "keyboard/space"}, {"path": "gamepad/rightTrigger"}]},
    {"name": "Reload", "type": "Button", "interactions": "press(behavior=1)", "bindings": [{"path": "keyboard/r"}]},
    {"name": "Dash", "type": "Button", "interactions": "Tap", "bindings": [{"path": "gamepad/buttonSouth"}]}]},
  {"name": "Menu", "actions": [{"name": "Back", "type": "Button", "bindings": [{"path": "keyboard/escape"}]}]}]})json";

/// Records every callback of an action as "<phase>@<time>" (and the value for value actions) while it lives.
class CallbackLog
{
public:
	// The handlers capture this, which is why copying is deleted: a copy would hold handlers that
	// still write to the original.
	explicit CallbackLog(InputAction& watched, bool withValue = false) : action(watched), recordValue(withValue)
	{
		const auto record = [this](const char* name)
		{
			return ActionCallbacks::Handler::FromCallable(
				[this, name](const CallbackContext& context)
				{
					std::ostringstream line;
					line << name << "@" << context.time;
					if (recordValue)
					{
						line << " (" << context.value.x << "," << context.value.y << ")";
					}
					entries.push_back(line.str());
				});
		};
		// Kept as members because Remove has to be given the same handlers that Add received.
		handlers = {record("started"), record("performed"), record("canceled")};
		action.Started().Add(handlers[0]);
		action.Performed().Add(handlers[1]);
		action.Canceled().Add(handlers[2]);
	}
	// Reaches into the watched action, so a log must be destroyed before the asset that owns the
	// action.
	~CallbackLog()
	{
		action.Started().Remove(handlers[0]);
		action.Performed().Remove(handlers[1]);
		action.Canceled().Remove(handlers[2]);
	}
	CallbackLog(const CallbackLog&) = delete;
	CallbackLog& operator=(const CallbackLog&) = delete;

	// Empties the log as it reads, so a later call returns only the callbacks made since.
	std::vector<std::string> Take() { return std::exchange(entries, {}); }

private:
	InputAction& action;
	std::vector<ActionCallbacks::Handler> handlers;
	std::vector<std::string> entries;
	bool recordValue = false;
};

class InputActionTest : public ::testing::Test
{
protected:
	InputActionTest()
	{
		InputActionAssetResult result = InputActionAsset::FromJson(UnitControls);
		// A failed expectation does not stop the test here, so the lookup test still asserts that
		// the asset is not null before using it.
		EXPECT_EQ(result.error, "");
		asset = std::move(result.asset);
	}

	// Inside this class a plain Key means this method, so the parameter type needs its namespace.
	// Before :: the compiler looks only for namespaces and types, so the member named input does
	// not interfere and Key::W still names the enum value.
	void Key(input::Key key, bool down) { input.QueueEvent(KeyEvent{key, down}); }

	InputSystem input;
	std::unique_ptr<InputActionAsset> asset;
};

TEST_F(InputActionTest, AssetKeepsMapAndActionOrderAndLookupsThrowWhenMissing)
{
	ASSERT_NE(asset, nullptr);
	ASSERT_EQ(asset->Maps().size(), 2u);
	const InputActionMap& unit = asset->FindActionMap("UnitControl");
	std::vector<std::string> names;
	for (const auto& action : unit.Actions())
	{
		names.push_back(action->Name());
	}
	EXPECT_EQ(names, (std::vector<std::string>{"Move", "Aim", "Shoot", "Reload", "Dash"}));
	EXPECT_EQ(asset->FindAction("Menu/Back").Name(), "Back");
	// A name without a map finds the very same object as a lookup through its map.
	EXPECT_EQ(&asset->FindAction("Dash"), &unit.FindAction("Dash"));
	EXPECT_EQ(unit.FindAction("Aim").Bindings()[0].path, "gamepad/rightStick") << "paths are canonical";
	EXPECT_EQ(unit.FindAction("Dash").GetInteraction()->kind, InteractionKind::Tap);
	// The asset gives Dash no duration, so 0.2 is the default for a tap.
	EXPECT_FLOAT_EQ(unit.FindAction("Dash").GetInteraction()->duration, 0.2f);
	EXPECT_THROW(asset->FindActionMap("unitcontrol"), std::out_of_range);
	// Written as a try block because the message is checked as well: it must name both the map and
	// the missing action.
	try
	{
		unit.FindAction("Jump");
		ADD_FAILURE() << "no throw";
	}
	catch (const std::out_of_range& error)
	{
		EXPECT_NE(std::string(error.what()).find("UnitControl"), std::string::npos);
		EXPECT_NE(std::string(error.what()).find("Jump"), std::string::npos);
	}
	// Move exists, but in the other map; a path with a map name must not fall back to searching
	// everywhere.
	EXPECT_THROW(asset->FindAction("Menu/Move"), std::out_of_range);
}

TEST(InputActionAsset, BrokenDocumentsAreRefusedWithAMessageNamingTheProblem)
{
	struct Case
	{
		const char* json;
		const char* fragment;
	};
	// Each document is refused as a whole, with no asset returned. The second column is only a
	// fragment of the expected message, so the wording around it can vary.
	const Case cases[] = {
		{"{", "not valid JSON"},
		{"[]", "must be an object"},
		{R"({"maps": {}})", "\"maps\" must be an array"},
		{R"({"maps": [], "extra": 1})", "unknown key \"extra\""},
		{R"({"maps": [{"actions": []}]})", "\"name\" must be a non-empty string"},
		{R"({"maps": [{"name": "M"}, {"name": "M"}]})", "map \"M\" appears twice"},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Axis"}]}]})", "type must be"},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}, {"name": "A", "type": "Button"}]}]})",
	     "action \"A\" appears twice"},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "bindings": [{"path": "keyboard/ww"}]}]}]})",
	     "unknown control \"keyboard/ww\""},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "bindings": [{"path": 5}]}]}]})",
	     "must be a string"},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Value", "bindings": [{"composite": "2DVector", "up": "gamepad/leftStick"}]}]}]})",
	     "button or an axis"},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Value", "bindings": [{"composite": "1DAxis", "up": "keyboard/w"}]}]}]})",
	     "2DVector"},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Value", "bindings": [{"composite": "2DVector"}]}]}]})",
	     "at least one part"},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "interactions": "hold"}]}]})",
	     "unknown interaction \"hold\""},
		{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "initialStateCheck": 1}]}]})",
	     "true or false"},
	};
	for (const Case& c : cases)
	{
		const InputActionAssetResult result = InputActionAsset::FromJson(c.json);
		EXPECT_EQ(result.asset, nullptr) << c.json;
		EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.json << "\n  error: " << result.error;
	}
}

TEST(InputActionAsset, InteractionTextsParseOrNameTheirFault)
{
	struct Case
	{
		const char* text;
		bool ok;
		InteractionKind kind;
		PressBehavior behavior;
		float duration;
	};
	// Names ignore case and spaces are allowed. Only one interaction is accepted, so both
	// comma-separated rows fail. In failing rows the last three columns are placeholders that the
	// loop does not compare.
	const Case cases[] = {
		{"press", true, InteractionKind::Press, PressBehavior::PressOnly, 0.2f},
		{"Press(behavior=1)", true, InteractionKind::Press, PressBehavior::ReleaseOnly, 0.2f},
		{" press ( behavior = 2 ) ", true, InteractionKind::Press, PressBehavior::PressAndRelease, 0.2f},
		{"tap(duration=0.35)", true, InteractionKind::Tap, PressBehavior::PressOnly, 0.35f},
		{"press(behavior=3)", false, {}, {}, 0},
		{"tap(duration=0)", false, {}, {}, 0},
		{"tap(duration=abc)", false, {}, {}, 0},
		{"tap(behavior=1)", false, {}, {}, 0},
		{"tap(duration=0.3", false, {}, {}, 0},
		{"Tap,Press", false, {}, {}, 0},
		{"tap(duration=1),press", false, {}, {}, 0},
	};
	for (const Case& c : cases)
	{
		const InteractionParse parsed = ParseInteractions(c.text);
		EXPECT_EQ(parsed.error.empty(), c.ok) << c.text << ": " << parsed.error;
		if (c.ok)
		{
			// Stops the test before the dereferences below if no interaction came back.
			ASSERT_TRUE(parsed.interaction) << c.text;
			EXPECT_EQ(parsed.interaction->kind, c.kind) << c.text;
			EXPECT_EQ(parsed.interaction->behavior, c.behavior) << c.text;
			EXPECT_FLOAT_EQ(parsed.interaction->duration, c.duration) << c.text;
		}
	}
	EXPECT_FALSE(ParseInteractions("").interaction);
}

TEST_F(InputActionTest, KeyboardCompositeGivesUnnormalisedVectorsAndValueCallbacks)
{
	InputAction& move = asset->FindAction("Move");
	CallbackLog log(move, true);
	move.Enable();
	input.Update(0.0);
	// W alone already gives started and performed with (0,1); D then adds a second performed with
	// (1,1), both at time 1. The result has length √2 because diagonals are not scaled back to 1.
	Key(Key::W, true);
	Key(Key::D, true);
	input.Update(1.0);
	EXPECT_EQ(move.ReadValue(), Vector2(1, 1));
	EXPECT_FLOAT_EQ(move.ReadValue().Magnitude(), std::sqrt(2.0f));
	EXPECT_TRUE(move.IsInProgress());
	// D is released before A is pressed, so the value passes through (0,1) on its way to (-1,1)
	// and the log shows both steps at time 2.
	Key(Key::D, false);
	Key(Key::A, true);
	input.Update(2.0);
	EXPECT_EQ(move.ReadValue(), Vector2(-1, 1));
	// Releasing A leaves W held, which performs with (0,1). Only the release of W brings the value
	// to zero and cancels.
	Key(Key::A, false);
	Key(Key::W, false);
	input.Update(3.0);
	EXPECT_EQ(move.ReadValue(), Vector2(0, 0));
	EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);
	// Each event is applied and seen on its own, in order.
	const std::vector<std::string> expected = {
		"started@1 (0,1)",    "performed@1 (0,1)", "performed@1 (1,1)", "performed@2 (0,1)",
		"performed@2 (-1,1)", "performed@3 (0,1)", "canceled@3 (0,0)",
	};
	EXPECT_EQ(log.Take(), expected);
}

TEST_F(InputActionTest, TheLargestBindingWinsAndOpposingKeysCancel)
{
	InputAction& move = asset->FindAction("Move");
	move.Enable();
	// Bindings compete by size and are not added up: the W composite has length 1 against 0.3 for
	// the stick, so the result is (0,1) with no trace of the stick.
	input.QueueEvent(GamepadAxisEvent{0, GamepadAxis::LeftX, 0.3f});
	Key(Key::W, true);
	input.Update(0.0);
	EXPECT_EQ(move.ReadValue(), Vector2(0, 1)) << "the keys outweigh the small stick push";
	Key(Key::S, true);
	input.Update(0.1);
	EXPECT_EQ(move.ReadValue(), Vector2(0.3f, 0)) << "up and down cancel out, the stick remains";
	// LeftX keeps its earlier 0.3, since each axis event changes one component. The stick now
	// gives (0.3,1).
	input.QueueEvent(GamepadAxisEvent{0, GamepadAxis::LeftY, 1.0f});
	input.Update(0.2);
	EXPECT_EQ(move.ReadValue(), Vector2(0.3f, 1.0f));
	// W and S are still held but cancel each other, so once the stick is gone nothing is left to
	// give a value.
	input.QueueEvent(GamepadConnectionEvent{0, false});
	input.Update(0.3);
	EXPECT_EQ(move.ReadValue(), Vector2(0, 0)) << "a removed gamepad reports nothing";
}

TEST_F(InputActionTest, ButtonInteractionsFollowPressReleaseAndTapTiming)
{
	struct Case
	{
		const char* action;
		input::Key key;
		double hold;
		std::vector<std::string> callbacks;
	};
	// Presses at t = 1; the release comes hold seconds later; one extra update runs half way through the hold.
	const Case cases[] = {
		{"Shoot", Key::Space, 0.5, {"started@1", "performed@1", "canceled@1.5"}},
		{"Reload", Key::R, 0.5, {"started@1", "performed@1.5"}},
		{"Dash", Key::None, 0.1, {"started@1", "performed@1.1"}},
		{"Dash", Key::None, 0.0, {"started@1", "performed@1"}},
		{"Dash", Key::None, 0.5, {"started@1", "canceled@1.25"}},
	};
	// Shoot performs on press and cancels on release, while Reload performs on release with no
	// cancel. Dash must be released within 0.2 seconds. Held for 0.1 it performs at 1.1. Held for
	// 0.5 it runs out at 1.2, which the halfway update at 1.25 notices, so the cancel carries 1.25
	// and the release at 1.5 adds nothing.
	for (const Case& c : cases)
	{
		InputAction& action = asset->FindAction(c.action);
		CallbackLog log(action);
		action.Enable();
		input.Update(0.0);
		const auto send = [&](bool down)
		{
			// Key::None marks the rows that press the gamepad button instead of a key.
			if (c.key == Key::None)
			{
				input.QueueEvent(GamepadButtonEvent{0, GamepadButton::South, down});
			}
			else
			{
				Key(c.key, down);
			}
		};
		send(true);
		if (c.hold == 0.0)
		{
			// Press and release reach the same update, and the tap must still start and perform
			// although the button is up again when the update ends.
			send(false);
			input.Update(1.0);
		}
		else
		{
			input.Update(1.0);
			EXPECT_TRUE(action.WasPressedThisFrame()) << c.action;
			input.Update(1.0 + c.hold / 2);
			// The pressed flag lasts for one update, even though the button is still down.
			EXPECT_FALSE(action.WasPressedThisFrame()) << c.action;
			send(false);
			input.Update(1.0 + c.hold);
			EXPECT_TRUE(action.WasReleasedThisFrame()) << c.action;
		}
		EXPECT_EQ(log.Take(), c.callbacks) << c.action << " held " << c.hold;
		EXPECT_FALSE(action.IsInProgress());
		// Dash appears in three rows, so it is disabled to start the next one fresh. This comes
		// after Take, which keeps callbacks from disabling out of the comparison.
		action.Disable();
	}
}

TEST_F(InputActionTest, PressAndReleaseBehaviourPerformsTwice)
{
	auto result = InputActionAsset::FromJson(
		R"json({"maps": [{"name": "M", "actions": [{"name": "Hold", "type": "Button", "interactions": "press(behavior=2)", "bindings": [{"path": "mouse/leftButton"}]}]}]})json");
	ASSERT_NE(result.asset, nullptr) << result.error;
	InputAction& hold = result.asset->FindAction("Hold");
	CallbackLog log(hold);
	hold.Enable();
	input.QueueEvent(MouseButtonEvent{MouseButton::Left, true, {5, 5}});
	input.Update(1.0);
	EXPECT_TRUE(hold.WasPerformedThisFrame());
	input.QueueEvent(MouseButtonEvent{MouseButton::Left, false, {5, 5}});
	input.Update(2.0);
	// With this behaviour the release performs a second time and no canceled follows.
	EXPECT_EQ(log.Take(), (std::vector<std::string>{"started@1", "performed@1", "performed@2"}));
}

TEST_F(InputActionTest, InitialStateCheckReportsWhatIsHeldWhenEnabled)
{
	// Both controls are already held, and applied by an update, before either action is enabled.
	input.QueueEvent(GamepadAxisEvent{0, GamepadAxis::RightX, 1.0f});
	Key(Key::W, true);
	input.Update(0.0);
	InputAction& aim = asset->FindAction("Aim");   // with the check
	InputAction& move = asset->FindAction("Move"); // without
	CallbackLog aimLog(aim);
	CallbackLog moveLog(move);
	aim.Enable();
	move.Enable();
	input.Update(1.0);
	EXPECT_EQ(aim.ReadValue(), Vector2(1, 0));
	EXPECT_EQ(aimLog.Take(), (std::vector<std::string>{"started@1", "performed@1"}));
	EXPECT_EQ(move.ReadValue(), Vector2(0, 0)) << "the held key is not a change";
	EXPECT_TRUE(moveLog.Take().empty());
	// Any change makes the whole composite count again, so the W held since before enabling now
	// contributes and the value is (1,1), not (1,0).
	Key(Key::D, true);
	input.Update(2.0);
	EXPECT_EQ(move.ReadValue(), Vector2(1, 1));
}

TEST_F(InputActionTest, DisablingAnActionInProgressCancelsIt)
{
	InputAction& shoot = asset->FindAction("Shoot");
	CallbackLog log(shoot);
	shoot.Enable();
	input.Update(0.0);
	input.QueueEvent(GamepadAxisEvent{0, GamepadAxis::RightTrigger, 0.75f});
	input.Update(1.0);
	// A button action keeps the analog amount of a trigger in x; 0.75 is enough to count as a
	// press.
	EXPECT_EQ(shoot.ReadValue(), Vector2(0.75f, 0));
	// Canceling happens inside Disable, without an Update, so the callback carries the time of the
	// last one, 1.
	shoot.Disable();
	EXPECT_EQ(log.Take(), (std::vector<std::string>{"started@1", "performed@1", "canceled@1"}));
	EXPECT_EQ(shoot.Phase(), InputActionPhase::Disabled);
	EXPECT_EQ(shoot.ReadValue(), Vector2(0, 0));
	input.QueueEvent(GamepadAxisEvent{0, GamepadAxis::RightTrigger, 0.0f});
	input.Update(2.0);
	EXPECT_TRUE(log.Take().empty()) << "a disabled action reports nothing";
	asset->FindActionMap("UnitControl").Enable();
	EXPECT_TRUE(asset->FindActionMap("UnitControl").Enabled());
	asset->Disable();
	EXPECT_FALSE(asset->FindActionMap("UnitControl").Enabled());
}

TEST_F(InputActionTest, KeysAndPointerReportThisFrameTransitions)
{
	Key(Key::Escape, true);
	// Both edges fall within one frame: the two transition flags are set while pressed already
	// reads false, and the position is that of the later event.
	input.QueueEvent(MouseButtonEvent{MouseButton::Left, true, {10, 20}});
	input.QueueEvent(MouseButtonEvent{MouseButton::Left, false, {12, 22}});
	input.Update(1.0);
	EXPECT_TRUE(input.GetKeyDown(Key::Escape));
	EXPECT_TRUE(input.GetKey(Key::Escape));
	EXPECT_FALSE(input.GetKeyUp(Key::Escape));
	EXPECT_TRUE(input.Pointer().pressedThisFrame);
	EXPECT_TRUE(input.Pointer().releasedThisFrame) << "a click within one frame shows both";
	EXPECT_FALSE(input.Pointer().pressed);
	EXPECT_EQ(input.Pointer().position, Vector2(12, 22));
	// The mouse reports -1, which cannot clash with touches because those are numbered from 0.
	EXPECT_EQ(input.Pointer().pointerId, -1);
	// The key is already down, so a repeated press must not show up as a new key-down.
	Key(Key::Escape, true); // a repeat
	input.Update(2.0);
	EXPECT_FALSE(input.GetKeyDown(Key::Escape));
	EXPECT_TRUE(input.GetKey(Key::Escape));
	Key(Key::Escape, false);
	input.Update(3.0);
	EXPECT_TRUE(input.GetKeyUp(Key::Escape));
	EXPECT_FALSE(input.GetKey(Key::Escape));
}

TEST_F(InputActionTest, TouchesAreNumberedFromZeroAndDriveThePointer)
{
	// The event ids 9001 and 42 become fingers 0 and 1 in order of arrival, and the first finger
	// drives the pointer.
	input.QueueEvent(TouchEvent{9001, TouchPhase::Began, {100, 50}});
	input.QueueEvent(TouchEvent{42, TouchPhase::Began, {300, 60}});
	input.Update(1.0);
	ASSERT_EQ(input.TouchCount(), 2);
	EXPECT_EQ(input.Touches()[0].fingerId, 0);
	EXPECT_EQ(input.Touches()[1].fingerId, 1);
	EXPECT_TRUE(input.TouchBeganThisFrame());
	EXPECT_EQ(input.Pointer().pointerId, 0);
	EXPECT_EQ(input.Pointer().position, Vector2(100, 50));
	EXPECT_TRUE(input.Pointer().pressedThisFrame);
	EXPECT_EQ(input.Controls().Value("touchscreen/press"), Vector2(1, 0));

	input.QueueEvent(TouchEvent{9001, TouchPhase::Ended, {101, 51}});
	input.QueueEvent(TouchEvent{777, TouchPhase::Moved, {0, 0}}); // never began: ignored
	input.Update(2.0);
	EXPECT_EQ(input.TouchCount(), 2) << "an ended touch stays for its frame";
	EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
	EXPECT_TRUE(input.Pointer().pressed) << "the second finger still holds";
	// The touch that ended at time 2 is dropped in this update, so its number 0 is free for the
	// new one while finger 1 keeps its own.
	input.QueueEvent(TouchEvent{5, TouchPhase::Began, {7, 7}});
	input.Update(3.0);
	ASSERT_EQ(input.TouchCount(), 2);
	EXPECT_EQ(input.Touches()[0].fingerId, 0) << "the freed number is reused";
	EXPECT_EQ(input.Touches()[0].position, Vector2(7, 7));
	EXPECT_TRUE(input.TouchBeganThisFrame());
	input.QueueEvent(TouchEvent{5, TouchPhase::Ended, {7, 7}});
	input.QueueEvent(TouchEvent{42, TouchPhase::Ended, {300, 60}});
	// The pointer is released only when the last finger lifts. The ended touches still count in
	// this frame, and the following update removes them.
	input.Update(4.0);
	EXPECT_TRUE(input.Pointer().releasedThisFrame);
	EXPECT_EQ(input.Controls().Value("touchscreen/press"), Vector2(0, 0));
	input.Update(5.0);
	EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputActionTest, ThePumpsEventsApplyInTheSameUpdate)
{
	InputAction& shoot = asset->FindAction("Shoot");
	shoot.Enable();
	input.Update(0.0);
	int pumped = 0;
	// Update calls the pump itself and applies what it queues before actions are evaluated: the
	// first call presses Space and the second releases it. The pump refers to a local variable, so
	// no update may run after this test's body ends.
	input.SetEventPump(
		[&]
		{
			++pumped;
			Key(Key::Space, pumped == 1);
		});
	input.Update(1.0);
	EXPECT_TRUE(shoot.WasPressedThisFrame());
	input.Update(2.0);
	EXPECT_TRUE(shoot.WasReleasedThisFrame());
	EXPECT_EQ(pumped, 2);
}

TEST_F(InputActionTest, TextReachesListenersOnlyWhileTextInputIsOn)
{
	std::vector<std::string> texts;
	std::vector<bool> switches;
	input.SetTextInputSwitch([&](bool on) { switches.push_back(on); });
	input.TextCommitted().Add(runtime::Delegate<void(const std::string&)>::FromCallable([&](const std::string& text)
	                                                                                    { texts.push_back(text); }));
	// Sent while text input is off, so it is dropped and not held back until the switch goes on.
	input.QueueEvent(TextInputEvent{"ignored"});
	input.Update(1.0);
	input.StartTextInput();
	input.QueueEvent(TextInputEvent{"Привет"});
	input.Update(2.0);
	input.StopTextInput();
	EXPECT_EQ(texts, std::vector<std::string>{"Привет"});
	// Starting and stopping each call the switch once, in that order.
	EXPECT_EQ(switches, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace platform::input
