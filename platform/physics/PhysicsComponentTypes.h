#pragma once

namespace platform::physics
{

/// Registers SphereCollider, BoxCollider and CapsuleCollider for scene and template documents (fields "center",
/// "radius", "size", "height", "isTrigger"), so documents can declare them and copies of live objects keep them.
/// Main thread, at start-up; calling it again does nothing. Mesh colliders come from map geometry in code.
void RegisterPhysicsComponentTypes();

} // namespace platform::physics
