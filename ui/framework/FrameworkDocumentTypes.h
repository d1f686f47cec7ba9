#pragma once

namespace Zarnok::UI
{

/// Makes the screen components usable in templates: "GenericRichMessageBoxScreen" (fields "enableSound",
/// "playerId", "playerIdContainer", "buttonA", "buttonB"), "GenericRichMessageBoxView" ("caption",
/// "description", "buttonLabelA", "buttonLabelB", "icon", "buttonA", "buttonB") and "GenericStatusMessage"
/// ("text"), "NotificationGui", "CanvasGroupFader" ("canvasGroup", "smoothTime", "useUnscaledDeltaTime"),
/// "PopUpBackgroundAnim" ("smoothTime", "useUnscaledDeltaTime", "blurCoeff"), the tweeners (their public fields by
/// name) and "UITweenerGroup" ("members"), plus the platform's UI types. Once per process: later calls do nothing. Main
/// thread.
void RegisterFrameworkTypes();

} // namespace Zarnok::UI
