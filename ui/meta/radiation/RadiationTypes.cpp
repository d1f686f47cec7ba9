/*
 * Makes the radiation manager and its display widget constructible from documents, the
 * registration running once however often it is called.
 */
#include "ui/meta/radiation/RadiationTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/meta/radiation/RadiationManager.h"
#include "ui/meta/radiation/RadiationWidget.h"

namespace Zarnok::UI
{

void RegisterRadiationTypes()
{
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// Registered without fields, since the manager takes its module and clock from the
		// container or SetClock.
		DocumentTypes::RegisterComponent<RadiationManager>("RadiationManager", "Zarnok.UI.RadiationManager");
		DocumentTypes::RegisterComponent<RadiationWidget>("RadiationWidget", "Zarnok.UI.RadiationWidget")
			.Field("_FillImage", &RadiationWidget::_FillImage)
			.Field("_FillGradient", &RadiationWidget::_FillGradient)
			.Field("_ValueText", &RadiationWidget::_ValueText);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
