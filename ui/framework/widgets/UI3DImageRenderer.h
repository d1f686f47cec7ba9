#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

namespace platform::core
{
class ObjectTemplate;
}

namespace platform::render
{
class Camera;
class CommandBuffer;
class Material;
class Renderer;
class RenderTexture;
} // namespace platform::render

namespace Zarnok::UI
{

/// Pixel size of a preview texture.
struct RenderTextureSize
{
	int width = 1;
	int height = 1;
};

/// One preview rig: a render texture, a disabled camera on an arm that orbits a target point, a container holding
/// the model, and a command buffer that clears the texture, sets the light values and draws the model's renderers
/// (outline pass first when asked). The buffer is rebuilt only when something changed and executed once per frame,
/// so animated models keep moving. A model made from a template is destroyed when replaced; one handed over by a
/// caller is only deactivated and stays the caller's. A replaced texture is released. Main thread only.
class UI3DImageRenderer final : public platform::core::Component
{
public:
	/// Makes an inactive rig object under parent: this component, "Container", "CameraArm" and its "Camera".
	static UI3DImageRenderer& CreateRig(platform::core::Transform& parent);
	/// Registers the component's document type (its rig references), so rigs can be copied. Idempotent.
	static void RegisterType();

	/// Replaces the model with a new copy of objectTemplate under the container (nullptr clears it).
	void CreateRenderObject(const platform::core::ObjectTemplate* objectTemplate);
	/// Replaces the model with object, re-parented under the container (still the caller's).
	void SetRenderObject(platform::core::SceneObject& object);
	/// Collects the renderers of the model's active descendants and puts them on the "UIObject3D" layer.
	void RefreshRenderObjectRenderers();
	/// Makes a new render texture of size (the old one is released) and points the camera at it.
	void RefreshRenderTexture(RenderTextureSize size);
	void SetCommandBufferDirty() { commandBufferIsDirty = true; }

	platform::core::SceneObject* RenderObject() const { return renderObject.Get(); }
	const std::vector<platform::core::Handle<platform::render::Renderer>>& Renderers() const { return renderers; }
	const std::shared_ptr<platform::render::RenderTexture>& Texture() const { return rt; }
	/// The recorded buffer; nullptr until the first frame after a change.
	const platform::render::CommandBuffer* Buffer() const { return commandBuffer.get(); }
	platform::core::Transform& Container() const { return *container; }
	platform::core::Transform& CameraArm() const { return *cameraArm; }
	platform::core::Transform& CameraTransform() const { return *cameraTransform; }
	platform::render::Camera& Camera() const { return *camera; }
	/// Slot number; 0 until the manager hands out the first one.
	int Index() const { return index; }
	void SetIndex(int value) { index = value; }

	void SetAmbientLightColor(platform::math::Color value) { ambientLightColor = value; }
	void SetMainLightColor(platform::math::Color value) { mainLightColor = value; }
	void SetMainLightRotation(platform::math::Vector3 value) { mainLightRotation = value; }
	void SetBackgroundColor(platform::math::Color value) { backgroundColor = value; }
	void SetDrawOutline(bool value) { drawOutline = value; }
	void SetOutlineMaterial(std::shared_ptr<platform::render::Material> value) { outlineMaterial = std::move(value); }

protected:
	void LateUpdate() override;
	void OnDestroy() override;

private:
	void ClearRenderObject();
	void SetupRenderObject(platform::core::SceneObject& object);
	void RefreshCommandBuffer();

	platform::core::Handle<platform::render::Camera> camera;
	platform::core::Handle<platform::core::Transform> container;
	platform::core::Handle<platform::core::Transform> cameraArm;
	platform::core::Handle<platform::core::Transform> cameraTransform;
	platform::core::Handle<platform::core::SceneObject> renderObject;
	/// True when renderObject was made here from a template (destroyed when replaced).
	bool ownsRenderObject = false;
	std::vector<platform::core::Handle<platform::render::Renderer>> renderers;
	std::unique_ptr<platform::render::CommandBuffer> commandBuffer;
	std::shared_ptr<platform::render::RenderTexture> rt;
	RenderTextureSize rtSize;
	std::shared_ptr<platform::render::Material> outlineMaterial;
	platform::math::Color ambientLightColor{0.2f, 0.2f, 0.2f, 1.0f};
	platform::math::Color mainLightColor = platform::math::Color::White();
	platform::math::Vector3 mainLightRotation;
	platform::math::Color backgroundColor = platform::math::Color::Clear();
	int index = 0;
	bool drawOutline = false;
	bool commandBufferIsDirty = true;
};

} // namespace Zarnok::UI
