/*
 * Loads a camera rig from a JSON document and checks that its components, fields and references
 * arrive in the live objects. The path runs from type registration through parsing into a template
 * and instantiation to lookups by path on the new root. Types have to be registered before
 * parsing, since the document names components by type. A second, tiny document shows the opposite
 * outcome: an unknown field yields no template.
 */
#include "match/ai/camera/CameraComponentTypes.h"

#include "match/ai/camera/CameraSettings.h"
#include "match/ai/camera/CameraStack.h"
#include "match/ai/camera/CameraStackNode.h"
#include "match/ai/camera/ObjectPreview.h"
#include "match/ai/camera/QelCameraRotate.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDocumentTypes.h"
#include "tests/fixtures/core/DocumentText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(CameraComponentTypes, ATemplateCarriesTheStackItsNodesTheShowcaseOrbitThePreviewAndTheSettings)
{
	platform::core::HeadlessApp app;
	// The rig also uses Camera and Light, so the render types are registered along with the camera
	// tools.
	platform::render::RegisterRenderComponentTypes();
	CameraTools::RegisterCameraComponentTypes();
	// The repeated call is deliberate: registering the same types twice must leave them usable for
	// the document below.
	CameraTools::RegisterCameraComponentTypes();
	// References name objects below the object that holds the component.
	const char* text = R"({"objects": [
		{"name": "Rig", "components": [{"type": "CameraStack"}], "children": [
		{"name": "Showcase", "children": [{"name": "Car"}, {"name": "Lamp", "components": [{"type": "Light"}]}],
		 "components": [{"type": "Camera"}, {"type": "CameraStackNode", "_activateOnStart": true},
			{"type": "QelCameraRotate", "floatingSpeed": 2, "mouseSensX": 20, "mouseSensY": 5,
			 "verticalConstr": {"min": 1, "max": 4}, "decalFOV": 30, "visualPartFov": 35, "car": {"ref": "Car"},
			 "isSetupCamera": true, "cameraLight": {"ref": "Lamp", "component": "Light"}},
			{"type": "CameraSettings", "_isStaticCamera": true}]},
		{"name": "Preview", "children": [{"name": "Row", "children": [{"name": "A"}, {"name": "B"}]}, {"name": "Close"}],
		 "components": [{"type": "Camera"},
			{"type": "ObjectPreview", "_camera": {"ref": "", "component": "Camera"}, "_sensivityX": 0.3,
			 "_sensivityY": 0.2, "_minDeltaAngleY": -10, "_maxDeltaAngleY": 20, "_freeDecceleration": 80,
			 "_holdDecceleration": 400, "_decelerationSpeedMultipler": 0.05, "_maxAcceleration": 1000,
			 "_maxSpeed": 900, "_moveTime": 0.5, "_cellSizeX": 3, "_FitCameraToWidth": true,
			 "_modelsRoot": {"ref": "Row"}, "_closeViewModelRoot": {"ref": "Close"},
			 "models": [{"ref": "Row/A"}, {"ref": "Row/B"}], "_freezePosition": true}]}]}]})";
	platform::core::DocumentDiagnostics diagnostics;
	const auto rig = testing_fixtures::TemplateFromText(text, "Prefabs/CameraRig", diagnostics);
	// On failure the first parse error is printed, which tells more than a null template would.
	ASSERT_NE(rig, nullptr) << testing_fixtures::FirstError(diagnostics);
	// The checks run on an instance rather than on the template, so they cover the copying of
	// values and the rebinding of references too.
	platform::core::SceneObject& root =
		platform::core::Instantiate(*rig, {}, platform::math::Quaternion::Identity(), nullptr);
	// Lookups start at the instance's root, so the paths below leave out the name \"Rig\".
	const platform::core::Transform& top = root.GetTransform();

	EXPECT_NE(root.GetComponent<CameraTools::CameraStack>(), nullptr);
	const platform::core::SceneObject& showcase = top.Find("Showcase")->Object();
	ASSERT_NE(showcase.GetComponent<CameraTools::CameraStackNode>(), nullptr);
	EXPECT_TRUE(showcase.GetComponent<CameraTools::CameraStackNode>()->ActivateOnStart());
	const auto* orbit = showcase.GetComponent<CameraTools::QelCameraRotate>();
	ASSERT_NE(orbit, nullptr);
	EXPECT_EQ(orbit->floatingSpeed, 2.0f);
	EXPECT_EQ(orbit->mouseSensX, 20.0f);
	EXPECT_EQ(orbit->mouseSensY, 5.0f);
	// The limits come from a nested object in the document, so its two members are checked one by
	// one.
	EXPECT_EQ(orbit->verticalConstr.min, 1.0f);
	EXPECT_EQ(orbit->verticalConstr.max, 4.0f);
	EXPECT_EQ(orbit->decalFOV, 30.0f);
	EXPECT_EQ(orbit->visualPartFov, 35.0f);
	// The document says just \"Car\", relative to the object holding the component, while the same
	// object is \"Showcase/Car\" seen from the root.
	EXPECT_EQ(orbit->car.Get(), top.Find("Showcase/Car"));
	EXPECT_TRUE(orbit->isSetupCamera);
	// A reference with a component name resolves to that component on the target, not to the
	// target's transform.
	EXPECT_EQ(orbit->cameraLight.Get(), top.Find("Showcase/Lamp")->Object().GetComponent<platform::render::Light>());
	ASSERT_NE(showcase.GetComponent<CameraTools::Sources::CameraSettings>(), nullptr);
	EXPECT_TRUE(showcase.GetComponent<CameraTools::Sources::CameraSettings>()->IsStaticCamera());

	const platform::core::SceneObject& previewObject = top.Find("Preview")->Object();
	const auto* preview = previewObject.GetComponent<CameraTools::ObjectPreview>();
	ASSERT_NE(preview, nullptr);
	// An empty reference path means the holder itself, so this finds the Camera next to the
	// preview component.
	EXPECT_EQ(preview->camera.Get(), previewObject.GetComponent<platform::render::Camera>());
	// Document keys and members can be spelt differently: \"_sensivityX\" fills sensitivityX.
	// Renaming a member must not change the key, or existing documents stop loading.
	EXPECT_EQ(preview->sensitivityX, 0.3f);
	EXPECT_EQ(preview->sensitivityY, 0.2f);
	EXPECT_EQ(preview->minDeltaAngleY, -10.0f);
	EXPECT_EQ(preview->maxDeltaAngleY, 20.0f);
	// Here the key is \"_freeDecceleration\", and the next two fields also keep a spelling of
	// their own in the document.
	EXPECT_EQ(preview->freeDeceleration, 80.0f);
	EXPECT_EQ(preview->holdDeceleration, 400.0f);
	EXPECT_EQ(preview->decelerationSpeedMultiplier, 0.05f);
	EXPECT_EQ(preview->maxAcceleration, 1000.0f);
	EXPECT_EQ(preview->maxSpeed, 900.0f);
	EXPECT_EQ(preview->moveTime, 0.5f);
	EXPECT_EQ(preview->cellSizeX, 3.0f);
	EXPECT_TRUE(preview->fitCameraToWidth);
	EXPECT_EQ(preview->modelsRoot.Get(), top.Find("Preview/Row"));
	EXPECT_EQ(preview->closeViewModelRoot.Get(), top.Find("Preview/Close"));
	// The size is asserted before indexing, and the two entries must keep the order of the
	// document.
	ASSERT_EQ(preview->models.size(), 2u);
	EXPECT_EQ(preview->models[0].Get(), top.Find("Preview/Row/A"));
	EXPECT_EQ(preview->models[1].Get(), top.Find("Preview/Row/B"));
	EXPECT_TRUE(preview->freezePosition);

	// A field the tools do not have is refused with the document.
	platform::core::DocumentDiagnostics refused;
	// Apart from the field \"speed\" the document is well formed, so the refusal can be put down
	// to that field.
	const char* wrong = R"({"objects": [{"name": "X", "components": [{"type": "QelCameraRotate", "speed": 1}]}]})";
	// The whole template is refused; the component is not loaded with the unknown field left out.
	EXPECT_EQ(testing_fixtures::TemplateFromText(wrong, "Prefabs/Wrong", refused), nullptr);
}

} // namespace
