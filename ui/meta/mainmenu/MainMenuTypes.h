#pragma once

namespace Zarnok::UI
{

/// Registers the main menu's screens, overlays and widgets for screen templates and the meta scene's components
/// for scene documents. Once per process (later calls do nothing).
void RegisterMainMenuTypes();

} // namespace Zarnok::UI
