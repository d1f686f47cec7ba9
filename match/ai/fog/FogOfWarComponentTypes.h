#pragma once

namespace FOW
{

/// Makes the fog-of-war components usable in scene and template documents: FogOfWarWorld (fields "softenDistance",
/// "maxPossibleRevealers", "FogType" as its number), FogOfWarRevealer3D (fields "viewRadius", "viewAngle",
/// "unobscuredRadius", "revealHidersInFadeOutZone", "eyeOffset", "obstacleMask", "RaycastResolution") and
/// FogOfWarHideable (fields "isStatic", "radius"). Once per process: later calls do nothing. Main thread, at
/// start-up.
void RegisterFogOfWarComponentTypes();

} // namespace FOW
