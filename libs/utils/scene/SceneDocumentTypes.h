#pragma once

namespace TavrikLib::Utils
{

/// Makes TavrikMeshCombiner usable in scene and template documents ("TavrikMeshCombiner", fields
/// "IncludeThisTransformToCombine", "useOnlyMeshesWithSameMaterial", "excludedTransforms" (transform references),
/// "reflectionProbeUsage" (a number)), with the render types it works on (registered here too). Once per process:
/// later calls do nothing. Main thread, at start-up.
void RegisterSceneComponentTypes();

} // namespace TavrikLib::Utils
