/*
 * Computes a camera's matrices and pixel rect, converts points between world, viewport and screen,
 * and keeps enabled cameras in the render registry. Matrices and rects are worked out afresh on
 * each call from the current settings, transform and target, so no cached result needs
 * invalidating. Screen conversions go through viewport space, and the way back to the world
 * inverts the projection to get a near-to-far segment. Main and AllCameras see only what OnEnable
 * has registered and OnDisable has not yet removed.
 */
#include "platform/render/Camera.h"

#include "platform/core/Application.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/internal/RenderRegistry.h"

#include <algorithm>

namespace platform::render
{
namespace
{

using math::Matrix4x4;
using math::Vector3;
using math::Vector4;

// One handle shared by all calls to Main. A handle rather than a raw pointer lets Main notice that
// the camera has been destroyed.
core::Handle<Camera>& CachedMain()
{
	static core::Handle<Camera> cached;
	return cached;
}

bool IsMainCandidate(const Camera& camera)
{
	return camera.IsActiveAndEnabled() && camera.Object().CompareTag(Camera::MainCameraTag);
}

} // namespace

Camera* Camera::Main()
{
	core::Handle<Camera>& cached = CachedMain();
	// The cached camera is tested again on each call, since its tag or enabled state may have
	// changed. While it still qualifies it stays the answer, even if another camera has become a
	// candidate since.
	if (Camera* camera = cached.Get(); camera != nullptr && IsMainCandidate(*camera))
	{
		return camera;
	}
	// Emptied before the search, so that a search without a match leaves no old camera behind.
	cached = nullptr;
	for (const auto& [id, camera] : internal::RenderRegistry::Instance().Cameras())
	{
		if (IsMainCandidate(*camera))
		{
			cached = camera;
			return camera;
		}
	}
	return nullptr;
}

std::vector<Camera*> Camera::AllCameras()
{
	std::vector<Camera*> cameras;
	for (const auto& [id, camera] : internal::RenderRegistry::Instance().Cameras())
	{
		cameras.push_back(camera);
	}
	// The sort must be stable: cameras of equal depth keep the registry's order.
	std::stable_sort(cameras.begin(), cameras.end(),
	                 [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
	return cameras;
}

void Camera::SetFieldOfView(float value)
{
	// The bounds keep the tangent of the half angle above zero and finite, which a perspective
	// matrix depends on.
	fieldOfView = math::Mathf::Clamp(value, 0.00001f, 179.0f);
}

float Camera::Aspect() const
{
	if (aspect)
	{
		return *aspect;
	}
	const PixelRect rect = GetPixelRect();
	// The height can't be zero here, because GetPixelRect returns at least 1 x 1.
	return static_cast<float>(rect.width) / static_cast<float>(rect.height);
}

Matrix4x4 Camera::ProjectionMatrix() const
{
	// A custom matrix overrides everything else: field of view, aspect, clip planes and the
	// orthographic flag then have no effect on the result.
	if (customProjection)
	{
		return *customProjection;
	}
	if (orthographic)
	{
		const float halfWidth = orthographicSize * Aspect();
		return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
	}
	return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
}

Matrix4x4 Camera::WorldToCameraMatrix() const
{
	const core::Transform& transform = GetTransform();
	// The rightmost factor acts first: move the camera to the origin, then undo its rotation. For
	// an unrotated camera at (0, 0, -10), the world origin becomes local z = 10 and, after the
	// flip below, view z = -10.
	const Matrix4x4 worldToLocal = Matrix4x4::Rotate(math::Quaternion::Inverse(transform.Rotation())) *
	                               Matrix4x4::Translate(-transform.Position());
	// Our frame looks along +z; GL view space looks along -z.
	return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * worldToLocal;
}

Matrix4x4 Camera::CameraToWorldMatrix() const
{
	const core::Transform& transform = GetTransform();
	// The inverse of WorldToCameraMatrix: the same factors undone in reverse order, with the z
	// flip as its own inverse. A change to one must be matched in the other.
	return Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One()) *
	       Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

int Camera::TargetWidth() const
{
	return targetTexture ? targetTexture->Width() : core::Application::Current().ScreenWidth();
}

int Camera::TargetHeight() const
{
	return targetTexture ? targetTexture->Height() : core::Application::Current().ScreenHeight();
}

PixelRect Camera::GetPixelRect() const
{
	const float width = static_cast<float>(TargetWidth());
	const float height = static_cast<float>(TargetHeight());
	const int x0 = math::Mathf::RoundToInt(math::Mathf::Clamp01(viewportRect.XMin()) * width);
	const int y0 = math::Mathf::RoundToInt(math::Mathf::Clamp01(viewportRect.YMin()) * height);
	// Edges are rounded, not sizes, so viewports that share an edge neither overlap nor leave a
	// gap: on a target 101 pixels wide, the halves meeting at 0.5 both round 50.5 to the same
	// column.
	const int x1 = math::Mathf::RoundToInt(math::Mathf::Clamp01(viewportRect.XMax()) * width);
	const int y1 = math::Mathf::RoundToInt(math::Mathf::Clamp01(viewportRect.YMax()) * height);
	return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

RenderTextureDescriptor Camera::TargetDescriptor() const
{
	const PixelRect rect = GetPixelRect();
	return RenderTextureDescriptor{rect.width, rect.height, RenderTextureFormat::ARGB32, 24, 1};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
	const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
	const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
	const float x = clip.x / clip.w;
	const float y = clip.y / clip.w;
	// Depth comes from view space, not from the projected z, so it is a plain distance that
	// ViewportToWorldPoint can take back.
	return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
	return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
	const PixelRect rect = GetPixelRect();
	// For a rect starting at x = 960 and 960 wide, screen x = 1440 gives (1440 - 960) / 960 = 0.5.
	return {(screen.x - static_cast<float>(rect.x)) / static_cast<float>(rect.width),
	        (screen.y - static_cast<float>(rect.y)) / static_cast<float>(rect.height), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
	const PixelRect rect = GetPixelRect();
	return {static_cast<float>(rect.x) + viewport.x * static_cast<float>(rect.width),
	        static_cast<float>(rect.y) + viewport.y * static_cast<float>(rect.height), viewport.z};
}

std::pair<Vector3, Vector3> Camera::ViewportToViewSegment(float x, float y) const
{
	const Matrix4x4 inverse = ProjectionMatrix().Inverse();
	const float ndcX = x * 2.0f - 1.0f;
	const float ndcY = y * 2.0f - 1.0f;
	// NDC z is -1 on the near plane and 1 on the far plane. Inverting ProjectionMatrix makes this
	// hold for custom projections as well.
	return {inverse.MultiplyPoint({ndcX, ndcY, -1.0f}), inverse.MultiplyPoint({ndcX, ndcY, 1.0f})};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
	const auto [nearPoint, farPoint] = ViewportToViewSegment(viewport.x, viewport.y);
	// Depth along the view axis grows linearly from the near point to the far point, for both projections.
	const float nearDepth = -nearPoint.z;
	const float farDepth = -farPoint.z;
	// With planes at 0.3 and 1000, a depth of 10 gives t = 9.7 / 999.7, about 0.0097. Depths
	// outside the planes give t below 0 or above 1, hence the unclamped lerp.
	const float t = (viewport.z - nearDepth) / (farDepth - nearDepth);
	const Vector3 view = Vector3::LerpUnclamped(nearPoint, farPoint, t);
	return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
	return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

math::Ray Camera::ViewportPointToRay(Vector3 viewport) const
{
	const auto [nearPoint, farPoint] = ViewportToViewSegment(viewport.x, viewport.y);
	const Matrix4x4 toWorld = CameraToWorldMatrix();
	const Vector3 origin = toWorld.MultiplyPoint3x4(nearPoint);
	// Starts on the near plane, not at the camera's position, and aims at the matching far point,
	// so orthographic rays come out parallel without a separate case.
	return math::Ray(origin, toWorld.MultiplyPoint3x4(farPoint) - origin);
}

math::Ray Camera::ScreenPointToRay(Vector3 screen) const
{
	return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render()
{
	RenderSystem::Require().RenderCamera(*this);
}

void Camera::OnEnable()
{
	internal::RenderRegistry::Instance().Cameras()[InstanceId()] = this;
}

void Camera::OnDisable()
{
	// The registry holds a raw pointer, so the entry must go before the camera does.
	internal::RenderRegistry::Instance().Cameras().erase(InstanceId());
}

} // namespace platform::render
