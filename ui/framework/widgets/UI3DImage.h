#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/widgets/PreviewSettings.h"

#include <memory>
#include "platform/ui/Image.h"

namespace platform::core
{
class ObjectTemplate;
}

namespace platform::render
{
class Material;
}

namespace Zarnok::UI
{

class UI3DImageRenderer;

/// A live, lit 3D model shown in a raw image of the canvas: the preview borrows a rig from UI3DImageManager while
/// enabled (given back when disabled), renders into a texture sized to its rect (renderTextureScale texture pixels
/// per canvas unit, at least 1 x 1) and orbits the camera as its settings say. A frame after it is enabled, when
/// layout has sized the rect, it refreshes. Main thread only.
class UI3DImage final : public platform::core::Component
{
public:
	void SetRawImage(platform::ui::RawImage* value) { rawImage = value; }
	/// The model made on refresh; may stay null when callers hand over objects.
	void SetObjectTemplate(std::shared_ptr<const platform::core::ObjectTemplate> value) { objectTemplate = value; }
	void SetSettings(const PreviewSettings& value) { previewSettings = value; }
	const PreviewSettings& Settings() const { return previewSettings; }
	float RenderTextureScale() const { return renderTextureScale; }
	bool Initialized() const { return initialized; }

	/// Texture, settings and model, in that order; force re-creates the model from the same template.
	void Refresh(bool force);
	/// A new texture of the rect's size times scale (truncated, at least 1 x 1), shown by the raw image.
	void SetRenderTexture(float scale);
	/// Stores and applies every setting.
	void SetPreviewSettings(const PreviewSettings& settings);
	/// Makes the model from objectTemplate unless it is the current template and updateForce is false; nullptr
	/// does nothing.
	void CreateRenderObject(std::shared_ptr<const platform::core::ObjectTemplate> objectTemplate, bool updateForce);
	/// Shows object (still the caller's) unless it is already shown and updateForce is false.
	void SetRenderObject(platform::core::SceneObject& object, bool updateForce);
	/// Re-collects the model's renderers (after attaching a weapon to it).
	void RefreshRenderObjectRenderers();

	void SetTargetPointOffset(platform::math::Vector3 value);
	void SetObjectRotation(platform::math::Vector3 value);
	void SetBackgroundColor(platform::math::Color value);
	void SetAmbientLight(platform::math::Color value);
	void SetMainLight(platform::math::Color value);
	void SetMainLightRotation(platform::math::Vector3 value);
	void SetDrawOutline(bool value);
	void SetOutlineMaterial(std::shared_ptr<platform::render::Material> value);
	void SetCameraRotationAngle(float angle, bool refreshTransform);
	void SetCameraTiltAngle(float angle);
	void SetCameraDistance(float distance);
	/// Places the arm at the target, yawed by the rotation angle, and the camera on it at the tilt and distance,
	/// looking at the target.
	void RefreshCameraTransform();

	/// The borrowed rig, borrowed now when none is held.
	UI3DImageRenderer& Renderer();
	/// The rig held now; nullptr while none is borrowed.
	UI3DImageRenderer* HeldRenderer() const { return renderer.Get(); }
	platform::core::SceneObject* RenderObject();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	platform::core::Routine RefreshAfterLayout();

	platform::core::Handle<platform::ui::RawImage> rawImage;
	std::shared_ptr<const platform::core::ObjectTemplate> objectTemplate;
	PreviewSettings previewSettings;
	std::shared_ptr<platform::render::Material> outlineMaterial;
	platform::core::Handle<UI3DImageRenderer> renderer;
	float renderTextureScale = 1.0f;
	bool drawOutline = false;
	bool initialized = false;
};

} // namespace Zarnok::UI
