#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"

#include <array>
#include <span>

namespace platform::render
{

class Camera;

/// Frustum planes and box tests.
namespace GeometryUtility
{

/// The six planes of a camera's view volume, normals pointing inwards, in the order left, right, bottom, top,
/// near, far.
std::array<math::Plane, 6> CalculateFrustumPlanes(const Camera& camera);
/// The same from a world-to-clip matrix (projection * world-to-camera).
std::array<math::Plane, 6> CalculateFrustumPlanes(const math::Matrix4x4& worldToClip);
/// True when the box is inside or crosses every plane (on the positive side of none of their outsides); a box
/// only touching a plane counts as inside. Conservative near frustum corners, as the usual plane test is.
bool TestPlanesAABB(std::span<const math::Plane> planes, const math::Bounds& bounds);

} // namespace GeometryUtility

} // namespace platform::render
