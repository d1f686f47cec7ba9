/*
 * Connects the component classes of the daily activities UI to the names scene documents use for
 * them, and their public members to field names a document can fill. All of it happens in one
 * function, whose work sits in the initialiser of a local static, so a later call finds it done
 * and returns. Types with a registration function of their own go first; the rest are listed here,
 * each with a short name, a namespaced name and a chain of fields.
 */
#include "ui/meta/daily/DailyTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/daily/DailyActivitiesScreen.h"
#include "ui/meta/daily/DailyDesigns.h"
#include "ui/meta/daily/DailyHints.h"
#include "ui/meta/daily/DailyQuestWidget.h"
#include "ui/meta/daily/DailyQuestsPanel.h"
#include "ui/meta/daily/DailyRewardWidget.h"
#include "ui/meta/daily/DailyRewardsPanel.h"
#include "ui/meta/daily/MetaDailyQuestsManager.h"

namespace Zarnok::UI
{

void RegisterDailyTypes()
{
	// C++ initialises a local static once, even when first calls overlap, so the lambda is not run
	// again after it has returned. New registrations belong inside it.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// These three keep their field lists in their own classes, so a change to their fields is
		// made there and not here.
		NewButton::RegisterTypes();
		DailyQuestWidgetsDesignsContainer::RegisterTypes();
		DailyRewardsWidgetsDesignContainer::RegisterTypes();
		// No fields: the manager takes its modules from the container in Start, so a document only
		// has to place it.
		DocumentTypes::RegisterComponent<MetaDailyQuestsManager>("MetaDailyQuestsManager",
		                                                         "Zarnok.UI.MetaDailyQuestsManager");
		DocumentTypes::RegisterComponent<DailyActivitiesScreen>("DailyActivitiesScreen",
		                                                        "Zarnok.UI.DailyActivitiesScreen");
		// The string is the key in the document and the pointer to member is its target. Renaming
		// the C++ member alone keeps existing documents working; changing the string makes them
		// miss the field.
		DocumentTypes::RegisterComponent<DailyActivityToggleDisplay>("DailyActivityToggleDisplay",
		                                                             "Zarnok.UI.DailyActivityToggleDisplay")
			.Field("toggle", &DailyActivityToggleDisplay::toggle)
			.Field("page", &DailyActivityToggleDisplay::page)
			.Field("graphics", &DailyActivityToggleDisplay::graphics)
			.Field("graphicsColors", &DailyActivityToggleDisplay::graphicsColors)
			.Field("notificationPivot", &DailyActivityToggleDisplay::notificationPivot)
			.Field("notificationText", &DailyActivityToggleDisplay::notificationText);
		DocumentTypes::RegisterComponent<DailyQuestsToggle>("DailyQuestsToggle", "Zarnok.UI.DailyQuestsToggle")
			.Field("display", &DailyQuestsToggle::display);
		DocumentTypes::RegisterComponent<DailyRewardsToggle>("DailyRewardsToggle", "Zarnok.UI.DailyRewardsToggle")
			.Field("display", &DailyRewardsToggle::display);
		DocumentTypes::RegisterComponent<DailyQuestWidget>("DailyQuestWidget", "Zarnok.UI.DailyQuestWidget")
			.Field("backImage", &DailyQuestWidget::backImage)
			.Field("frameImage", &DailyQuestWidget::frameImage)
			.Field("descriptionText", &DailyQuestWidget::descriptionText)
			.Field("progressFillImage", &DailyQuestWidget::progressFillImage)
			.Field("progressText", &DailyQuestWidget::progressText)
			.Field("itemImage", &DailyQuestWidget::itemImage)
			.Field("itemText", &DailyQuestWidget::itemText)
			.Field("itemGlow", &DailyQuestWidget::itemGlow)
			.Field("button", &DailyQuestWidget::button)
			.Field("buttonImage", &DailyQuestWidget::buttonImage)
			.Field("buttonImageClaimed", &DailyQuestWidget::buttonImageClaimed)
			.Field("buttonText", &DailyQuestWidget::buttonText);
		DocumentTypes::RegisterComponent<DailyQuestsPanel>("DailyQuestsPanel", "Zarnok.UI.DailyQuestsPanel")
			.Field("widgetTemplate", &DailyQuestsPanel::widgetTemplate)
			.Field("widgetsParent", &DailyQuestsPanel::widgetsParent);
		DocumentTypes::RegisterComponent<DailyRewardWidget>("DailyRewardWidget", "Zarnok.UI.DailyRewardWidget")
			.Field("button", &DailyRewardWidget::button)
			.Field("dayText", &DailyRewardWidget::dayText)
			.Field("nameText", &DailyRewardWidget::nameText)
			.Field("previewImage", &DailyRewardWidget::previewImage)
			.Field("hintFillImage", &DailyRewardWidget::hintFillImage)
			.Field("hintText", &DailyRewardWidget::hintText)
			.Field("backImage", &DailyRewardWidget::backImage)
			.Field("frameImage", &DailyRewardWidget::frameImage)
			.Field("glowObject", &DailyRewardWidget::glowObject);
		// The document's list order becomes the order of widgets, so moving an entry there changes
		// which day that card stands for.
		DocumentTypes::RegisterComponent<DailyRewardsPanel>("DailyRewardsPanel", "Zarnok.UI.DailyRewardsPanel")
			.Field("widgets", &DailyRewardsPanel::widgets);
		// Both hints use the same two field names, but a pointer to member belongs to its class,
		// so each needs a full registration.
		DocumentTypes::RegisterComponent<DailyQuestsHint>("DailyQuestsHint", "Zarnok.UI.DailyQuestsHint")
			.Field("hintText", &DailyQuestsHint::hintText)
			.Field("hintHighlightColor", &DailyQuestsHint::hintHighlightColor);
		DocumentTypes::RegisterComponent<DailyRewardsHint>("DailyRewardsHint", "Zarnok.UI.DailyRewardsHint")
			.Field("hintText", &DailyRewardsHint::hintText)
			.Field("hintHighlightColor", &DailyRewardsHint::hintHighlightColor);
		// The value only gives the static something to hold.
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
