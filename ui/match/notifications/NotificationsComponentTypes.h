#pragma once

namespace Zarnok::UI
{

/// Registers the notifications overlay ("GameplayNotificationsOverlay"), its message widget
/// ("NotificationMessageWidget") and their pool ("NotificationMessageWidgetPool") for screen templates. Once per
/// process (later calls do nothing).
void RegisterNotificationsComponentTypes();

} // namespace Zarnok::UI
