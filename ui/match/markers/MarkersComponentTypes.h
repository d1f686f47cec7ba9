#pragma once

namespace Zarnok::UI
{

/// Registers the raid's world markers for templates: the overlay ("HUDMarkersOverlay"), its display
/// ("HUDMarkersDisplay"), the widget pool ("HUDMarkerWidgetPool"), the eight widgets and the design asset. Once per
/// process (later calls do nothing).
void RegisterMarkersComponentTypes();

} // namespace Zarnok::UI
