#include "ui/match/overlays/OverlaysComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/toolkit/Bar.h"
#include "ui/framework/toolkit/ImageBar.h"
#include "ui/match/overlays/ControlsOverlay.h"
#include "ui/match/overlays/ReloadingWidget.h"
#include "ui/match/overlays/SquatWidget.h"

namespace Zarnok::UI
{

void RegisterOverlaysComponentTypes()
{
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		using Reloading = ::UI::ControlsOverlay::ReloadingWidget;
		OlvernLib::UI::ImageBar::RegisterType();
		DocumentTypes::RegisterComponent<ControlsOverlay>("ControlsOverlay", "Zarnok.UI.ControlsOverlay")
			.Field("settingsButton", &ControlsOverlay::settingsButton);
		DocumentTypes::RegisterComponent<SquatWidget>("SquatWidget", "Zarnok.UI.SquatWidget")
			.Field("squattingState", &SquatWidget::squattingState)
			.Field("standState", &SquatWidget::standState);
		// Named apart from the combat subsystem's reload ring.
		DocumentTypes::RegisterComponent<Reloading>("ControlsReloadingWidget", "UI.ControlsOverlay.ReloadingWidget")
			.Field("backImage", &Reloading::backImage)
			.Field("iconImage", &Reloading::iconImage)
			.Field("frameImage", &Reloading::frameImage)
			.Field("magazineBar", &Reloading::magazineBar)
			.Field("reloadBar", &Reloading::reloadBar)
			.Field("magazineAmmoText", &Reloading::magazineAmmoText)
			.Field("totalAmmoText", &Reloading::totalAmmoText)
			.Field("totalAmmoGraphics", &Reloading::totalAmmoGraphics)
			.Field("backColorAnyAmmo", &Reloading::backColorAnyAmmo)
			.Field("backColorNoAmmo", &Reloading::backColorNoAmmo)
			.Field("iconColorAnyAmmo", &Reloading::iconColorAnyAmmo)
			.Field("iconColorNoAmmo", &Reloading::iconColorNoAmmo)
			.Field("frameColorAnyAmmo", &Reloading::frameColorAnyAmmo)
			.Field("frameColorNoAmmo", &Reloading::frameColorNoAmmo);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
