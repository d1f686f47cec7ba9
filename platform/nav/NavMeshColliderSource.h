#pragma once

#include <cstdint>

namespace platform::nav
{

class NavMeshGeometry;

/// Adds the static geometry of a loaded map to geometry: every enabled, non-trigger collider on an active object
/// of the current engine whose layer is in layerMask (the walkable layers, Default and Terrain). Boxes become
/// solid boxes whose tops may be ground, meshes walkable triangles, spheres and capsules solid boxes around them
/// whose tops are not ground. Returns the number of colliders added.
int AddSceneColliders(NavMeshGeometry& geometry, std::uint32_t layerMask);

} // namespace platform::nav
