/*
 * Fills one shop card from a premium item and passes its button's tap on as the item's id. Init
 * must run first: until then Click has no item and raises nothing.
 */
#include "ui/meta/shops/PremiumShopScreenItem.h"

#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "ui/meta/shops/ShopServices.h"

namespace Zarnok::UI
{

void PremiumShopScreenItem::Init(const Zarnok::PremiumItemDef& shown, const std::string& price)
{
	const ShopServices services = ShopServices::Resolve();
	def = &shown;
	if (_image)
	{
		_image->SetSprite(services.Sprite(shown.Icon));
	}
	if (_name)
	{
		_name->SetText(services.Text(shown.Name));
	}
	if (_desc)
	{
		int32_t quantity = 0;
		if (services.Definitions != nullptr)
		{
			for (const Zarnok::ProductComponentDef& component : services.Definitions->ProductComponentDefs)
			{
				// Sums the upper counts of the product's components: 3 and 2 show "5", and no
				// match shows "0".
				quantity += component.ProductId == shown.ProductTag ? component.CountMax : 0;
			}
		}
		_desc->SetText(std::to_string(quantity));
	}
	if (_price)
	{
		_price->SetText(price);
	}
	if (_button)
	{
		// Clears all listeners on the button, including ones added elsewhere, before binding
		// Click.
		_button->OnClick().RemoveAllListeners();
		_button->OnClick().AddListener(platform::runtime::BindMethod<&PremiumShopScreenItem::Click>(this));
	}
}

void PremiumShopScreenItem::Click()
{
	if (def != nullptr)
	{
		OnClick.Raise(def->Id);
	}
}

} // namespace Zarnok::UI
