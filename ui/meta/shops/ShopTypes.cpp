/*
 * Binds the shop components to the names that screen templates use, pairing each type with a short
 * and a full name and each bound field with a text key. Everything runs from RegisterShopTypes,
 * whose static flag makes repeat calls do nothing. The three product lists share one template
 * helper because they bind the same fields, while the other types are spelled out. The keys are
 * plain strings, so renaming a C++ member does not rename its key, and a template using the old
 * key keeps matching.
 */
#include "ui/meta/shops/ShopTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/meta/shops/FakeAdsOverlay.h"
#include "ui/meta/shops/PremiumShopScreen.h"
#include "ui/meta/shops/PremiumShopScreenItem.h"
#include "ui/meta/shops/ShopContent_Medicine.h"
#include "ui/meta/shops/ShopContent_Weapon.h"
#include "ui/meta/shops/ShopContent_WeaponModule.h"
#include "ui/meta/shops/ShopScreen.h"
#include "ui/meta/shops/ShopTabPage.h"
#include "ui/meta/shops/StatWidget.h"

namespace Zarnok::UI
{
namespace
{

using platform::core::DocumentTypes;

// TContent must have updateOnEnable, widgetTemplate and widgetsHost accessible from here, or the
// instantiation fails to compile. A list with further fields to bind can't get them through this
// helper alone. The template keyword before Base is required because the type of the call chain
// depends on TContent; without it the compiler would read the angle bracket as less-than.
template <class TContent>
void RegisterContent(const char* shortName, const char* fullName)
{
	DocumentTypes::RegisterComponent<TContent>(shortName, fullName)
		.template Base<ShopTabPage>()
		.Field("updateOnEnable", &TContent::updateOnEnable)
		.Field("widgetTemplate", &TContent::widgetTemplate)
		.Field("widgetsHost", &TContent::widgetsHost);
}

} // namespace

void RegisterShopTypes()
{
	// Initialising a function-local static runs the lambda on the first call only, and threads
	// arriving meanwhile wait until it finishes. If a registration threw, the flag would stay
	// uninitialised and the next call would start again from the first type.
	static const bool registered = []
	{
		// Registered ahead of the three lists, which name it as their Base.
		DocumentTypes::RegisterComponent<ShopTabPage>("ShopTabPage", "Zarnok.UI.ShopTabPage");
		DocumentTypes::RegisterComponent<StatWidget>("StatWidget", "Zarnok.UI.StatWidget")
			.Field("_StatName", &StatWidget::_StatName)
			.Field("_StatVal", &StatWidget::_StatVal);
		// Holds the fields common to the item cards. The weapon, module and medicine cards below
		// name it as Base and list only their own additions, so a field shared by all three
		// belongs here.
		DocumentTypes::RegisterComponent<ShopItemWidget>("ShopItemWidget", "Zarnok.UI.ShopItemWidget")
			.Field("_WidgetButton", &ShopItemWidget::_WidgetButton)
			.Field("_NameText", &ShopItemWidget::_NameText)
			.Field("_IconImage", &ShopItemWidget::_IconImage)
			.Field("_SoftPrice", &ShopItemWidget::_SoftPrice)
			.Field("_HardPrice", &ShopItemWidget::_HardPrice);
		DocumentTypes::RegisterComponent<ShopItemWidget_Weapon>("ShopItemWidget_Weapon", "Zarnok.UI.ShopItemWidget_Weapon")
			.Base<ShopItemWidget>()
			.Field("_DmgVal", &ShopItemWidget_Weapon::_DmgVal)
			.Field("_RoFVal", &ShopItemWidget_Weapon::_RoFVal)
			.Field("_RechargeVal", &ShopItemWidget_Weapon::_RechargeVal)
			.Field("_AmmoVal", &ShopItemWidget_Weapon::_AmmoVal)
			.Field("_MagazineVal", &ShopItemWidget_Weapon::_MagazineVal)
			.Field("_SpreadVal", &ShopItemWidget_Weapon::_SpreadVal)
			.Field("_SellBuyText", &ShopItemWidget_Weapon::_SellBuyText);
		// _SellBuyText is bound here and again on the weapon card because each class is registered
		// with its own member; the medicine card binds _BuyStatusText instead.
		DocumentTypes::RegisterComponent<ShopItemWidget_WeaponModule>("ShopItemWidget_WeaponModule",
		                                                              "Zarnok.UI.ShopItemWidget_WeaponModule")
			.Base<ShopItemWidget>()
			.Field("_SellBuyText", &ShopItemWidget_WeaponModule::_SellBuyText)
			.Field("_StatWidgets", &ShopItemWidget_WeaponModule::_StatWidgets);
		DocumentTypes::RegisterComponent<ShopItemWidget_Medicine>("ShopItemWidget_Medicine",
		                                                          "Zarnok.UI.ShopItemWidget_Medicine")
			.Base<ShopItemWidget>()
			.Field("_OwnedCountText", &ShopItemWidget_Medicine::_OwnedCountText)
			.Field("_HealAmountText", &ShopItemWidget_Medicine::_HealAmountText)
			.Field("_HealTimeText", &ShopItemWidget_Medicine::_HealTimeText)
			.Field("_BuyStatusText", &ShopItemWidget_Medicine::_BuyStatusText);
		RegisterContent<ShopContent_Weapon>("ShopContent_Weapon", "Zarnok.UI.ShopContent_Weapon");
		RegisterContent<ShopContent_WeaponModule>("ShopContent_WeaponModule", "Zarnok.UI.ShopContent_WeaponModule");
		RegisterContent<ShopContent_Medicine>("ShopContent_Medicine", "Zarnok.UI.ShopContent_Medicine");
		DocumentTypes::RegisterComponent<PremiumShopScreenItem>("PremiumShopScreenItem", "Zarnok.UI.PremiumShopScreenItem")
			.Field("_name", &PremiumShopScreenItem::_name)
			.Field("_desc", &PremiumShopScreenItem::_desc)
			.Field("_price", &PremiumShopScreenItem::_price)
			.Field("_image", &PremiumShopScreenItem::_image)
			.Field("_button", &PremiumShopScreenItem::_button);
		DocumentTypes::RegisterComponent<PremiumShopScreen>("PremiumShopScreen", "Zarnok.UI.PremiumShopScreen")
			.Field("_scrollContent", &PremiumShopScreen::_scrollContent)
			.Field("_bigTemplate", &PremiumShopScreen::_bigTemplate)
			.Field("_smallTemplate", &PremiumShopScreen::_smallTemplate)
			.Field("_horizontalContainer", &PremiumShopScreen::_horizontalContainer)
			.Field("_verticalContainer", &PremiumShopScreen::_verticalContainer);
		// These keys have no leading underscore, matching the members' spelling.
		DocumentTypes::RegisterComponent<FakeAdsOverlay>("FakeAdsOverlay", "Zarnok.UI.FakeAdsOverlay")
			.Field("target", &FakeAdsOverlay::target)
			.Field("startPos", &FakeAdsOverlay::startPos)
			.Field("endPos", &FakeAdsOverlay::endPos);
		DocumentTypes::RegisterComponent<ShopScreen>("ShopScreen", "Zarnok.UI.ShopScreen")
			.Field("_TabButtons", &ShopScreen::_TabButtons)
			.Field("_TabContents", &ShopScreen::_TabContents)
			.Field("_LootContent", &ShopScreen::_LootContent)
			.Field("_CraftContent", &ShopScreen::_CraftContent)
			.Field("_DefaultTabIndex", &ShopScreen::_DefaultTabIndex)
			.Field("_SelectedTabColor", &ShopScreen::_SelectedTabColor)
			.Field("_TabColor", &ShopScreen::_TabColor);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
