/*
 * Shows messages by passing pooled widgets through a list kept oldest first. ShowErrorMessage
 * makes room, takes a widget from the pool, plays it and appends it. OnWidgetAnimationFinished
 * takes it off the list and gives it back, both when its animation ends and when a full column
 * pushes it out. Awake binds the handler used for this, so it must run before the first message.
 */
#include "ui/match/notifications/GameplayNotificationsOverlay.h"

#include "libs/utils/D.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "ui/match/notifications/NotificationMessageWidgetPool.h"

#include <algorithm>

namespace Zarnok::UI
{

void GameplayNotificationsOverlay::ShowErrorMessage(std::string_view text)
{
	NotificationMessageWidgetPool* pool = errorMessagesPool.Get();
	if (pool == nullptr)
	{
		return;
	}
	// With the limit at 3, a fourth message first removes the front one, leaving two, and then
	// becomes the third.
	if (static_cast<int>(errorMessagesInstances.size()) >= errorMessagesLimit)
	{
		if (NotificationWidgetBase* oldest = errorMessagesInstances.front().Get())
		{
			OnWidgetAnimationFinished(*oldest);
		}
		else
		{
			// The handle's widget is gone, so there is nothing to give back and only the slot is
			// dropped.
			errorMessagesInstances.erase(errorMessagesInstances.begin());
		}
	}
	NotificationWidgetBase& widget = pool->Allocate(&pool->GetTransform(), false);
	// The size before the append is the new widget's place: with two messages listed it gets index
	// 2, after both.
	widget.GetTransform().SetSiblingIndex(static_cast<int>(errorMessagesInstances.size()));
	widget.SetText(text);
	widget.Play();
	widget.onAnimationFinished.Add(finishedHandler);
	errorMessagesInstances.emplace_back(&widget);
}

void GameplayNotificationsOverlay::OnWidgetAnimationFinished(NotificationWidgetBase& widget)
{
	// Must come off before the widget returns to the pool, as the next ShowErrorMessage that
	// reuses it adds the handler again.
	widget.onAnimationFinished.Remove(finishedHandler);
	// Handles whose widget has gone are swept out in the same pass.
	std::erase_if(errorMessagesInstances, [&widget](const platform::core::Handle<NotificationWidgetBase>& shown)
	              { return shown.Get() == &widget || shown.Get() == nullptr; });
	if (NotificationMessageWidgetPool* pool = errorMessagesPool.Get())
	{
		pool->Deallocate(widget);
	}
}

void GameplayNotificationsOverlay::Awake()
{
	D::Assert(errorMessagesPool.Get() != nullptr,
	          "GameplayNotificationsOverlay: the template sets no errorMessagesPool");
	D::Assert(errorMessagesLimit >= 1, "GameplayNotificationsOverlay: errorMessagesLimit must be at least 1");
	AScreen::Awake();
	errorMessagesInstances.reserve(static_cast<std::size_t>(errorMessagesLimit));
	finishedHandler = platform::runtime::BindMethod<&GameplayNotificationsOverlay::OnWidgetAnimationFinished>(this);
}

void GameplayNotificationsOverlay::OnDestroy()
{
	// A widget still alive must not keep a handler bound to the overlay being destroyed.
	for (const platform::core::Handle<NotificationWidgetBase>& shown : errorMessagesInstances)
	{
		if (NotificationWidgetBase* widget = shown.Get())
		{
			widget->onAnimationFinished.Remove(finishedHandler);
		}
	}
	errorMessagesInstances.clear();
}

} // namespace Zarnok::UI
