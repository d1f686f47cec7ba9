#pragma once

namespace platform::anim
{

/// Makes the animation component types usable in scene and template documents (full names
/// "Platform.Anim.<name>"):
/// - Animator: "controller" ({"res": "Animators/X"}, a controller document started when the object wakes),
///   "applyRootMotion", "cullingMode" (a number);
/// - ParticleSystem: "duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize",
///   "startColor", "startRotation3D", "maxParticles", "rateOverTime", "bursts" ([{"time", "count"}]),
///   "shapeRadius", "colorOverLifetime" (a gradient or null), "sizeOverLifetime" (a curve or null).
/// Once per process: later calls do nothing. Main thread, at start-up.
void RegisterAnimComponentTypes();

} // namespace platform::anim
