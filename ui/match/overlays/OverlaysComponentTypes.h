#pragma once

namespace Zarnok::UI
{

/// Registers the controls overlay ("ControlsOverlay"), the squat indicator ("SquatWidget") and the ammunition
/// read-out ("ControlsReloadingWidget") for screen templates. Once per process (later calls do nothing).
void RegisterOverlaysComponentTypes();

} // namespace Zarnok::UI
