#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <string_view>
#include <vector>

namespace Zarnok::UI
{

class NotificationMessageWidgetPool;
class NotificationWidgetBase;

/// The raid's short messages on the Overlay layer: a column of error messages under the pool's object, newest
/// last, at most errorMessagesLimit at a time, each fading in, staying and fading out. Main thread only.
class GameplayNotificationsOverlay final : public AScreen
{
public:
	/// [Limit: >= 1]
	int errorMessagesLimit = 3;
	/// Set in the template; its object is the column.
	platform::core::Handle<NotificationMessageWidgetPool> errorMessagesPool;

	/// Shows text (plain, no markup) below the messages on screen; with the column full the oldest goes at once.
	void ShowErrorMessage(std::string_view text);
	/// Takes a finished message off the screen and back to the pool.
	void OnWidgetAnimationFinished(NotificationWidgetBase& widget);

	/// The messages on screen, oldest first.
	const std::vector<platform::core::Handle<NotificationWidgetBase>>& Messages() const
	{
		return errorMessagesInstances;
	}

protected:
	/// Asserts that the template set the pool and a limit of at least one.
	void Awake() override;
	void OnDestroy() override;

private:
	std::vector<platform::core::Handle<NotificationWidgetBase>> errorMessagesInstances;
	Event<NotificationWidgetBase&>::Handler finishedHandler;
};

} // namespace Zarnok::UI
