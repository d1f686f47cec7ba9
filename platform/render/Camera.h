#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::render
{

/// A view into the world. Enabled cameras render every frame in depth order (lower first, then creation order)
/// into their target texture or the screen; a disabled camera still answers every matrix and point query and
/// renders on Render(). Screen points are pixels from the bottom-left corner of the camera's pixel rect's target;
/// the camera looks along its transform's +z. Main thread only.
class Camera : public core::Component
{
public:
	/// Tag that marks main-camera candidates.
	static constexpr std::string_view MainCameraTag = "MainCamera";

	/// The first enabled camera tagged "MainCamera" in creation order; nullptr when none. The result is cached
	/// and looked up again once that camera is destroyed, disabled or untagged.
	static Camera* Main();
	/// Every enabled camera in render order (depth, then creation order).
	static std::vector<Camera*> AllCameras();

	// Projection.

	/// Vertical field of view in degrees; 60 unless set. [Limit: 0 < value < 180; clamped]
	float FieldOfView() const { return fieldOfView; }
	void SetFieldOfView(float value);
	/// View distances of the clip planes; 0.3 and 1000 unless set.
	float NearClipPlane() const { return nearClip; }
	void SetNearClipPlane(float value) { nearClip = value; }
	float FarClipPlane() const { return farClip; }
	void SetFarClipPlane(float value) { farClip = value; }
	bool Orthographic() const { return orthographic; }
	void SetOrthographic(bool value) { orthographic = value; }
	/// Half the view height in world units for orthographic cameras; 5 unless set.
	float OrthographicSize() const { return orthographicSize; }
	void SetOrthographicSize(float value) { orthographicSize = value; }
	/// Width / height: the pixel rect's unless set.
	float Aspect() const;
	void SetAspect(float value) { aspect = value; }
	void ResetAspect() { aspect.reset(); }
	/// The projection (GL conventions: view space looks down -z, NDC z in -1..1); computed from the values above
	/// unless a custom one is set.
	math::Matrix4x4 ProjectionMatrix() const;
	void SetProjectionMatrix(const math::Matrix4x4& value) { customProjection = value; }
	void ResetProjectionMatrix() { customProjection.reset(); }

	// Placement.

	/// World to GL view space: the inverse of the camera's position and rotation (scale ignored), then z negated.
	math::Matrix4x4 WorldToCameraMatrix() const;
	math::Matrix4x4 CameraToWorldMatrix() const;

	// Target and clearing.

	/// Draw order among cameras; lower first. 0 unless set.
	float Depth() const { return depth; }
	void SetDepth(float value) { depth = value; }
	/// Layers drawn; every layer unless set.
	std::uint32_t CullingMask() const { return cullingMask; }
	void SetCullingMask(std::uint32_t value) { cullingMask = value; }
	CameraClearFlags ClearFlags() const { return clearFlags; }
	void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
	math::Color BackgroundColor() const { return backgroundColor; }
	void SetBackgroundColor(math::Color value) { backgroundColor = value; }
	/// nullptr renders to the screen.
	const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
	void SetTargetTexture(std::shared_ptr<RenderTexture> value) { targetTexture = std::move(value); }
	/// Normalised viewport within the target; (0, 0, 1, 1) unless set.
	const math::Rect& ViewportRect() const { return viewportRect; }
	void SetViewportRect(const math::Rect& value) { viewportRect = value; }
	/// Size of the target in pixels: the target texture's, else the screen's (Application).
	int TargetWidth() const;
	int TargetHeight() const;
	/// The viewport in target pixels (rounded), at least 1 x 1.
	PixelRect GetPixelRect() const;
	int PixelWidth() const { return GetPixelRect().width; }
	int PixelHeight() const { return GetPixelRect().height; }
	/// Description of the camera's colour target (pixel rect size, ARGB32, 24-bit depth) for render features.
	RenderTextureDescriptor TargetDescriptor() const;

	// Points and rays.

	/// World point to screen pixels (bottom-left origin of the target); z is the distance in front of the camera
	/// along its view axis, <= 0 for points on or behind the camera plane (x and y are then mirrored, as the
	/// projection gives them).
	math::Vector3 WorldToScreenPoint(math::Vector3 world) const;
	/// As WorldToScreenPoint with x and y as fractions of the pixel rect (0..1 inside).
	math::Vector3 WorldToViewportPoint(math::Vector3 world) const;
	/// Screen pixels plus a distance z in front of the camera to a world point.
	math::Vector3 ScreenToWorldPoint(math::Vector3 screen) const;
	math::Vector3 ViewportToWorldPoint(math::Vector3 viewport) const;
	math::Vector3 ScreenToViewportPoint(math::Vector3 screen) const;
	math::Vector3 ViewportToScreenPoint(math::Vector3 viewport) const;
	/// Ray from the near plane through a screen point (z ignored).
	math::Ray ScreenPointToRay(math::Vector3 screen) const;
	math::Ray ViewportPointToRay(math::Vector3 viewport) const;

	/// Renders this camera now (also when disabled) through the current render system (asserts when none).
	void Render();

protected:
	void OnEnable() final;
	void OnDisable() final;

private:
	friend struct RenderDocumentTypes;

	/// The view-space points on the near and far planes under a viewport point.
	std::pair<math::Vector3, math::Vector3> ViewportToViewSegment(float x, float y) const;

	float fieldOfView = 60.0f;
	float nearClip = 0.3f;
	float farClip = 1000.0f;
	bool orthographic = false;
	float orthographicSize = 5.0f;
	std::optional<float> aspect;
	std::optional<math::Matrix4x4> customProjection;
	float depth = 0.0f;
	std::uint32_t cullingMask = 0xFFFFFFFFu;
	CameraClearFlags clearFlags = CameraClearFlags::Skybox;
	math::Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
	std::shared_ptr<RenderTexture> targetTexture;
	math::Rect viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace platform::render
