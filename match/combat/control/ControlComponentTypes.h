#pragma once

namespace Zarnok
{

/// Makes the pieces a map or template may carry usable in scene and template documents: the auto-fire probe
/// (AutoFireController), the trigger bounds over units (UnitTriggerBounds, LocalHeroTriggerBounds) and the
/// focusable test target (SimpleTarget). Once per process: later calls do nothing. Main thread, at start-up.
void RegisterControlComponentTypes();

} // namespace Zarnok
