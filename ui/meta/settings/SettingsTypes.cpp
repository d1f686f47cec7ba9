/*
 * Tells the document system how to build the settings screen from a template, pairing text names
 * with the members they fill.
 */
#include "ui/meta/settings/SettingsTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/meta/settings/MetaSettingsScreen.h"

namespace Zarnok::UI
{

void RegisterSettingsTypes()
{
	// A function-local static is initialised once, even with several threads calling, so further
	// calls register nothing.
	static const bool registered = []
	{
		using S = MetaSettingsScreen;
		// The compiler checks the member pointers but not the strings: renaming a member must
		// leave its string as the templates spell it.
		platform::core::DocumentTypes::RegisterComponent<S>("MetaSettingsScreen", "Zarnok.UI.MetaSettingsScreen")
			.Field("backgroundButton", &S::backgroundButton)
			.Field("graphicsLowToggle", &S::graphicsLowToggle)
			.Field("graphicsMediumToggle", &S::graphicsMediumToggle)
			.Field("graphicsHighToggle", &S::graphicsHighToggle)
			.Field("musicSlider", &S::musicSlider)
			.Field("soundSlider", &S::soundSlider)
			.Field("buildVersionLocKey", &S::buildVersionLocKey)
			.Field("buildVersionText", &S::buildVersionText)
			.Field("buildVersionButton", &S::buildVersionButton)
			.Field("termsOfUseButton", &S::termsOfUseButton)
			.Field("privacyPolicyButton", &S::privacyPolicyButton)
			.Field("soundSliderFill", &S::soundSliderFill)
			.Field("musicSliderFill", &S::musicSliderFill)
			.Field("qualityOnColor", &S::qualityOnColor)
			.Field("qualityOffColor", &S::qualityOffColor);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
