/*
 * Makes the menu's component types known to the document system, so that templates and scene
 * documents can create them by name and fill their fields. Most types bring their own registration
 * function, which RegisterMainMenuTypes calls in turn. The map widget, the matchmaking screen and
 * its config record are described here instead, each field tying a document name to a member.
 */
#include "ui/meta/mainmenu/MainMenuTypes.h"

#include "platform/audio/PlaylistController.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/framework/widgets/LocalizeRichText.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/mainmenu/CurrencyOverlay.h"
#include "ui/meta/mainmenu/ItemIconCountWidget.h"
#include "ui/meta/mainmenu/MainMenuScreen.h"
#include "ui/meta/mainmenu/MatchmakingButton.h"
#include "ui/meta/mainmenu/MatchmakingMapWidget.h"
#include "ui/meta/mainmenu/MatchmakingScreen.h"
#include "ui/meta/mainmenu/MetaCharacterViewManager.h"
#include "ui/meta/mainmenu/MetaSceneController.h"
#include "ui/meta/mainmenu/PlainMenuScreens.h"

namespace Zarnok::UI
{

namespace
{

void RegisterMatchmakingTypes()
{
	// Guards the whole group at once: the lambda runs on the first call and the stored result
	// stops it from running again.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// Its key is set by the screen that shows it.
		DocumentTypes::RegisterComponent<LocalizeRichText>("LocalizeRichText", "Zarnok.UI.LocalizeRichText");
		// Only the handles are described. The widget's onSelected event is left out because
		// listeners attach to it in code.
		DocumentTypes::RegisterComponent<MatchmakingMapWidget>("MatchmakingMapWidget", "Zarnok.UI.MatchmakingMapWidget")
			.Field("toggle", &MatchmakingMapWidget::toggle)
			.Field("lockerGroup", &MatchmakingMapWidget::lockerGroup)
			.Field("selectedGroup", &MatchmakingMapWidget::selectedGroup)
			.Field("deselectedGroup", &MatchmakingMapWidget::deselectedGroup);
		// A record rather than a component: it is plain data inside the screen's widgetsConfigs
		// list, pairing a map id with the widget that stands for that map.
		DocumentTypes::RegisterRecord<MatchmakingScreen::WidgetConfig>("WidgetConfig",
		                                                               "Zarnok.UI.MatchmakingScreen.WidgetConfig")
			.Field("mapId", &MatchmakingScreen::WidgetConfig::mapId)
			.Field("widget", &MatchmakingScreen::WidgetConfig::widget);
		// The quoted names are separate from the C++ members, so renaming a member does not rename
		// the field in documents. A changed string, however, has to be changed in the documents
		// that use it.
		DocumentTypes::RegisterComponent<MatchmakingScreen>("MatchmakingScreen", "Zarnok.UI.MatchmakingScreen")
			.Field("nameLocalizer", &MatchmakingScreen::nameLocalizer)
			.Field("difficultyValueLocalizer", &MatchmakingScreen::difficultyValueLocalizer)
			.Field("bountyValueLocalizer", &MatchmakingScreen::bountyValueLocalizer)
			.Field("descriptionLocalizer", &MatchmakingScreen::descriptionLocalizer)
			.Field("previewImage", &MatchmakingScreen::previewImage)
			.Field("difficultyValueText", &MatchmakingScreen::difficultyValueText)
			.Field("bountyValueText", &MatchmakingScreen::bountyValueText)
			.Field("deployButton", &MatchmakingScreen::deployButton)
			.Field("cancelButton", &MatchmakingScreen::cancelButton)
			.Field("deployButtonText", &MatchmakingScreen::deployButtonText)
			.Field("matchmakingInfoGroup", &MatchmakingScreen::matchmakingInfoGroup)
			.Field("backgroupTintObject", &MatchmakingScreen::backgroupTintObject)
			.Field("radiationMeterObject", &MatchmakingScreen::radiationMeterObject)
			.Field("radiationWarningObject", &MatchmakingScreen::radiationWarningObject)
			.Field("accessWarningObject", &MatchmakingScreen::accessWarningObject)
			.Field("widgetsGroup", &MatchmakingScreen::widgetsGroup)
			.Field("widgetsConfigs", &MatchmakingScreen::widgetsConfigs);
		return true;
	}();
	(void)registered;
}

} // namespace

void RegisterMainMenuTypes()
{
	// Also registers MainMenuSlot, which is why that type has no call of its own here.
	MainMenuScreen::RegisterTypes();
	CurrencyOverlay::RegisterTypes();
	ItemIconCountWidget::RegisterTypes();
	MatchmakingButton::RegisterTypes();
	RegisterMatchmakingTypes();
	RegisterPlainMenuScreens();
	MetaSceneController::RegisterTypes();
	MetaCharacterViewManager::RegisterTypes();
	// An audio component from the platform layer, registered along with the menu's own types.
	platform::audio::PlaylistController::RegisterTypes();
}

} // namespace Zarnok::UI
