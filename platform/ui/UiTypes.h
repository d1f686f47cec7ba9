#pragma once

namespace platform::ui
{

/// Makes the UI component types usable in scene and template documents, each under its class name ("Image",
/// "VerticalLayoutGroup", ...; full names "Platform.UI.<name>") with its settings as fields (the names are the
/// camelCase property names: "color", "raycastTarget", "fillAmount", "spacing", "childControlWidth", ...).
/// Once per process: later calls do nothing. Main thread, at start-up.
void RegisterUiComponentTypes();

} // namespace platform::ui
