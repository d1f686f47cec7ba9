#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Project::Utils
{

/// The game's own editor gizmos, drawn through GizmosUtils in the current gizmo colour. Main thread only.
struct GizmoUtils
{
	/// The closed outline of an axis-aligned rectangle on the ground plane, 0.1 above center: corners at
	/// center.x ± size.x / 2 and center.z ± size.y / 2, from (+x, +z) through (−x, +z), (−x, −z) and (+x, −z).
	static void DrawRect(platform::math::Vector3 center, platform::math::Vector2 size);
};

} // namespace Project::Utils
