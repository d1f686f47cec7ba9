#pragma once

namespace Zarnok::UI
{

/// Registers the objectives overlay ("ObjectivesOverlay"), its extermination timer, zone list and zone rows, the
/// radial fill and the toolkit parts its template uses (value label, widget animator, localised label) for screen
/// templates. Once per process (later calls do nothing).
void RegisterObjectivesComponentTypes();

} // namespace Zarnok::UI
