#include "ui/meta/mainmenu/MainMenuTypes.h"

#include "platform/audio/PlaylistController.h"
#include "ui/meta/mainmenu/CurrencyOverlay.h"
#include "ui/meta/mainmenu/ItemIconCountWidget.h"
#include "ui/meta/mainmenu/MainMenuScreen.h"
#include "ui/meta/mainmenu/MatchmakingButton.h"
#include "ui/meta/mainmenu/MetaCharacterViewManager.h"
#include "ui/meta/mainmenu/MetaSceneController.h"
#include "ui/meta/mainmenu/PlainMenuScreens.h"

namespace Zarnok::UI
{

void RegisterMainMenuTypes()
{
	MainMenuScreen::RegisterTypes();
	CurrencyOverlay::RegisterTypes();
	ItemIconCountWidget::RegisterTypes();
	MatchmakingButton::RegisterTypes();
	RegisterPlainMenuScreens();
	MetaSceneController::RegisterTypes();
	MetaCharacterViewManager::RegisterTypes();
	platform::audio::PlaylistController::RegisterTypes();
}

} // namespace Zarnok::UI
