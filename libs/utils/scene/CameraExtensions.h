#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform::render
{
class Camera;
}

namespace OlvernLib::Extensions
{

/// Screen-space tests of a camera. Main thread only.
struct CameraExtensions
{
	using Vector2 = platform::math::Vector2;
	using Vector3 = platform::math::Vector3;

	/// The camera's screen point of worldPosition with x divided by its pixel width and y by its pixel height:
	/// (0, 0) is the lower-left and (1, 1) the upper-right corner of the view. z stays the distance in front of the
	/// camera (<= 0 on or behind it, where x and y come out mirrored). No failure; a point on the camera plane of a
	/// perspective camera gives non-finite x and y.
	static Vector3 WorldToScreenPointNormalized(const platform::render::Camera& camera, Vector3 worldPosition);

	/// PointIsInsideViewport with the margins (0, 0) and (1, 1).
	static bool PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition);
	/// True when the normalised point p has marginsMin.x <= p.x <= marginsMax.x and marginsMin.y <= p.y <=
	/// marginsMax.y, ends included. The depth is not looked at: a point behind the camera is inside when its
	/// projected x and y fall within the margins. Non-finite points are outside.
	static bool PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition, Vector2 marginsMin,
	                                  Vector2 marginsMax);
	/// The default-margin test; writes the normalised point to normalizedPosition, inside or not.
	static bool PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition,
	                                  Vector3& normalizedPosition);
	/// The margin test; writes the normalised point to normalizedPosition, inside or not.
	static bool PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition, Vector2 marginsMin,
	                                  Vector2 marginsMax, Vector3& normalizedPosition);
};

} // namespace OlvernLib::Extensions
