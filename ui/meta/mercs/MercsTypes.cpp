/*
 * Makes the mercenary shop's types known to the document system, so scenes and templates can
 * create them and fill their registered fields by name. The static initialiser runs the
 * registrations on the first call only; later calls do nothing.
 */
#include "ui/meta/mercs/MercsTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/meta/mercs/MercOfferWidget.h"
#include "ui/meta/mercs/MercsManager.h"
#include "ui/meta/mercs/MercsShopScreen.h"

namespace Zarnok::UI
{

void RegisterMercsTypes()
{
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// A plain record and not a component, because it is the element type of the offer card's
		// displaysConfigs list.
		DocumentTypes::RegisterRecord<MercSlotView>("MercSlotView", "Zarnok.UI.MercSlotView")
			.Field("type", &MercSlotView::type)
			.Field("nameText", &MercSlotView::nameText)
			.Field("iconImage", &MercSlotView::iconImage);
		// The click events are not registered as fields; MercsShopScreen attaches to them at run
		// time.
		DocumentTypes::RegisterComponent<MercOfferWidget>("MercOfferWidget", "Zarnok.UI.MercOfferWidget")
			.Field("groupAvailable", &MercOfferWidget::groupAvailable)
			.Field("groupEmpty", &MercOfferWidget::groupEmpty)
			.Field("portraitImage", &MercOfferWidget::portraitImage)
			.Field("nameText", &MercOfferWidget::nameText)
			.Field("priceText", &MercOfferWidget::priceText)
			.Field("buyButton", &MercOfferWidget::buyButton)
			.Field("rerollButton", &MercOfferWidget::rerollButton)
			.Field("displaysConfigs", &MercOfferWidget::displaysConfigs);
		DocumentTypes::RegisterComponent<MercsShopScreen>("MercsShopScreen", "Zarnok.UI.MercsShopScreen")
			.Field("freeOfferWidget", &MercsShopScreen::freeOfferWidget)
			.Field("premiumOfferWidget", &MercsShopScreen::premiumOfferWidget);
		// No fields are needed here, as the manager resolves what it uses from the container in
		// Start.
		DocumentTypes::RegisterComponent<MercsManager>("MercsManager", "Zarnok.UI.MercsManager");
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
