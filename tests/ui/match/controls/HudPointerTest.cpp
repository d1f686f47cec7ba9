/*
 * Sends mouse and touch events through the whole input path and checks the Move and Fire actions
 * at its far end. A queued event becomes a pointer event, the stick or the button writes its
 * gamepad control, and the actions read that control. The tests run a mouse and a finger side by
 * side to show that a pointer only affects what it pressed itself.
 */
#include "ControlsTestSupport.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/OnScreenButtonTouch.h"
#include "ui/match/controls/JoystickWidget.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::input::MouseButton;
using platform::input::MouseButtonEvent;
using platform::input::MouseMotionEvent;
using platform::input::TouchEvent;
using platform::input::TouchPhase;
using platform::math::Vector2;

/// The HUD's move stick (400x400 at the canvas centre, radius 100) and fire button (200x200, 600 units right).
constexpr const char* HudTemplate = R"({"objects": [{"name": "Hud", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
		"sizeDelta": [0, 0]},
	"children": [
		{"name": "MoveStick", "rect": {"sizeDelta": [400, 400]},
		 "components": [{"type": "VoidGraphic"},
			{"type": "JoystickWidget", "controlPath": "<Gamepad>/leftStick", "maxOffsetRadius": 100,
			 "handleRoot": {"ref": "Base/Handle"}, "joystickContainer": {"ref": "Base"}}],
		 "children": [{"name": "Base", "rect": {"sizeDelta": [200, 200]},
			"children": [{"name": "Handle", "rect": {"sizeDelta": [80, 80]}}]}]},
		{"name": "FireButton", "rect": {"anchoredPosition": [600, 0], "sizeDelta": [200, 200]},
		 "components": [{"type": "Image"}, {"type": "OnScreenButton", "controlPath": "<Gamepad>/rightShoulder"}]}]
}]})";

/// Input events as the window sends them, each followed by two frames: the input module turns them into UI
/// events in the first, the actions read the controls again in the next at the latest.
class HudPointerTest : public testing::ControlsFixture
{
protected:
	// The references follow the declaration order below. The HUD is made first, and the actions
	// belong to the asset of the base fixture, which is built earlier and outlives them.
	HudPointerTest() : hud(Make(HudTemplate)), move(asset->FindAction("Move")), fire(asset->FindAction("Fire")) {}

	template <class E>
	void Feed(E event)
	{
		input.QueueEvent(event);
		app.Step();
		app.Step();
	}
	// Mouse positions are offsets from the screen centre, while Finger takes absolute pixels.
	void Mouse(bool down, Vector2 offset) { Feed(MouseButtonEvent{MouseButton::Left, down, Centre() + offset}); }
	void MouseTo(Vector2 offset) { Feed(MouseMotionEvent{Centre() + offset}); }
	void Finger(TouchPhase phase, Vector2 at) { Feed(TouchEvent{7, phase, at}); }
	// The screen has the canvas's reference height, so 600 canvas units are 600 pixels here.
	Vector2 FireButtonCentre() const { return Centre() + Vector2{600, 0}; }

	platform::core::SceneObject& hud;
	platform::input::InputAction& move;
	platform::input::InputAction& fire;
};

TEST_F(HudPointerTest, TheMouseDrivesTheStickAsAFingerAndKeepsItOutsideItsRect)
{
	Mouse(true, {0, 0});
	EXPECT_EQ(move.ReadValue(), Vector2::Zero());
	// 50 pixels of a radius of 100 give 0.5.
	MouseTo({0, 50});
	EXPECT_EQ(move.ReadValue(), (Vector2{0, 0.5f}));
	// The touch area reaches only 200 pixels to the left. The value stops at length 1 however far
	// the pointer goes.
	MouseTo({-700, 0});
	EXPECT_EQ(move.ReadValue(), (Vector2{-1, 0})) << "captured: far outside the stick's rect it still moves";

	// 60 pixels below the centre is inside the stick's area, so the finger really lands on it
	// while the mouse holds it.
	Finger(TouchPhase::Began, Centre() + Vector2{0, -60});
	Finger(TouchPhase::Moved, Centre() + Vector2{0, -90});
	EXPECT_EQ(move.ReadValue(), (Vector2{-1, 0})) << "a second pointer on the stick is ignored";
	Finger(TouchPhase::Ended, Centre() + Vector2{0, -90});
	EXPECT_EQ(move.ReadValue(), (Vector2{-1, 0})) << "and so is its release";

	Mouse(false, {-700, 0});
	EXPECT_EQ(move.ReadValue(), Vector2::Zero()) << "released outside the rect";
	EXPECT_FALSE(hud.GetTransform().Find("MoveStick")->Object().GetComponent<JoystickWidget>()->HasTouch());
}

TEST_F(HudPointerTest, AFingerHoldsTheFireButtonWhileTheMouseMovesTheStick)
{
	Mouse(true, {0, 0});
	MouseTo({50, 0});
	Finger(TouchPhase::Began, FireButtonCentre());
	EXPECT_TRUE(fire.IsPressed());
	EXPECT_EQ(move.ReadValue(), (Vector2{0.5f, 0}));
	Mouse(false, {50, 0});
	EXPECT_TRUE(fire.IsPressed()) << "the mouse's release is not the finger's";
	EXPECT_EQ(move.ReadValue(), Vector2::Zero());
	// The button reaches 100 pixels from its centre, so at 300 the finger lifts well outside. The
	// release still has to reach the button that was pressed, or Fire would stay down.
	Finger(TouchPhase::Ended, FireButtonCentre() + Vector2{300, 0});
	EXPECT_FALSE(fire.IsPressed()) << "released where the finger lifted, off the button";

	Finger(TouchPhase::Began, FireButtonCentre());
	ASSERT_TRUE(fire.IsPressed());
	hud.GetTransform()
		.Find("FireButton")
		->Object()
		.GetComponent<platform::ui::OnScreenButtonTouch>()
		->SetEnabled(false);
	// The action reads its control during a frame, so the release only shows after a step.
	app.Step();
	EXPECT_FALSE(fire.IsPressed()) << "disabling releases";
}

} // namespace
} // namespace Zarnok::UI
