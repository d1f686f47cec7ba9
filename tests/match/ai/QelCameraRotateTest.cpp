/*
 * Steps a showcase camera around a car and checks position and lens. Left idle it orbits; given a
 * focus it flies there, and floating again brings it back to its earlier pose. Most tests call
 * Step directly with a fixed time, while the setup camera test goes through the app so that input
 * events are delivered.
 */
#include "match/ai/camera/QelCameraRotate.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CameraTools
{
namespace
{

using platform::core::SceneObject;
using platform::input::MouseButton;
using platform::input::MouseButtonEvent;
using platform::input::MouseMotionEvent;
using platform::math::Vector3;

/// A camera 10 m from a car at the origin, 3 m up.
class QelCameraRotateTest : public ::testing::Test
{
protected:
	QelCameraRotateTest()
	{
		cameraObject.GetTransform().SetPosition({0.0f, 3.0f, -10.0f});
		camera.SetFieldOfView(60.0f);
		rotate.car = &car.GetTransform();
		rotate.floatingSpeed = 10.0f;
		rotate.verticalConstr = {1.0f, 6.0f};
		// The first step comes after all settings, so the pose and the 60 degree lens count as the
		// starting ones.
		app.Step(0.02);
	}

	float Yaw() const
	{
		const Vector3 at = cameraObject.GetTransform().Position();
		// Zero is straight behind the car (-z), positive towards +x. The fixture's (0, 3, -10)
		// gives 0.
		return std::atan2(at.x, -at.z) * 180.0f / 3.14159265f;
	}

	platform::core::HeadlessApp app;
	platform::input::InputSystem input;
	SceneObject& car = SceneObject::Create("Car");
	SceneObject& cameraObject = SceneObject::Create("ShowcaseCamera");
	platform::render::Camera& camera = cameraObject.AddComponent<platform::render::Camera>();
	QelCameraRotate& rotate = cameraObject.AddComponent<QelCameraRotate>();
};

TEST_F(QelCameraRotateTest, IdleTheCameraCirclesTheCarOnItsRadius)
{
	// Read here and not assumed to be 0, since the fixture has already run one frame.
	const float before = Yaw();
	for (int i = 0; i < 50; ++i)
	{
		rotate.Step(0.02f);
	}
	// 50 steps of 0.02 s make one second, so 10 degrees. The negative sign means the camera drifts
	// towards -x.
	EXPECT_NEAR(Yaw() - before, -10.0f, 0.2f) << "10 degrees a second about the car";
	EXPECT_NEAR(
		Vector3(cameraObject.GetTransform().Position().x, 0.0f, cameraObject.GetTransform().Position().z).Magnitude(),
		10.0f, 1e-3f)
		<< "on its circle";
}

TEST_F(QelCameraRotateTest, ASetupCameraNeverOrbitsWhateverTheInput)
{
	rotate.isSetupCamera = true;
	const Vector3 start = cameraObject.GetTransform().Position();
	// A press, a drag of 200 across and 50 down, then a second of idling: neither the input nor
	// the drift may move this camera.
	input.QueueEvent(MouseButtonEvent{MouseButton::Left, true, {100.0f, 100.0f}});
	app.Step(0.02);
	input.QueueEvent(MouseMotionEvent{{300.0f, 150.0f}});
	app.Step(0.02);
	app.StepFor(1.0);
	EXPECT_EQ(cameraObject.GetTransform().Position(), start);
}

TEST_F(QelCameraRotateTest, AFocusFlightReturnsToTheRememberedPoseAndTheLensFollowsItsModes)
{
	rotate.floatingSpeed = 0.0f; // no drift once back
	SceneObject& focus = SceneObject::Create("Focus");
	focus.GetTransform().SetPosition({2.0f, 1.0f, -3.0f});
	// Nothing steps between this line and SetFocus, so it equals the pose the camera must return
	// to.
	const Vector3 start = cameraObject.GetTransform().Position();
	rotate.SetFocus(&focus.GetTransform());
	EXPECT_FALSE(rotate.IsFloatAround());
	// Eight simulated seconds, enough for the approach to settle within the tolerance.
	for (int i = 0; i < 400; ++i)
	{
		rotate.Step(0.02f);
	}
	EXPECT_LT((cameraObject.GetTransform().Position() - focus.GetTransform().Position()).Magnitude(), 0.01f);

	rotate.SetFOVMode(QelCameraRotate::FOV_MODE::DECAL);
	rotate.decalFOV = 25.0f;
	// Choosing the same mode again is not ignored: it reads the changed decalFOV and the target
	// becomes 25.
	rotate.SetFOVMode(QelCameraRotate::FOV_MODE::DECAL);
	EXPECT_FLOAT_EQ(rotate.FovDestination(), 25.0f);
	rotate.SetFloat(true);
	// Floating resets the lens target immediately; the lens itself gets there during the steps
	// below.
	EXPECT_FLOAT_EQ(rotate.FovDestination(), 60.0f) << "back to the starting lens";
	for (int i = 0; i < 400; ++i)
	{
		rotate.Step(0.02f);
	}
	EXPECT_LT((cameraObject.GetTransform().Position() - start).Magnitude(), 0.01f) << "flew back to where it was";
	EXPECT_NEAR(camera.FieldOfView(), 60.0f, 0.01f);
}

} // namespace
} // namespace CameraTools
