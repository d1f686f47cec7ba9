#pragma once

namespace Zarnok
{

/// Makes the pooled effects usable in template documents: BulletTraceEffect ("lifeTime", "startWidthMult",
/// "endWidthMult", "fadeCurve"), the particle effects and TrailEffect (its trails are TrailRenderers of its object
/// and children). Once per process: later calls do nothing. Main thread, at start-up.
void RegisterEffectComponentTypes();

} // namespace Zarnok
