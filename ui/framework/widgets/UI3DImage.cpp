/*
 * Shows a 3D object inside the UI: a rig borrowed from the manager renders it into a texture,
 * which the raw image displays. Renderer borrows the rig on first use and OnDisable gives it back.
 * Preview settings, outline and template are stored here as well as passed on, so Refresh can set
 * up a newly borrowed rig from them.
 */
#include "ui/framework/widgets/UI3DImage.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/widgets/UI3DImageManager.h"
#include "ui/framework/widgets/UI3DImageRenderer.h"

#include <cmath>

namespace Zarnok::UI
{

using platform::math::Vector3;

void UI3DImage::Refresh(bool force)
{
	SetRenderTexture(renderTextureScale);
	SetPreviewSettings(previewSettings);
	// The stored template is compared with itself here, so only force leads to a rebuild; without
	// it the object on the rig stays.
	CreateRenderObject(objectTemplate, force);
}

void UI3DImage::SetRenderTexture(float scale)
{
	renderTextureScale = scale;
	// A 200 x 100 rect at scale 1.5 asks for 300 x 150 pixels; the casts drop fractions.
	const platform::ui::RectTransform* rect = platform::ui::RectOf(Object());
	const platform::math::Vector2 size = rect != nullptr ? rect->GetRect().Size() : platform::math::Vector2{};
	// A rect not laid out yet has no size: the texture is then 1 x 1 until the next refresh.
	const RenderTextureSize pixels{std::max(static_cast<int>(size.x * scale), 1),
	                               std::max(static_cast<int>(size.y * scale), 1)};
	UI3DImageRenderer& rig = Renderer();
	rig.RefreshRenderTexture(pixels);
	if (rawImage)
	{
		rawImage->SetTextureName("UI3DImage/" + std::to_string(rig.Index()));
		rawImage->SetTexture(rig.Texture());
	}
}

void UI3DImage::SetPreviewSettings(const PreviewSettings& settings)
{
	previewSettings = settings;
	SetObjectRotation(settings.objectRotation);
	SetBackgroundColor(settings.backgroundColor);
	SetTargetPointOffset(settings.targetPointOffset);
	// Placed after the offset has moved the container, because the camera target is derived from
	// the container's position.
	RefreshCameraTransform();
	SetAmbientLight(settings.ambientLight);
	SetMainLight(settings.mainLightColor);
	SetMainLightRotation(settings.mainLightRotation);
	// The outline is not part of the preview settings; it is passed on again from its own fields
	// so that a new rig gets it too.
	SetDrawOutline(drawOutline);
	SetOutlineMaterial(outlineMaterial);
}

void UI3DImage::CreateRenderObject(std::shared_ptr<const platform::core::ObjectTemplate> newTemplate, bool updateForce)
{
	// A null template is ignored and leaves the present object in place.
	if (!newTemplate || (newTemplate == objectTemplate && !updateForce))
	{
		return;
	}
	objectTemplate = std::move(newTemplate);
	Renderer().CreateRenderObject(objectTemplate.get());
	Renderer().SetCommandBufferDirty();
}

// Puts an existing object on the rig and leaves the stored template alone, so a later forced
// Refresh creates the template's object again if one is set.
void UI3DImage::SetRenderObject(platform::core::SceneObject& object, bool updateForce)
{
	if (Renderer().RenderObject() == &object && !updateForce)
	{
		return;
	}
	Renderer().SetRenderObject(object);
	Renderer().SetCommandBufferDirty();
}

void UI3DImage::RefreshRenderObjectRenderers()
{
	Renderer().RefreshRenderObjectRenderers();
	Renderer().SetCommandBufferDirty();
}

// Moves only the container; the camera keeps its place until RefreshCameraTransform runs.
void UI3DImage::SetTargetPointOffset(Vector3 value)
{
	previewSettings.targetPointOffset = value;
	Renderer().Container().SetLocalPosition(value);
}

void UI3DImage::SetObjectRotation(Vector3 value)
{
	previewSettings.objectRotation = value;
	Renderer().Container().SetLocalRotation(platform::math::Quaternion::Euler(value));
}

void UI3DImage::SetBackgroundColor(platform::math::Color value)
{
	previewSettings.backgroundColor = value;
	Renderer().SetBackgroundColor(value);
	Renderer().SetCommandBufferDirty();
}

void UI3DImage::SetAmbientLight(platform::math::Color value)
{
	previewSettings.ambientLight = value;
	Renderer().SetAmbientLightColor(value);
	Renderer().SetCommandBufferDirty();
}

void UI3DImage::SetMainLight(platform::math::Color value)
{
	previewSettings.mainLightColor = value;
	Renderer().SetMainLightColor(value);
	Renderer().SetCommandBufferDirty();
}

void UI3DImage::SetMainLightRotation(Vector3 value)
{
	previewSettings.mainLightRotation = value;
	Renderer().SetMainLightRotation(value);
}

void UI3DImage::SetDrawOutline(bool value)
{
	drawOutline = value;
	Renderer().SetDrawOutline(value);
	Renderer().SetCommandBufferDirty();
}

void UI3DImage::SetOutlineMaterial(std::shared_ptr<platform::render::Material> value)
{
	outlineMaterial = value;
	Renderer().SetOutlineMaterial(std::move(value));
	Renderer().SetCommandBufferDirty();
}

// With refreshTransform off the angle is only stored and takes effect at the next camera refresh.
void UI3DImage::SetCameraRotationAngle(float angle, bool refreshTransform)
{
	previewSettings.cameraRotationAngle = angle;
	if (refreshTransform)
	{
		RefreshCameraTransform();
	}
}

void UI3DImage::SetCameraTiltAngle(float angle)
{
	previewSettings.cameraTiltAngle = angle;
	RefreshCameraTransform();
}

void UI3DImage::SetCameraDistance(float distance)
{
	previewSettings.cameraDistance = distance;
	RefreshCameraTransform();
}

void UI3DImage::RefreshCameraTransform()
{
	UI3DImageRenderer& rig = Renderer();
	// The offset enters twice: with an unrotated rig at the origin and offset (0, 1, 0), the
	// container sits at y 1 and the camera looks at y 2.
	const Vector3 target = rig.Container().Position() + previewSettings.targetPointOffset;
	rig.CameraArm().SetPosition(target);
	rig.CameraArm().SetRotation(platform::math::Quaternion::Euler(0.0f, previewSettings.cameraRotationAngle, 0.0f));
	const float tilt = previewSettings.cameraTiltAngle * platform::math::Mathf::Deg2Rad;
	const float distance = previewSettings.cameraDistance;
	// The arm supplies the yaw, this position the tilt: distance 5 at 30 degrees gives about (0,
	// 2.5, -4.33), whose length is 5 again, so tilting does not change the distance.
	rig.CameraTransform().SetLocalPosition({0.0f, distance * std::sin(tilt), -distance * std::cos(tilt)});
	rig.CameraTransform().LookAt(target);
	rig.SetCommandBufferDirty();
}

// Borrows a rig when none is held, so even a query such as RenderObject can take one from the
// manager.
UI3DImageRenderer& UI3DImage::Renderer()
{
	if (!renderer)
	{
		renderer = &UI3DImageManager::Instance().AllocateRenderer();
	}
	return *renderer;
}

platform::core::SceneObject* UI3DImage::RenderObject()
{
	return Renderer().RenderObject();
}

void UI3DImage::OnEnable()
{
	StartRoutine(RefreshAfterLayout());
}

void UI3DImage::OnDisable()
{
	if (UI3DImageRenderer* held = renderer.Get())
	{
		UI3DImageManager::Instance().DeallocateRenderer(*held);
	}
	// Cleared so that the next Renderer call borrows again instead of using the rig just handed
	// back.
	renderer = nullptr;
}

platform::core::Routine UI3DImage::RefreshAfterLayout()
{
	// Waiting a frame gives the layout time to size the rect. The refresh is forced because the
	// template is unchanged while the rig may be a new one.
	co_await platform::core::WaitFrame{};
	Refresh(true);
	initialized = true;
}

} // namespace Zarnok::UI
