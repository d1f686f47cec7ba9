#pragma once

namespace Zarnok::UI
{

/// Registers the controls overlay ("ControlsOverlay"), the squat indicator ("SquatWidget"), the ammunition
/// read-out ("ControlsReloadingWidget") and the map overlay with its markers ("MapOverlay", "MapMarkersDisplay", the
/// hero's and extraction zones' map marker entries, widgets and widget pools) for screen templates. Once per process
/// (later calls do nothing).
void RegisterOverlaysComponentTypes();

} // namespace Zarnok::UI
