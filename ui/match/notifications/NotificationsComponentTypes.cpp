/*
 * Describes the notification components to the document type registry: their names, their base and
 * the fields a template can set. The whole registration is the initialiser of a function-local
 * static, which is what lets callers invoke the function repeatedly.
 */
#include "ui/match/notifications/NotificationsComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/match/notifications/GameplayNotificationsOverlay.h"
#include "ui/match/notifications/NotificationMessageWidget.h"
#include "ui/match/notifications/NotificationMessageWidgetPool.h"

namespace Zarnok::UI
{

void RegisterNotificationsComponentTypes()
{
	// The language runs this initialiser once, even if two threads make the first call together.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// The base is registered first because the message widget names it in Base below.
		NotificationWidgetBase::RegisterType();
		// The registered field names are strings apart from the member pointers, so renaming a
		// member does not rename the field.
		DocumentTypes::RegisterComponent<NotificationMessageWidget>("NotificationMessageWidget",
		                                                            "Zarnok.UI.NotificationMessageWidget")
			.Base<NotificationWidgetBase>()
			.Field("durationIn", &NotificationMessageWidget::durationIn)
			.Field("durationStay", &NotificationMessageWidget::durationStay)
			.Field("durationOut", &NotificationMessageWidget::durationOut);
		auto pool = DocumentTypes::RegisterComponent<NotificationMessageWidgetPool>(
			"NotificationMessageWidgetPool", "Zarnok.UI.NotificationMessageWidgetPool");
		// The pool class has no fields of its own; its generic base declares them on the
		// registration passed in.
		OlvernLib::Pools::GenericComponentPool<NotificationWidgetBase>::DeclareFields(pool);
		DocumentTypes::RegisterComponent<GameplayNotificationsOverlay>("GameplayNotificationsOverlay",
		                                                               "Zarnok.UI.GameplayNotificationsOverlay")
			.Field("errorMessagesLimit", &GameplayNotificationsOverlay::errorMessagesLimit)
			.Field("errorMessagesPool", &GameplayNotificationsOverlay::errorMessagesPool);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
