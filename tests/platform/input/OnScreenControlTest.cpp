/*
 * Drives on-screen sticks, buttons and a dynamic joystick through whole frames and checks what the
 * bound actions report. The fixture loads two actions from JSON, enables them and steps one idle
 * frame, so each test begins with settled actions. From there a test sets a control or queues a
 * raw event, calls app.Step(), and only then reads the action. On-screen controls and real gamepad
 * events share the same control paths, which is why several tests let them compete or move a
 * control between paths.
 */
#include "platform/input/OnScreenControl.h"

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

namespace platform::input
{
namespace
{

using math::Vector2;

// Move can be fed by the left stick or by four keys, and Dash carries a tap interaction, so
// holding its button too long cancels it instead of performing it.
constexpr const char* Controls = R"({"maps": [{"name": "UnitControl", "actions": [
  {"name": "Move", "type": "Value", "bindings": [{"path": "gamepad/leftStick"},
    {"composite": "2DVector", "up": "keyboard/w", "down": "keyboard/s", "left": "keyboard/a", "right": "keyboard/d"}]},
  {"name": "Dash", "type": "Button", "interactions": "tap", "bindings": [{"path": "gamepad/buttonSouth"}]}]}]})";

/// A headless frame loop with an input system hooked into it; frames are 1/60 s.
class OnScreenControlTest : public ::testing::Test
{
protected:
	// The members are constructed before this body runs, so app and input already exist when the
	// actions are loaded and enabled.
	OnScreenControlTest()
	{
		core::Application::SetCurrent(nullptr);
		InputActionAssetResult result = InputActionAsset::FromJson(Controls);
		EXPECT_EQ(result.error, "");
		asset = std::move(result.asset);
		asset->Enable();
		app.Step(); // the actions take the current (idle) state as their starting point
	}
	~OnScreenControlTest() override { core::Application::SetCurrent(nullptr); }

	template <typename T>
	T& MakeControl(std::string_view path)
	{
		T& control = core::SceneObject::Create("Control").AddComponent<T>();
		control.SetControlPath(path);
		return control;
	}

	// Declaration order matters for teardown: asset is destroyed first, then input, then app, so
	// the actions go before the system that feeds them.
	core::HeadlessApp app;
	InputSystem input;
	std::unique_ptr<InputActionAsset> asset;
};

TEST_F(OnScreenControlTest, AStickFeedsTheSameActionAsAGamepadAndReleasesOnDisable)
{
	InputAction& move = asset->FindAction("Move");
	int canceled = 0;
	move.Canceled().Add(ActionCallbacks::Handler::FromCallable([&](const CallbackContext&) { ++canceled; }));
	OnScreenStick& stick = MakeControl<OnScreenStick>("<Gamepad>/leftStick");
	// The bracketed, capitalised device form is normalised, so both spellings name one control.
	EXPECT_EQ(stick.ControlPath(), "gamepad/leftStick");
	// The length of (0.6, 0.8) is exactly 1, so the value must pass through unscaled.
	stick.SetDirection({0.6f, 0.8f});
	app.Step();
	EXPECT_EQ(move.ReadValue(), Vector2(0.6f, 0.8f));
	stick.SetDirection({0.0f, 2.0f});
	app.Step();
	EXPECT_EQ(move.ReadValue(), Vector2(0.0f, 1.0f)) << "the stick's length is at most 1";

	// A real gamepad pushing less does not override the stick; pushing more does.
	input.QueueEvent(GamepadAxisEvent{0, GamepadAxis::LeftX, 0.5f});
	app.Step();
	// The inputs compete by length: the stick's 1 beats the gamepad's 0.5.
	EXPECT_EQ(move.ReadValue(), Vector2(0.0f, 1.0f));
	stick.SetDirection({0.1f, 0.0f});
	app.Step();
	// Now the gamepad's 0.5 beats the stick's 0.1. The winner supplies the whole vector; the two
	// are not added, which would give 0.6.
	EXPECT_EQ(move.ReadValue(), Vector2(0.5f, 0.0f));
	input.QueueEvent(GamepadAxisEvent{0, GamepadAxis::LeftX, 0.0f});
	app.Step();
	// The stick was not set again, so its 0.1 must have been kept while the gamepad was winning.
	EXPECT_EQ(move.ReadValue(), Vector2(0.1f, 0.0f));

	stick.SetEnabled(false);
	stick.SetDirection({1.0f, 0.0f}); // ignored while disabled
	app.Step();
	EXPECT_EQ(move.ReadValue(), Vector2(0.0f, 0.0f));
	// Move changed hands between stick and gamepad without passing through zero, so disabling the
	// stick is the only cancel.
	EXPECT_EQ(canceled, 1);
}

TEST_F(OnScreenControlTest, AnOnScreenButtonTapsOrTimesOutByFrameTime)
{
	InputAction& dash = asset->FindAction("Dash");
	int performed = 0;
	int canceled = 0;
	dash.Performed().Add(ActionCallbacks::Handler::FromCallable([&](const CallbackContext&) { ++performed; }));
	dash.Canceled().Add(ActionCallbacks::Handler::FromCallable([&](const CallbackContext&) { ++canceled; }));
	OnScreenButton& button = MakeControl<OnScreenButton>("gamepad/buttonSouth");

	button.Press();
	app.Step();
	// Pressing only starts a tap; whether it performs is decided by the release or by the time
	// running out.
	EXPECT_EQ(dash.Phase(), InputActionPhase::Started);
	// The two holds, 0.1 s here and 0.25 s below, lie on either side of the tap time, give or take
	// the single frames stepped around them.
	app.StepFor(0.1);
	button.Release();
	app.Step();
	EXPECT_EQ(performed, 1) << "released within the tap time";

	button.Press();
	app.Step();
	app.StepFor(0.25);
	// The cancel arrives while the button is still down. As the count covers the whole test, it
	// also shows that the successful tap raised none.
	EXPECT_EQ(canceled, 1) << "held past the tap time";
	button.Release();
	app.Step();
	// Letting go after the timeout must not count as a second tap.
	EXPECT_EQ(performed, 1);
}

TEST_F(OnScreenControlTest, ControlsOfAnObjectSwitchTogetherAndUnknownPathsStayUnbound)
{
	core::SceneObject& pad = core::SceneObject::Create("Pad");
	OnScreenStick& stick = pad.AddComponent<OnScreenStick>();
	stick.SetControlPath("gamepad/leftStick");
	OnScreenButton& button = pad.AddComponent<OnScreenButton>();
	button.SetControlPath("gamepad/buttonSouth");
	OnScreenControl::SetControlsEnabled(pad, false);
	EXPECT_FALSE(stick.Enabled());
	EXPECT_FALSE(button.Enabled());
	OnScreenControl::SetControlsEnabled(pad, true);
	EXPECT_TRUE(stick.Enabled() && button.Enabled());

	// The capture has to exist before the control is given its bad path, because the error is
	// logged inside SetControlPath.
	core::LogCapture log;
	OnScreenStick& broken = MakeControl<OnScreenStick>("gamepad/leftStik");
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "gamepad/leftStik"));
	EXPECT_EQ(broken.ControlPath(), "");
	broken.SetDirection({1, 0});
	app.Step();
	// The stick on the pad is bound but idle, so a nonzero Move here could only come from the
	// unbound one.
	EXPECT_EQ(asset->FindAction("Move").ReadValue(), Vector2(0, 0));

	// Moving a bound stick to another path moves its value along.
	stick.SetDirection({0, 1});
	app.Step();
	EXPECT_EQ(asset->FindAction("Move").ReadValue(), Vector2(0, 1));
	stick.SetControlPath("gamepad/rightStick");
	app.Step();
	// Rebinding has to release the old path, or Move would stay stuck at (0, 1).
	EXPECT_EQ(asset->FindAction("Move").ReadValue(), Vector2(0, 0));
	// Move has no binding for the right stick, so the value is read from the control state
	// directly.
	EXPECT_EQ(input.Controls().Value("gamepad/rightStick"), Vector2(0, 1));
}

TEST_F(OnScreenControlTest, DynamicJoystickRecentresUnderTheFingerAndFeedsItsStick)
{
	core::SceneObject& object = core::SceneObject::Create("Joystick");
	OnScreenStick& stick = object.AddComponent<OnScreenStick>();
	stick.SetControlPath("gamepad/leftStick");
	DynamicJoystick& joystick = object.AddComponent<DynamicJoystick>();
	// The range is the finger offset that gives full deflection: a drag from x 300 to 350 is 50 of
	// 100, hence 0.5 below.
	joystick.SetHandleRange(100.0f);
	joystick.OnDrag({500, 500}); // no finger yet: ignored
	EXPECT_EQ(joystick.Direction(), Vector2(0, 0));
	joystick.OnPointerDown({300, 200});
	EXPECT_EQ(joystick.Center(), Vector2(300, 200));
	joystick.OnDrag({350, 200});
	EXPECT_EQ(joystick.Direction(), Vector2(0.5f, 0));
	// The offset is -600 on y, or -6 after dividing by the range, which is cut to length 1.
	joystick.OnDrag({300, -400});
	EXPECT_EQ(joystick.Direction(), Vector2(0, -1)) << "at most length 1";
	app.Step();
	EXPECT_EQ(asset->FindAction("Move").ReadValue(), Vector2(0, -1));
	joystick.OnPointerUp();
	joystick.OnPointerDown({10, 10});
	EXPECT_EQ(joystick.Center(), Vector2(10, 10)) << "a new touch re-centres";
	joystick.OnPointerUp();
	app.Step();
	// The second touch ended without a drag, and lifting the finger returns the stick to zero.
	EXPECT_EQ(asset->FindAction("Move").ReadValue(), Vector2(0, 0));
}

TEST_F(OnScreenControlTest, WindowEventsReachTheFrameLoopAndTheScreenSize)
{
	input.QueueEvent(WindowEvent{WindowEvent::Kind::Resized, 800, 600});
	// Queued after the good size and in the same frame, so if it were applied it would overwrite
	// the width of 800.
	input.QueueEvent(WindowEvent{WindowEvent::Kind::Resized, 0, 600}); // a broken size is ignored
	app.Step();
	EXPECT_EQ(core::Application::Current().ScreenWidth(), 800);
	EXPECT_EQ(core::Application::Current().ScreenHeight(), 600);
	EXPECT_FALSE(core::FrameLoop::IsQuitRequested());
	input.QueueEvent(WindowEvent{WindowEvent::Kind::QuitRequested, 0, 0});
	app.Step();
	EXPECT_TRUE(core::FrameLoop::IsQuitRequested());
}

} // namespace
} // namespace platform::input
