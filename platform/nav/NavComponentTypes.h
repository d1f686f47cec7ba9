#pragma once

namespace platform::nav
{

/// Registers NavMeshAgent for scene and template documents (fields "speed", "stoppingDistance", "radius",
/// "height"), so documents can declare it and copies of live objects keep it. Main thread, at start-up; calling it
/// again does nothing.
void RegisterNavComponentTypes();

} // namespace platform::nav
