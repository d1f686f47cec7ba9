/*
 * The stick is tested from finger to game pad value and from finger to looks. Made-up pointer
 * events are passed straight to the stick, a frame is run, and the test then reads the value that
 * reached the virtual device's control or the alpha, size and handle position of the objects in
 * the template. The look follows the stick's capture state, so a test runs a frame after a press
 * or release before it reads the look. The last test builds its own object and checks how a fill
 * amount becomes a clamped fill and a z rotation.
 */
#include "ui/match/controls/OnScreenStick.h"

#include "ControlsTestSupport.h"
#include "platform/input/InputControls.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/match/controls/OnScreenStickDisplay.h"
#include "ui/match/controls/RotatedFillImage.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Vector2;
using platform::ui::RectTransform;

/// A 400x400 stick at the canvas centre over a dynamic joystick of range 100, with the default dead zone, its
/// background 150 units wide at (10, 20) holding a handle, and its look on the same object (the handle reaches
/// half the stick's rect).
constexpr const char* StickTemplate = R"({"objects": [{"name": "MoveStick", "rect": {"sizeDelta": [400, 400]},
	"components": [{"type": "VoidGraphic"}, {"type": "DynamicJoystick", "handleRange": 100},
		{"type": "OnScreenStick", "controlPath": "<Gamepad>/leftStick", "source": {"ref": ""},
		 "backgroundTransform": {"ref": "Background"}},
		{"type": "CanvasGroup"},
		{"type": "OnScreenStickDisplay", "source": {"ref": ""}, "viewCanvas": {"ref": ""},
		 "backgroundTransform": {"ref": "Background"}, "controlHandle": true, "pivotTransform": {"ref": ""},
		 "handleTransform": {"ref": "Background/Handle"}}],
	"children": [{"name": "Background", "rect": {"anchoredPosition": [10, 20], "sizeDelta": [150, 150]},
		"children": [{"name": "Handle", "rect": {"sizeDelta": [60, 60]}}]}]}]})";

class OnScreenStickTest : public testing::ControlsFixture
{
protected:
	// Members are initialised in the order they are declared, so the object must stay declared
	// first: the references after it are looked up in it.
	OnScreenStickTest()
		: object(Make(StickTemplate))
		, stick(*object.GetComponent<OnScreenStick>())
		, group(*object.GetComponent<platform::ui::CanvasGroup>())
		, background(static_cast<RectTransform&>(*object.GetTransform().Find("Background")))
		, handle(static_cast<RectTransform&>(*object.GetTransform().Find("Background/Handle")))
	{
	}

	/// Drags the capturing finger to offset pixels from where it went down and runs a frame.
	void DragTo(Vector2 offset)
	{
		// The offset counts from the centre and not from the last drag, so {20, 0} followed by {0,
		// 30} leaves the finger at {0, 30}.
		finger.Position = Centre() + offset;
		stick.OnDrag(finger);
		app.Step();
	}

	platform::core::SceneObject& object;
	OnScreenStick& stick;
	platform::ui::CanvasGroup& group;
	RectTransform& background;
	RectTransform& handle;
	// The same event is reused throughout a test and keeps its last position, so a second press
	// after a drag lands where the drag ended.
	platform::ui::PointerEventData finger = Pointer(0, Centre());
};

// The joystick's range of 100 turns pixels into the value: 20 pixels give 0.2, which the dead zone
// of 0.25 swallows, and 30 pixels give 0.3. Past the dead zone the value is passed on as it is,
// not stretched from the zone's edge, which would give about 0.07.
TEST_F(OnScreenStickTest, WhileCapturingTheDirectionIsSentEveryFrameAndZeroInsideTheDeadZone)
{
	stick.OnPointerDown(finger);
	EXPECT_TRUE(stick.IsCapturing());
	DragTo({20, 0});
	EXPECT_EQ(StickValue(), Vector2::Zero()) << "0.2 is inside the dead zone of 0.25";
	DragTo({0, 30});
	EXPECT_EQ(StickValue(), (Vector2{0, 0.3f}));
	EXPECT_EQ(stick.LastRecordedValue(), (Vector2{0, 0.3f}));

	// Another value is written over the stick's own, and a frame is run without a drag. Getting
	// 0.3 back shows that the sending belongs to the frame and not to the drag event.
	input.Controls().Set(platform::input::DeviceIds::VirtualDeviceBase, testing::StickControl, {0.9f, 0});
	app.Step();
	EXPECT_EQ(StickValue(), (Vector2{0, 0.3f})) << "sent again in the next frame";
}

TEST_F(OnScreenStickTest, AnotherFingerIsIgnoredAndTheReleaseSendsZeroOnceAndPutsTheBackgroundBack)
{
	stick.OnPointerDown(finger);
	DragTo({-60, 0});
	// The background is moved off its place by hand, so that its return to the template's (10, 20)
	// on release can be seen.
	background.SetAnchoredPosition({-100, -100});
	// This point lies inside the stick's rect, which reaches 200 from the centre, so the finger is
	// ignored because another one is captured and not because it missed.
	platform::ui::PointerEventData other = Pointer(1, Centre() + Vector2{150, 150});
	stick.OnPointerDown(other);
	stick.OnDrag(other);
	stick.OnPointerUp(other);
	app.Step();
	EXPECT_TRUE(stick.IsCapturing());
	EXPECT_EQ(StickValue(), (Vector2{-0.6f, 0})) << "the joystick did not re-centre under the other finger";

	// No frame is run between the release and the checks: the zero, the recorded value and the
	// background's place are all due within the call itself.
	stick.OnPointerUp(finger);
	EXPECT_FALSE(stick.IsCapturing());
	EXPECT_EQ(StickValue(), Vector2::Zero());
	EXPECT_EQ(stick.LastRecordedValue(), Vector2::Zero());
	EXPECT_EQ(background.AnchoredPosition(), (Vector2{10, 20}));
	input.Controls().Set(platform::input::DeviceIds::VirtualDeviceBase, testing::StickControl, {0.9f, 0});
	app.Step();
	EXPECT_EQ(StickValue(), (Vector2{0.9f, 0})) << "nothing is sent while released";
}

// The look runs between alpha 0.5 with size 150 and alpha 1 with size 200, evenly over 0.3 s. Half
// of that time therefore gives 0.75 and 175.
TEST_F(OnScreenStickTest, TheLookFadesAndGrowsWhileCapturingAndReversesFromWhereItIs)
{
	EXPECT_FLOAT_EQ(group.Alpha(), 0.5f) << "idle when enabled";
	EXPECT_EQ(background.SizeDelta(), (Vector2{150, 150}));

	stick.OnPointerDown(finger);
	app.Step(0.0); // the look sees the capture after the frame's updates and starts its tweens
	app.Step(0.15);
	EXPECT_NEAR(group.Alpha(), 0.75f, 1e-4f);
	EXPECT_NEAR(background.SizeDelta().x, 175.0f, 1e-3f);
	app.Step(0.15);
	EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
	EXPECT_EQ(background.SizeDelta(), (Vector2{200, 200}));
	// 50 pixels of a range of 100 make a direction of 0.5, and half the rect's width is 200, so
	// the handle stands at 100 and not under the finger at 50.
	DragTo({50, 0});
	EXPECT_EQ(handle.AnchoredPosition(), (Vector2{100, 0})) << "half the direction of half the stick's width";

	stick.OnPointerUp(finger);
	// A step of no length is enough for the look to notice the release. The handle jumps back at
	// once, while alpha and size have yet to start their way down.
	app.Step(0.0);
	EXPECT_EQ(handle.AnchoredPosition(), Vector2::Zero());
	app.Step(0.15);
	EXPECT_NEAR(group.Alpha(), 0.75f, 1e-4f);
	// The press comes when alpha is 0.75 and the size 175 on the way down. The new tweens take the
	// full 0.3 s from there, so 0.15 s later alpha is 0.875 and the size 187.5; a restart from
	// idle would show 0.75 and 175.
	stick.OnPointerDown(finger);
	app.Step(0.0);
	app.Step(0.15);
	EXPECT_NEAR(group.Alpha(), 0.875f, 1e-4f) << "the new fade started from the interrupted one";
	EXPECT_NEAR(background.SizeDelta().y, 187.5f, 1e-3f);
	app.Step(0.15);
	EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
	EXPECT_EQ(background.SizeDelta(), (Vector2{200, 200}));
}

// An empty fill is turned back by half a turn from a full one, with ZRotationAdd on top: z = 30 -
// 180 x (1 - fill). A fill of 0.25 gives 30 - 135 = -105. The clamped fill goes into this sum, so
// 1.5 turns like 1 and -1 like 0.
TEST(RotatedFillImageTest, TheFillIsClampedAndAnEmptierFillTurnsBack)
{
	platform::core::HeadlessApp app;
	platform::core::SceneObject& object = platform::core::SceneObject::Create("Fill");
	object.ReplaceTransform<RectTransform>();
	platform::ui::Image& image = object.AddComponent<platform::ui::Image>();
	RotatedFillImage& fill = object.AddComponent<RotatedFillImage>();
	fill.Image = &image;
	fill.ZRotationAdd = 30.0f;
	struct Case
	{
		float amount;
		float fill;
		float zRotation;
	};
	// The last row has to leave the object at -150, because the check after the loop relies on
	// that rotation.
	for (const Case& row :
	     {Case{1.5f, 1.0f, 30.0f}, Case{0.0f, 0.0f, -150.0f}, Case{0.25f, 0.25f, -105.0f}, Case{-1.0f, 0.0f, -150.0f}})
	{
		SCOPED_TRACE(row.amount);
		fill.SetFillAmount(row.amount);
		EXPECT_FLOAT_EQ(image.FillAmount(), row.fill);
		// The angle between the two rotations is measured instead of comparing z values, so the
		// same rotation written a full turn apart still matches.
		EXPECT_LT(platform::math::Quaternion::Angle(object.GetTransform().LocalRotation(),
		                                            platform::math::Quaternion::Euler(0.0f, 0.0f, row.zRotation)),
		          0.01f);
	}
	// With the switch off, a full fill would still call for 30 degrees if the rotation were
	// applied, so staying at -150 proves that it is skipped.
	fill.RotateOnFillChange = false;
	fill.SetFillAmount(1.0f);
	EXPECT_LT(platform::math::Quaternion::Angle(object.GetTransform().LocalRotation(),
	                                            platform::math::Quaternion::Euler(0.0f, 0.0f, -150.0f)),
	          0.01f)
		<< "the rotation stays";
}

} // namespace
} // namespace Zarnok::UI
