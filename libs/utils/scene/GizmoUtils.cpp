/*
 * Outlines a flat rectangle by computing its four corners and passing them to GizmosUtils as a
 * closed polyline.
 */
#include "libs/utils/scene/GizmoUtils.h"

#include "libs/utils/scene/GizmosUtils.h"

#include <array>

namespace Project::Utils
{

void GizmoUtils::DrawRect(platform::math::Vector3 center, platform::math::Vector2 size)
{
	const float halfX = size.x / 2;
	// The second component of size runs along world z: size (4, 2) around the origin gives x ±2
	// and z ±1.
	const float halfZ = size.y / 2;
	const float y = center.y + 0.1f;
	const std::array<platform::math::Vector3, 4> corners{
		platform::math::Vector3{center.x + halfX, y, center.z + halfZ},
		platform::math::Vector3{center.x - halfX, y, center.z + halfZ},
		platform::math::Vector3{center.x - halfX, y, center.z - halfZ},
		platform::math::Vector3{center.x + halfX, y, center.z - halfZ},
	};
	OlvernLib::Utilities::GizmosUtils::DrawPolyline(corners, true);
}

} // namespace Project::Utils
