/*
 * Drives a model viewer through its public calls and checks the resulting transforms and state.
 * Models stand in a row under one root. Switching slides them, dragging gives the current one a
 * spin that dies away, and zooming moves it under a second root and back. These actions exclude
 * each other in places, so the tests mix them. The camera settings test at the end is separate: it
 * restores a remembered lens and rotation.
 */
#include "match/ai/camera/ObjectPreview.h"

#include "match/ai/camera/CameraSettings.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventData.h"

#include <gtest/gtest.h>

#include <vector>

namespace CameraTools
{
namespace
{

using platform::core::SceneObject;
using platform::core::Transform;
using platform::math::Vector3;

/// Three models in a row under a root, and a close-view spot.
class ObjectPreviewTest : public ::testing::Test
{
protected:
	ObjectPreviewTest()
	{
		// Both roots are set before the first AddModel, which lines the models up in the row.
		preview.modelsRoot = &root.GetTransform();
		preview.closeViewModelRoot = &closeView.GetTransform();
		closeView.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
		for (const char* name : {"A", "B", "C"})
		{
			Transform& model = SceneObject::Create(name, &root).GetTransform();
			preview.AddModel(model);
			models.push_back(&model);
		}
		app.Step(0.02);
	}

	// Members are initialised in this order, so the engine and the tween system are there before
	// any object or component is created.
	platform::core::HeadlessApp app;
	platform::tween::TweenSystem tweens;
	SceneObject& root = SceneObject::Create("Models");
	SceneObject& closeView = SceneObject::Create("CloseView");
	SceneObject& previewObject = SceneObject::Create("Preview");
	ObjectPreview& preview = previewObject.AddComponent<ObjectPreview>();
	// Keeps creation order (A, B, C), also after the preview reorders its own list.
	std::vector<Transform*> models;
};

TEST_F(ObjectPreviewTest, ModelsLineUpAndSwitchingSlidesOnlyWithinTheRow)
{
	// The row has a spacing of 2, so index 2 stands at 4.
	EXPECT_FLOAT_EQ(models[2]->LocalPosition().x, 4.0f);
	EXPECT_EQ(preview.CurrentModel(), models[0]);
	// Adding a model again moves it instead of duplicating it. The list becomes B, C, A while the
	// index stays 0, so B is now current.
	preview.AddModel(*models[0]);
	EXPECT_EQ(preview.models, (std::vector<platform::core::Handle<Transform>>{models[1], models[2], models[0]}))
		<< "moved to the end";
	EXPECT_FLOAT_EQ(models[0]->LocalPosition().x, 4.0f);

	preview.ShowPrev();
	EXPECT_EQ(preview.CurrentIndex(), 0) << "nothing before the first";
	preview.ShowIndex(0);
	EXPECT_EQ(preview.CurrentIndex(), 0);
	preview.ShowNext();
	// Index 1 of B, C, A is C. It is placed at 2 at once, then slides to 0 while B goes to -2.
	EXPECT_EQ(preview.CurrentModel(), models[2]);
	EXPECT_FLOAT_EQ(models[2]->LocalPosition().x, 2.0f) << "enters from the right";
	app.StepFor(1.0);
	EXPECT_NEAR(models[2]->LocalPosition().x, 0.0f, 1e-4f);
	EXPECT_NEAR(models[1]->LocalPosition().x, -2.0f, 1e-4f) << "the previous one leaves to the left";
	preview.ShowNext();
	preview.ShowNext();
	// From index 1 the first call reaches 2, the end of the list, and the second changes nothing.
	EXPECT_EQ(preview.CurrentIndex(), 2) << "nothing after the last";
}

TEST_F(ObjectPreviewTest, AFreeFlickDecaysToExactlyZeroAndAHeldOneFaster)
{
	preview.DragBy(-30.0f, 0.0f, 0.02f); // -(dx x 0.2) / 0.02 = 300 degrees per second
	ASSERT_FLOAT_EQ(preview.SpeedX(), 300.0f);
	int frames = 0;
	float last = preview.SpeedX();
	// The exact comparison with zero ends the loop only if the decay snaps to 0 instead of merely
	// approaching it. The frame limit catches a spin that does not.
	while (preview.SpeedX() != 0.0f)
	{
		preview.Spin(0.02f);
		EXPECT_LE(preview.SpeedX(), last) << "never speeds up";
		EXPECT_GE(preview.SpeedX(), 0.0f) << "never reverses";
		last = preview.SpeedX();
		ASSERT_LT(++frames, 1000);
	}
	EXPECT_GT(preview.AngleY(), 100.0f) << "the model turned";
	// Euler angles wrap at 360 while AngleY keeps adding up, so it is reduced before comparing.
	EXPECT_NEAR(models[0]->EulerAngles().y, std::fmod(preview.AngleY(), 360.0f), 1e-2f);

	platform::ui::PointerEventData drag;
	preview.OnBeginDrag(drag);
	EXPECT_EQ(preview.CurrentState(), ObjectPreview::State::Rotating);
	// Uses the same horizontal drag as the free flick, so the two frame counts can be compared.
	// The large vertical part is there to hit the limit.
	preview.DragBy(-30.0f, 300.0f, 0.02f);
	EXPECT_FLOAT_EQ(preview.AngleX(), 25.0f) << "the vertical angle stays within its bounds";
	int heldFrames = 0;
	while (preview.SpeedX() != 0.0f)
	{
		preview.Spin(0.02f);
		++heldFrames;
	}
	EXPECT_LT(heldFrames, frames) << "a held spin stops sooner";
}

TEST_F(ObjectPreviewTest, AZoomFliesTheModelCloseAndNothingInterruptsIt)
{
	platform::ui::PointerEventData drag;
	preview.OnBeginDrag(drag);
	preview.ToggleZoom();
	EXPECT_FALSE(preview.IsZoomed()) << "no zoom during a drag";
	preview.OnEndDrag(drag);

	preview.ToggleZoom();
	// The flag, the state and the new parent change on the call itself; only the flight takes
	// time.
	EXPECT_TRUE(preview.IsZoomed());
	EXPECT_EQ(preview.CurrentState(), ObjectPreview::State::Zooming);
	EXPECT_EQ(models[0]->Parent(), &closeView.GetTransform());
	preview.ToggleZoom();
	EXPECT_TRUE(preview.IsZoomed()) << "no second zoom while one runs";
	app.StepFor(1.0);
	EXPECT_EQ(preview.CurrentState(), ObjectPreview::State::Idle);
	EXPECT_NEAR((models[0]->Position() - Vector3(0.0f, 0.0f, -3.0f)).Magnitude(), 0.0f, 1e-3f);

	preview.ShowNext();
	// No step lies between, so the model is back under the row's root before the switch goes on.
	EXPECT_FALSE(preview.IsZoomed()) << "switching first returns the zoomed model to the row";
	EXPECT_EQ(models[0]->Parent(), &root.GetTransform());

	int zoomClicks = 0;
	preview.OnObjectZoomed.AddCallable([&zoomClicks] { ++zoomClicks; });
	platform::ui::PointerEventData click;
	preview.OnPointerClick(click);
	click.Dragging = true;
	// Same event with the dragging mark set: the count has to stay at 1.
	preview.OnPointerClick(click);
	EXPECT_EQ(zoomClicks, 1) << "a click that ends a drag is no zoom request";
}

TEST(CameraSettingsTest, TheStartingFieldOfViewAndRotationComeBack)
{
	platform::core::HeadlessApp app;
	SceneObject& object = SceneObject::Create("Camera");
	platform::render::Camera& camera = object.AddComponent<platform::render::Camera>();
	camera.SetFieldOfView(35.0f);
	object.GetTransform().SetLocalEulerAngles({20.0f, 30.0f, 0.0f});
	Sources::CameraSettings& settings = object.AddComponent<Sources::CameraSettings>();
	// The starting values are taken by the end of this step, so lens and rotation must be set
	// before it and changed only after it.
	app.Step(0.02);
	camera.SetFieldOfView(70.0f);
	object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
	settings.RestoreSettings();
	EXPECT_FLOAT_EQ(camera.FieldOfView(), 35.0f);
	EXPECT_NEAR(object.GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);
}

} // namespace
} // namespace CameraTools
