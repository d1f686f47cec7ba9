/*
 * Checks the on-screen sticks by calling their pointer handlers directly and comparing the value,
 * the input control and the positions of base and handle. The sticks are built from a JSON
 * template whose extra fields switch the behaviour under test. A touch captures the stick, the
 * offset from the base divided by the radius becomes the value, and the release or disabling sends
 * zero. Some tests overwrite the control behind the stick's back to find out whether it sends
 * again. The last ones repeat the sums on a scaled canvas and for the tag team stick.
 */
#include "ui/match/controls/JoystickWidget.h"

#include "ControlsTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/input/InputControls.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/match/controls/TagTeamJoystick.h"

#include <gtest/gtest.h>

#include <string>

namespace Zarnok::UI
{
namespace
{

using platform::math::Vector2;
using platform::math::Vector3;
using testing::StickControl;

/// A 400x400 touch area at the canvas centre with a stick of radius 100 and dead zone 0.2 (the base 200x200
/// with its handle); extra holds further fields of the stick's entry.
std::string StickTemplate(const std::string& type, const std::string& extra)
{
	// The extra text follows the last field of the stick's entry, so it must be empty or start
	// with a comma. Type must be a registered component name.
	return R"({"objects": [{"name": "MoveStick", "rect": {"sizeDelta": [400, 400]},
		"components": [{"type": "VoidGraphic"}, {"type": "CanvasGroup"},
			{"type": ")" +
	       type + R"(", "controlPath": "<Gamepad>/leftStick", "maxOffsetRadius": 100, "deathZone": 0.2,
			 "handleRoot": {"ref": "Base/Handle"}, "joystickContainer": {"ref": "Base"})" +
	       extra + R"(}],
		"children": [{"name": "Base", "rect": {"sizeDelta": [200, 200]},
			"children": [{"name": "Handle", "rect": {"sizeDelta": [80, 80]}}]}]}]})";
}

class JoystickWidgetTest : public testing::ControlsFixture
{
protected:
	JoystickWidgetTest() = default;
	JoystickWidgetTest(int width, int height) : ControlsFixture(width, height) {}

	/// The stick of the template with its component of type T, registered as typeName.
	template <class T>
	T& MakeStickOf(const std::string& typeName, const std::string& extra)
	{
		// The object is remembered first, because the position helpers look up their children
		// through it. T must be the class registered as typeName, or GetComponent finds nothing to
		// dereference.
		stickObject = &Make(StickTemplate(typeName, extra));
		return *stickObject->GetComponent<T>();
	}
	JoystickWidget& MakeStick(const std::string& extra) { return MakeStickOf<JoystickWidget>("JoystickWidget", extra); }

	Vector3 BasePosition() const { return Child("Base").Position(); }
	Vector3 HandlePosition() const { return Child("Base/Handle").Position(); }
	// The path must exist in the template, since the result of Find is dereferenced unchecked. A
	// test that calls Make directly leaves stickObject unset and cannot use this.
	const platform::core::Transform& Child(const char* path) const { return *stickObject->GetTransform().Find(path); }

	/// Overwrites what the stick's own device reports (the first virtual device of the input system): the control
	/// keeps the marker until the stick sends again.
	void OverwriteStickDevice(Vector2 marker)
	{
		// Makes sure the marker goes to the device the stick writes to. On another device it would
		// not be overwritten by the stick, and the later checks would pass without proving
		// anything.
		ASSERT_EQ(input.Controls().DeviceValue(platform::input::DeviceIds::VirtualDeviceBase, StickControl),
		          StickValue())
			<< "the stick reports on the first virtual device";
		input.Controls().Set(platform::input::DeviceIds::VirtualDeviceBase, StickControl, marker);
	}

	platform::core::SceneObject* stickObject = nullptr;
};

TEST_F(JoystickWidgetTest, TheValueIsTheOffsetInRadiiClampedAtTheRimAndZeroWithinTheDeadZone)
{
	struct Case
	{
		Vector2 offset;
		Vector2 value;
		float overdraft;
		Vector2 handleOffset;
	};
	// Overdraft is the distance in radii beyond the rim: 250 / 100 - 1 = 1.5. For {-300, -400} the
	// length is 500, so the overdraft is 4 and the direction (-0.6, -0.8) gives the value and,
	// times 100, the handle. The dead zone of 0.2 zeroes 0.15 but passes 0.25 unchanged, without
	// stretching the remaining range.
	const Case cases[] = {
		{{50, 0}, {0.5f, 0}, 0.0f, {50, 0}},
		{{0, 250}, {0, 1}, 1.5f, {0, 100}},
		{{-30, 40}, {-0.3f, 0.4f}, 0.0f, {-30, 40}},
		{{15, 0}, {0, 0}, 0.0f, {15, 0}},     // inside the dead zone: the handle moves, the value does not
		{{25, 0}, {0.25f, 0}, 0.0f, {25, 0}}, // just outside it
		{{-300, -400}, {-0.6f, -0.8f}, 4.0f, {-60, -80}},
	};
	JoystickWidget& stick = MakeStick("");
	const Vector3 base = BasePosition();
	ASSERT_EQ(base, (Vector3{Centre(), 0.0f})) << "the base sits at the canvas centre";
	for (const Case& row : cases)
	{
		SCOPED_TRACE(::testing::Message() << "offset " << row.offset.x << ", " << row.offset.y);
		platform::ui::PointerEventData finger = Pointer(0, Centre() + row.offset);
		stick.OnPointerDown(finger);
		EXPECT_NEAR(stick.Value().x, row.value.x, 1e-5f);
		EXPECT_NEAR(stick.Value().y, row.value.y, 1e-5f);
		EXPECT_EQ(StickValue(), stick.Value()) << "the input control has the value";
		EXPECT_NEAR(stick.OffsetOverdraft(), row.overdraft, 1e-5f);
		EXPECT_EQ(HandlePosition(), (base + Vector3{row.handleOffset, 0.0f}));
		EXPECT_EQ(BasePosition(), base) << "a base that may not move stays";
		// The rows share one stick, so the release is needed to let the next row start a new
		// touch.
		stick.OnPointerUp(finger);
		EXPECT_EQ(StickValue(), Vector2::Zero());
	}
}

TEST_F(JoystickWidgetTest, AStillFingerSendsItsValueOnceAndAMoveSendsAgain)
{
	JoystickWidget& stick = MakeStick("");
	platform::ui::PointerEventData finger = Pointer(0, Centre() + Vector2{50, 0});
	stick.OnPointerDown(finger);
	ASSERT_EQ(StickValue(), (Vector2{0.5f, 0}));

	// A value the stick has not sent itself. Had a frame sent the resting finger's 0.5 again, it
	// would replace this one.
	OverwriteStickDevice({0.0f, -0.9f});
	app.Step();
	app.Step();
	EXPECT_EQ(StickValue(), (Vector2{0.0f, -0.9f})) << "the frames' equal values were not sent again";

	// 60 of 100 pixels is a new value, so it is sent and replaces the marker.
	finger.Position = Centre() + Vector2{60, 0};
	stick.OnDrag(finger);
	EXPECT_EQ(StickValue(), (Vector2{0.6f, 0}));
}

TEST_F(JoystickWidgetTest, TheCapturingFingerOwnsTheStickAndItsReleaseSendsZeroOnceFromTheStartPosition)
{
	JoystickWidget& stick = MakeStick(R"(, "moveContainer": true)");
	const Vector3 start = BasePosition();
	platform::ui::PointerEventData first = Pointer(0, Centre() + Vector2{40, -20});
	// The base jumps under the finger, so the offset is zero and the touch alone moves nothing.
	stick.OnPointerDown(first);
	EXPECT_EQ(BasePosition(), (Vector3{first.Position, 0.0f})) << "the base moves to where the finger lands";
	EXPECT_EQ(StickValue(), Vector2::Zero());
	// The value is measured from the moved base: 50 pixels further on is 0.5, although the finger
	// is now 90 from the screen centre.
	first.Position += Vector2{50, 0};
	stick.OnDrag(first);
	ASSERT_EQ(StickValue(), (Vector2{0.5f, 0}));

	// The second finger goes through a full press, drag and release, any of which could take over
	// the base, the value or the touch.
	platform::ui::PointerEventData second = Pointer(1, Centre() - Vector2{100, 100});
	stick.OnPointerDown(second);
	second.Position += Vector2{0, 80};
	stick.OnDrag(second);
	stick.OnPointerUp(second);
	EXPECT_TRUE(stick.HasTouch()) << "the second finger changed nothing";
	EXPECT_EQ(StickValue(), (Vector2{0.5f, 0}));
	EXPECT_EQ(BasePosition(), (Vector3{Centre() + Vector2{40, -20}, 0.0f}));

	stick.OnPointerUp(first);
	EXPECT_FALSE(stick.HasTouch());
	EXPECT_EQ(BasePosition(), start);
	EXPECT_EQ(HandlePosition(), start);
	EXPECT_EQ(StickValue(), Vector2::Zero());
	// The marker would be overwritten by a stick that kept sending zero while idle.
	OverwriteStickDevice({0.0f, 0.7f});
	app.Step();
	EXPECT_EQ(StickValue(), (Vector2{0.0f, 0.7f})) << "zero was sent once, at the release";

	stick.OnPointerDown(first);
	// The control has to be non-zero here for the zero after disabling to mean anything.
	ASSERT_NE(StickValue(), Vector2::Zero());
	stick.SetEnabled(false);
	EXPECT_EQ(StickValue(), Vector2::Zero()) << "disabling releases the control";
	stick.SetEnabled(true);
	EXPECT_FALSE(stick.HasTouch());
}

TEST_F(JoystickWidgetTest, AHiddenBaseShowsOnlyWhileTouched)
{
	// The base is switched off as soon as the stick is made, before the first touch.
	JoystickWidget& stick = MakeStick(R"(, "disableJoystickWhenInactive": true)");
	EXPECT_FALSE(Child("Base").Object().ActiveSelf());
	platform::ui::PointerEventData finger = Pointer(-1, Centre() + Vector2{30, 0});
	stick.OnPointerDown(finger);
	EXPECT_TRUE(Child("Base").Object().ActiveSelf());
	// This stick may not move its base, so the 30 pixels from the centre count in full and give
	// 0.3, above the dead zone.
	EXPECT_EQ(StickValue(), (Vector2{0.3f, 0}));
	stick.OnPointerUp(finger);
	EXPECT_FALSE(Child("Base").Object().ActiveSelf());
	EXPECT_EQ(StickValue(), Vector2::Zero());
}

TEST_F(JoystickWidgetTest, AnUnknownControlPathLeavesTheStickUnbound)
{
	const std::string path = "<Gamepad>/leftStick";
	std::string misspelt = StickTemplate("JoystickWidget", "");
	// The searched text has to match the template letter for letter. If it is not found, find
	// returns npos and replace throws.
	misspelt.replace(misspelt.find(path), path.size(), "<Gamepad>/leftStik");
	// Capturing starts before the stick is made, because the error is logged while it is set up.
	platform::core::LogCapture log;
	JoystickWidget& stick = *Make(misspelt).GetComponent<JoystickWidget>();
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "unknown control path \"<Gamepad>/leftStik\""));
	EXPECT_EQ(stick.ControlPath(), "");
	platform::ui::PointerEventData finger = Pointer(0, Centre() + Vector2{50, 0});
	stick.OnPointerDown(finger);
	EXPECT_EQ(StickValue(), Vector2::Zero());
}

TEST_F(JoystickWidgetTest, TemplatesNeedTheBaseAndTheHandleAsRects)
{
	std::string plainBase = StickTemplate("JoystickWidget", "");
	// Only the base has this size, so the search hits its rect and swaps it for a plain transform.
	// The document is then refused while it is read and no object is made.
	plainBase.replace(plainBase.find(R"("rect": {"sizeDelta": [200, 200]})"),
	                  std::string(R"("rect": {"sizeDelta": [200, 200]})").size(), R"("transform": {})");
	platform::core::DocumentDiagnostics diagnostics;
	EXPECT_EQ(testing_fixtures::TemplateFromText(plainBase, "Hud/PlainBase", diagnostics), nullptr);
	EXPECT_NE(testing_fixtures::FirstError(diagnostics).find("object 'MoveStick/Base' has no rect"), std::string::npos)
		<< testing_fixtures::FirstError(diagnostics);

	std::string noHandle = StickTemplate("JoystickWidget", "");
	// A null reference gets through reading the document and is only caught when the stick itself
	// starts, which logs an exception.
	noHandle.replace(noHandle.find(R"({"ref": "Base/Handle"})"), std::string(R"({"ref": "Base/Handle"})").size(),
	                 "null");
	platform::core::LogCapture log;
	const JoystickWidget& broken = *Make(noHandle).GetComponent<JoystickWidget>();
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Exception, "the handle and the base must be set"));
	EXPECT_FALSE(broken.IsActiveAndEnabled()) << "a broken stick switches itself off";
	// Cleared so that the check after the step sees only what the next frame logs.
	log.Clear();
	app.Step();
	EXPECT_TRUE(log.Messages().empty()) << "and stays quiet";
}

/// A 3840x2160 screen: the canvas scales its 1080-unit reference by 2.
class ScaledJoystickWidgetTest : public JoystickWidgetTest
{
protected:
	ScaledJoystickWidgetTest() : JoystickWidgetTest(3840, 2160) {}
};

// Pointer positions are in screen pixels while the template's radius is in canvas units, so the
// stick has to multiply its radius of 100 by the scale of 2.
TEST_F(ScaledJoystickWidgetTest, TheBaseOffsetAndTheHandleUseTheScaledRadius)
{
	JoystickWidget& stick = MakeStick(R"(, "moveContainer": true, "aimDir": [0.5, 0])");
	ASSERT_FLOAT_EQ(gui->MainCanvas().ScaleFactor(), 2.0f);
	EXPECT_FLOAT_EQ(stick.MaxOffsetRadius(), 200.0f);

	// The base is placed so that the finger already stands at the aim direction: 300 - 0.5 * 200 =
	// 200 pixels right of the centre.
	platform::ui::PointerEventData finger = Pointer(0, Centre() + Vector2{300, 0});
	stick.OnPointerDown(finger);
	EXPECT_EQ(BasePosition(), (Vector3{Centre() + Vector2{200, 0}, 0.0f})) << "half a scaled radius behind the finger";
	EXPECT_EQ(StickValue(), (Vector2{0.5f, 0})) << "the touch begins at the aim direction";
	// Straight above the moved base by 300 pixels. 300 / 200 = 1.5 is cut to a value of 1 and
	// leaves 0.5 as overdraft.
	finger.Position = Centre() + Vector2{200, 300};
	stick.OnDrag(finger);
	EXPECT_EQ(StickValue(), (Vector2{0, 1}));
	EXPECT_EQ(HandlePosition(), (Vector3{Centre() + Vector2{200, 200}, 0.0f})) << "the handle stops 200 pixels out";
	EXPECT_NEAR(stick.OffsetOverdraft(), 0.5f, 1e-5f);
}

// Follows one touch of the tag team stick from idle to release. Its fields change the idle look,
// let the base drift after a finger beyond the rim and resize the background between 200 and 300.
TEST_F(JoystickWidgetTest, ATagTeamStickDimsWhenIdleDriftsTowardAFarFingerAndGrowsItsBackground)
{
	TagTeamJoystick& stick = MakeStickOf<TagTeamJoystick>(
		"TagTeamJoystick", R"(, "moveContainer": true, "disableJoystickWhenInactive": true, "canvasGroup": {"ref": ""},
		"disabledAlpha": 0.4, "overdraftSpeed": 100, "animate": true, "bg": {"ref": "Base"}, "bgMaxSize": 300,
		"bgExpandAnimateEase": 1, "bgExpandAnimateTime": 0.2, "bgCollapseAnimateEase": 1,
		"bgCollapseAnimateTime": 0.2)");
	const auto& group = *stickObject->GetComponent<platform::ui::CanvasGroup>();
	// The cast is unchecked and holds only because the template gives Base a rect.
	const auto& background = static_cast<const platform::ui::RectTransform&>(Child("Base"));
	app.Step();
	EXPECT_FLOAT_EQ(group.Alpha(), 0.4f) << "idle: dimmed";
	// The plain stick hides its base with the same setting; this one dims the group and leaves the
	// base active.
	EXPECT_TRUE(background.Object().ActiveSelf()) << "and still visible";

	platform::ui::PointerEventData finger = Pointer(0, Centre());
	stick.OnPointerDown(finger);
	EXPECT_TRUE(stick.HasTouch());
	EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
	// Half of the 0.2 s growth from 200 to 300 gives 250.
	app.Step(0.1);
	EXPECT_NEAR(background.SizeDelta().x, 250.0f, 1e-3f) << "halfway to the touched size";
	app.Step(0.1);
	EXPECT_EQ(background.SizeDelta(), (Vector2{300, 300}));

	// 300 pixels are three radii, so the overdraft is 2 and the value is full to the right.
	finger.Position = Centre() + Vector2{300, 0};
	stick.OnDrag(finger);
	ASSERT_NEAR(stick.OffsetOverdraft(), 2.0f, 1e-5f);
	// A single frame, since the drift uses the overdraft it finds at that moment. The base moves 1
	// * 2 * 0.1 * 100 = 20 pixels, the finger is then 280 away, and 280 / 100 - 1 leaves 1.8.
	app.Step(0.1);
	EXPECT_NEAR(BasePosition().x, Centre().x + 1.0f * 2.0f * 0.1f * 100.0f, 1e-3f)
		<< "value x overdraft x time x speed";
	EXPECT_NEAR(stick.OffsetOverdraft(), 1.8f, 1e-4f) << "the handle followed the moved base";

	// Turning touch off drops the finger that is still down. Turning it on again does not bring
	// the touch back.
	stick.SetTouchEnabled(false);
	EXPECT_FALSE(stick.HasTouch());
	stick.SetTouchEnabled(true);
	// The late release of the dropped finger finds no touch to end, and the base is back at its
	// start.
	stick.OnPointerUp(finger);
	EXPECT_EQ(BasePosition(), (Vector3{Centre(), 0.0f}));
	EXPECT_FLOAT_EQ(group.Alpha(), 0.4f);
	// One full collapse time of 0.2 s takes the background from 300 back to 200.
	app.Step(0.2);
	EXPECT_EQ(background.SizeDelta(), (Vector2{200, 200})) << "collapsed to the size at start";
}

} // namespace
} // namespace Zarnok::UI
