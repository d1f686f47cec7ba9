/*
 * Tests a UI widget that renders a 3D model into a texture shown by a RawImage. Preview() builds
 * the widget and steps one frame, after which it holds a rig with its own camera, model container,
 * texture and command buffer. The tests then change the model, settings or active state and check
 * the texture size, the recorded commands, the camera position or which rig is held. Rendering
 * goes to a null backend, so drawing is judged by the command text and not by pixels. Rigs come
 * from a shared pool, so activation order matters in the last test.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/LayerMask.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "ui/framework/widgets/UI3DImage.h"
#include "ui/framework/widgets/UI3DImageManager.h"
#include "ui/framework/widgets/UI3DImageRenderer.h"
#include "ui/framework/widgets/UI3DImageRotator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok::UI
{
namespace
{

using platform::math::Vector3;

class UI3DImageTest : public platform::ui::testing::UiFixture
{
protected:
	/// A preview of size canvas units on the canvas, refreshed (one frame passed).
	UI3DImage& Preview(platform::math::Vector2 size)
	{
		platform::ui::RectTransform& rect = Child(root, "Preview", size);
		// Inactive while being put together, so the preview has its raw image before it is first
		// enabled.
		rect.Object().SetActive(false);
		auto& raw = rect.Object().AddComponent<platform::ui::RawImage>();
		UI3DImage& image = rect.Object().AddComponent<UI3DImage>();
		image.SetRawImage(&raw);
		rect.Object().SetActive(true);
		// The refresh comes a frame after enabling; without this step the caller would get a
		// preview that is not yet initialized.
		app.Step();
		return image;
	}

	// Makes a box that can really be drawn, with a mesh and a material of its own. The material
	// takes the box's name, which makes it recognisable in draw commands.
	static platform::core::SceneObject& Box(const char* name)
	{
		platform::core::SceneObject& box = platform::core::SceneObject::Create(name);
		box.AddComponent<platform::render::MeshFilter>().SetSharedMesh(platform::render::MeshPrimitives::Box());
		// The lookup result is dereferenced at once, so the shader name must be one that Find can
		// resolve.
		auto material = std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/Unlit"));
		material->SetName(name);
		box.AddComponent<platform::render::MeshRenderer>().SetSharedMaterial(material);
		return box;
	}

	// Builds a template in memory with a single bare object. Its name carries over to the
	// instance: "Model10" becomes "Model10(Clone)".
	static std::shared_ptr<const platform::core::ObjectTemplate> EmptyTemplate(const char* name)
	{
		platform::core::ObjectDocument document;
		document.file = std::string(name) + ".json";
		platform::core::DocumentObject object;
		object.name = name;
		object.path = name;
		document.objects.push_back(object);
		return std::make_shared<platform::core::ObjectTemplate>(name, std::move(document));
	}

	// Turns the recorded commands into text in their recorded order. A null buffer gives an empty
	// list, so callers can pass Buffer() unchecked.
	static std::vector<std::string> Lines(const platform::render::CommandBuffer* buffer)
	{
		std::vector<std::string> lines;
		if (buffer != nullptr)
		{
			for (const platform::render::RenderCommand& command : buffer->Commands())
			{
				lines.push_back(platform::render::DescribeCommand(command));
			}
		}
		return lines;
	}

	// Keeps just the draw commands, still in order, so index 0 is what is drawn first.
	static std::vector<std::string> Draws(const platform::render::CommandBuffer* buffer)
	{
		std::vector<std::string> draws;
		for (const std::string& line : Lines(buffer))
		{
			if (line.starts_with("DrawRenderer"))
			{
				draws.push_back(line);
			}
		}
		return draws;
	}

	platform::render::RenderSystem renderSystem{std::make_unique<platform::render::NullRenderBackend>()};
};

TEST_F(UI3DImageTest, TheTextureFollowsTheRectTimesItsScaleAndIsNeverEmpty)
{
	UI3DImage& image = Preview({300, 200});
	ASSERT_TRUE(image.Initialized()) << "refreshed one frame after being enabled";
	// The rect of 300 x 200 times 1.5 gives the 450 x 300 expected below.
	image.SetRenderTexture(1.5f);
	const auto& texture = image.Renderer().Texture();
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->Width(), 450);
	EXPECT_EQ(texture->Height(), 300);
	EXPECT_EQ(texture->DepthBits(), 32);
	auto* raw = image.Object().GetComponent<platform::ui::RawImage>();
	EXPECT_EQ(raw->Texture(), texture) << "the raw image shows the new texture";

	platform::ui::RectOf(image.Object())->SetSizeDelta({0, 0});
	image.SetRenderTexture(1.0f);
	EXPECT_EQ(image.Renderer().Texture()->Width(), 1) << "a rect not laid out gives 1 x 1, not 0 x 0";
	EXPECT_EQ(image.Renderer().Texture()->Height(), 1);
}

TEST_F(UI3DImageTest, ReplacingThePreviewTenTimesLeavesNoTexturesOrModelsBehind)
{
	UI3DImage& image = Preview({256, 256});
	image.CreateRenderObject(EmptyTemplate("Model0"), false);
	app.Step();
	// The baseline is taken with one model already in place, so the ten rounds replace something
	// each time and the counts should come out equal.
	const std::size_t liveTextures = platform::render::RenderTexture::LiveCount();
	const int children = image.Renderer().Container().ChildCount();
	for (int round = 1; round <= 10; ++round)
	{
		// A round rebuilds the preview and then gives it a new model, so a texture or model left
		// over per round would show as a difference of ten.
		image.Refresh(true);
		image.CreateRenderObject(EmptyTemplate(("Model" + std::to_string(round)).c_str()), false);
		app.Step();
	}
	EXPECT_EQ(platform::render::RenderTexture::LiveCount(), liveTextures);
	EXPECT_EQ(image.Renderer().Container().ChildCount(), children) << "models made from templates are destroyed";
	EXPECT_EQ(image.RenderObject()->Name(), "Model10(Clone)");

	// A model handed over by a caller is only put away when replaced.
	platform::core::SceneObject& own = Box("Own");
	image.SetRenderObject(own, false);
	image.CreateRenderObject(EmptyTemplate("After"), false);
	app.Step();
	// The handle tells a destroyed object from one merely switched off: the caller's box must
	// still exist but be inactive.
	EXPECT_TRUE(platform::core::Handle<platform::core::SceneObject>(own).IsAlive());
	EXPECT_FALSE(own.ActiveSelf());
}

TEST_F(UI3DImageTest, CommandBufferClearsSetsTheLightAndDrawsOutlineBeforeTheModel)
{
	UI3DImage& image = Preview({128, 128});
	app.Step();
	std::vector<std::string> lines = Lines(image.Renderer().Buffer());
	// Checked before indexing. Only the first two commands are pinned: the target has to be set
	// before the clear, or the clear would hit another target.
	ASSERT_GE(lines.size(), 7u);
	EXPECT_TRUE(lines[0].starts_with("SetRenderTarget")) << lines[0];
	EXPECT_TRUE(lines[1].starts_with("Clear ")) << lines[1];
	EXPECT_TRUE(Draws(image.Renderer().Buffer()).empty()) << "without a model the texture is only cleared";

	platform::core::SceneObject& model = Box("Model");
	image.SetRenderObject(model, false);
	// The flag is set before there is an outline material, to show that the flag by itself adds no
	// draw.
	image.SetDrawOutline(true);
	app.Step();
	std::vector<std::string> draws = Draws(image.Renderer().Buffer());
	ASSERT_EQ(draws.size(), 1u) << "outline flag without material: the normal pass only";

	auto outline = std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/Outline"));
	outline->SetName("OutlineMaterial");
	image.SetOutlineMaterial(outline);
	app.Step();
	draws = Draws(image.Renderer().Buffer());
	// One box now gives two draws, the outline first so that the model is drawn over it. The
	// material name tells them apart.
	ASSERT_EQ(draws.size(), 2u);
	EXPECT_NE(draws[0].find("OutlineMaterial"), std::string::npos) << draws[0];
	EXPECT_EQ(draws[1].find("OutlineMaterial"), std::string::npos) << draws[1];
	// Handing the model over also moves it to the preview layer; Box() itself sets no layer.
	EXPECT_EQ(model.Layer(), platform::core::LayerMask::NameToLayer("UIObject3D"));
}

TEST_F(UI3DImageTest, TheCameraOrbitsTheTargetAtTheTiltAndDistance)
{
	UI3DImage& image = Preview({128, 128});
	PreviewSettings settings;
	settings.cameraDistance = 4.0f;
	settings.cameraTiltAngle = 30.0f;
	settings.cameraRotationAngle = 90.0f;
	settings.targetPointOffset = {0, 1, 0};
	image.SetPreviewSettings(settings);
	UI3DImageRenderer& rig = image.Renderer();
	// The camera aims at the container's position plus the offset, so the expected values are
	// measured from one unit above the container.
	const Vector3 target = rig.Container().Position() + Vector3{0, 1, 0};
	const Vector3 camera = rig.CameraTransform().Position();
	EXPECT_NEAR(Vector3::Distance(camera, target), 4.0f, 1e-4f);
	EXPECT_NEAR(camera.y - target.y, 2.0f, 1e-4f) << "4 x sin 30";
	// The tilt leaves 4 x cos 30, about 3.46, as horizontal distance, and at a yaw of 90 degrees
	// it lies wholly along x.
	EXPECT_NEAR(camera.x - target.x, -4.0f * std::cos(30.0f * 3.14159265f / 180.0f), 1e-3f)
		<< "yawed 90 degrees: the arm's back (-z) points to world -x";
	// Scaled to length 1, so a dot product of 1 with the forward vector means both point the same
	// way.
	const Vector3 toTarget = (target - camera) / Vector3::Distance(camera, target);
	EXPECT_NEAR(Vector3::Dot(rig.CameraTransform().Forward(), toTarget), 1.0f, 1e-4f) << "looking at the target";
}

TEST_F(UI3DImageTest, RotatorDragsWithinTheTiltRangeAndWrapsTheYaw)
{
	UI3DImage& image = Preview({128, 128});
	auto& rotator = image.Object().AddComponent<UI3DImageRotator>();
	PreviewSettings settings;
	settings.cameraTiltAngle = 60.0f;
	settings.cameraRotationAngle = 5.0f;
	image.SetPreviewSettings(settings);
	platform::ui::PointerEventData drag;
	drag.Delta = {-1.0f, -10.0f}; // left and down: yaw -10, tilt +20
	// Tilt would be 60 + 20 = 80 and is held at 60; yaw is 5 - 10 = -5, which wraps to 355.
	rotator.OnDrag(drag);
	EXPECT_FLOAT_EQ(image.Settings().cameraTiltAngle, 60.0f) << "kept at the top of 0..60";
	EXPECT_FLOAT_EQ(image.Settings().cameraRotationAngle, 355.0f) << "wrapped below 0";
	drag.Delta = {2.0f, 5.0f};
	// Yaw goes 355 + 20 = 375, wrapped to 15. Tilt drops by 2 degrees per pixel, 60 - 10 = 50,
	// which also shows that the excess from the first drag was not stored.
	rotator.OnDrag(drag);
	EXPECT_FLOAT_EQ(image.Settings().cameraRotationAngle, 15.0f) << "wrapped past 360, 10 degrees per pixel";
	EXPECT_FLOAT_EQ(image.Settings().cameraTiltAngle, 50.0f);
	// A long frame before repeating the same drag: the yaw must again grow by 20, from 15 to 35,
	// whatever the frame time.
	app.Step(0.5);
	rotator.OnDrag(drag);
	EXPECT_FLOAT_EQ(image.Settings().cameraRotationAngle, 35.0f) << "the turn per pixel ignores the frame time";
}

TEST_F(UI3DImageTest, PassiveTurningWaitsForTheDelayAfterEveryTouch)
{
	UI3DImage& image = Preview({128, 128});
	auto& rotator = image.Object().AddComponent<UI3DImageRotator>();
	// No passive rotation has been set yet, so this covers the rotator's default state.
	app.StepFor(3.0);
	EXPECT_FLOAT_EQ(image.Settings().cameraRotationAngle, 0.0f) << "speed 0 never turns";

	rotator.SetPassiveRotation(30.0f, 1.0f);
	platform::ui::PointerEventData press;
	// The press starts the one second delay, so the 0.9 seconds that follow lie just inside it.
	rotator.OnPointerDown(press);
	app.StepFor(0.9);
	EXPECT_FLOAT_EQ(image.Settings().cameraRotationAngle, 0.0f) << "within the delay";
	// Two seconds since the press, less one of delay, leave one second of turning at 30 degrees
	// per second. The tolerance of 3 allows for whole frames at the edges. The pointer is still
	// down, so holding it does not stop the turning.
	app.StepFor(1.1);
	const float turned = image.Settings().cameraRotationAngle;
	EXPECT_NEAR(turned, 30.0f, 3.0f) << "about a second of 30 degrees per second";
	// The release counts as a touch too: half a second later the new delay is still running and
	// the yaw has not moved.
	rotator.OnPointerUp(press);
	app.StepFor(0.5);
	EXPECT_FLOAT_EQ(image.Settings().cameraRotationAngle, turned) << "a touch restarts the delay";
}

TEST_F(UI3DImageTest, DisabledPreviewsReturnTheirRigWhichKeepsItsSlot)
{
	UI3DImage& first = Preview({64, 64});
	UI3DImageRenderer* rig = first.HeldRenderer();
	ASSERT_NE(rig, nullptr);
	// Copied by value before the rig is given back, for comparison after it has been lent out
	// again.
	const Vector3 slot = rig->GetTransform().LocalPosition();
	// The x position follows from the rig's index times the manager's spacing, so rigs with
	// different indices stand apart in the world.
	EXPECT_FLOAT_EQ(slot.x, UI3DImageManager::Instance().RenderersSpacing() * static_cast<float>(rig->Index()));
	EXPECT_FLOAT_EQ(slot.y, -100.0f);
	UI3DImage& second = Preview({64, 64});
	EXPECT_NE(second.HeldRenderer(), rig) << "each visible preview has its own rig";

	// Deactivating the preview must give up the rig at once and switch it off, without a frame in
	// between.
	first.Object().SetActive(false);
	EXPECT_EQ(first.HeldRenderer(), nullptr);
	EXPECT_FALSE(rig->Object().ActiveSelf());
	// Frees the second rig as well, so the first preview has two to choose from and getting its
	// old one back is a real check of the pool order.
	second.Object().SetActive(false);
	first.Object().SetActive(true);
	// A preview enabled again takes its rig in the refresh one frame later, as it did when first
	// created.
	app.Step();
	ASSERT_NE(first.HeldRenderer(), nullptr);
	EXPECT_EQ(first.HeldRenderer()->GetTransform().LocalPosition(), slot) << "a rig lent again keeps its slot";
	EXPECT_EQ(first.HeldRenderer(), rig) << "the first free rig in the pool";
}

} // namespace
} // namespace Zarnok::UI
