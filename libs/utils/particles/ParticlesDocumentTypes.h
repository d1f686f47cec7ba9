#pragma once

namespace TavrikLib::Utils
{

/// Makes the particle cache types usable in scene and template documents (full names "TavrikLib.Utils.<name>"):
/// ParticlesCache (no fields: its systems are its children), ParticlesCacheProxy ("particlesCache" (a reference,
/// null: the root container's), "particleSystemName", "applyRotation", "StartColor", "StartSize",
/// "ApplyStartSize") and ParticlesCacheProxyAngleDependent (the proxy's fields and "angleToSize", a curve). Needs
/// the animation types (registered here too). Once per process: later calls do nothing. Main thread, at start-up.
void RegisterParticlesComponentTypes();

} // namespace TavrikLib::Utils
