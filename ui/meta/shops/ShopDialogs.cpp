/*
 * Composes the purchase message boxes and hands them to the screen manager, returning whatever it
 * returns. Both confirmations resolve their own name and price, then meet in ConfirmBuyOf, which
 * puts refusal on button A and the purchase on button B. Missing services degrade the result: no
 * screen manager means a null return, and no localisation means that keys stand in for texts.
 */
#include "ui/meta/shops/ShopDialogs.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "ui/framework/IGui.h"
#include "ui/meta/FlowController.h"

#include <utility>

namespace Zarnok::UI
{

ShopDialogs::ShopDialogs(std::shared_ptr<IGui> screens, std::shared_ptr<TavrikLib::Localization::ILocalization> texts,
                         std::shared_ptr<const Zarnok::Definitions> defs, std::shared_ptr<FlowController> flow)
	: gui(std::move(screens)), loc(std::move(texts)), definitions(std::move(defs)), flowController(std::move(flow))
{
}

IGenericMessageBoxScreen* ShopDialogs::NotEnoughMoney()
{
	if (gui == nullptr)
	{
		return nullptr;
	}
	GenericMessageBoxDef def;
	def.Description = Text("Shop/NotEnoughMoney");
	def.ButtonALabel = Text("Common/Ok");
	def.ButtonBLabel = Text("ToShop");
	// The lambda captures a copy of the shared pointer, not this object, so the button still
	// works, and the flow controller stays alive, if the dialogs object goes away while the box is
	// open.
	def.ButtonBAction = [flow = flowController]
	{
		if (flow != nullptr)
		{
			flow->GoToPremiumShop();
		}
	};
	return gui->Show(def);
}

IGenericMessageBoxScreen* ShopDialogs::ConfirmBuy(const std::string& productId, std::function<void()> onConfirm)
{
	// An unknown product is not rejected here: PriceText gives an empty string and the box is
	// still shown. The premium variant returns null in that case.
	return ConfirmBuyOf(Text("Products/" + productId), PriceText(productId), std::move(onConfirm));
}

IGenericMessageBoxScreen* ShopDialogs::ConfirmBuyInPremiumShop(const std::string& premiumShopItemId,
                                                               std::function<void()> onConfirm)
{
	// Find returns a pointer to the stored pointer, so null means there is no such row, and a hit
	// needs two dereferences. Missing definitions are treated like an unknown item.
	const Zarnok::PremiumItemDef* const* item =
		definitions != nullptr ? definitions->PremiumItemDefDict.Find(premiumShopItemId) : nullptr;
	if (item == nullptr)
	{
		return nullptr;
	}
	const std::string price = (*item)->Price > 0 ? "<sprite name=hard> " + std::to_string((*item)->Price) : "";
	return ConfirmBuyOf(Text((*item)->Name), price, std::move(onConfirm));
}

IGenericMessageBoxScreen* ShopDialogs::CongratsOnItemBought(const std::vector<std::string>& itemIds)
{
	if (gui == nullptr)
	{
		return nullptr;
	}
	std::string names;
	for (const std::string& itemId : itemIds)
	{
		const Zarnok::ItemDef* const* item = definitions != nullptr ? definitions->ItemDefDict.Find(itemId) : nullptr;
		// The separator is added only once names holds something, so two items become "A, B" with
		// no leading comma. An id without an item row is itself used as the text key.
		names += (names.empty() ? "" : ", ") + Text(item != nullptr ? (*item)->NameLocKey : itemId);
	}
	GenericMessageBoxDef def;
	def.Caption = Text("Congrats");
	def.Description = Text("Shop/ItemsPurchased") + " " + names + "!";
	def.ButtonALabel = Text("Common/Ok");
	return gui->Show(def);
}

IGenericMessageBoxScreen* ShopDialogs::ConfirmBuyOf(const std::string& name, const std::string& price,
                                                    std::function<void()> onConfirm)
{
	if (gui == nullptr)
	{
		return nullptr;
	}
	GenericMessageBoxDef def;
	def.Caption = Text("Shop/BuyConfirmCaption");
	// Name comes first and price second, so the localised format has to expect them in that order.
	// Without localisation the bare key appears, with neither of them.
	def.Description = loc != nullptr ? loc->FormatWith("Shop/BuyConfirm", name, price) : "Shop/BuyConfirm";
	def.ButtonALabel = Text("Common/No");
	def.ButtonBLabel = Text("Common/Yes");
	// Only button B gets an action; onConfirm therefore runs on "Common/Yes" and not on
	// "Common/No".
	def.ButtonBAction = std::move(onConfirm);
	return gui->Show(def);
}

IGenericMessageBoxScreen* ShopDialogs::ErrorGeneric(const std::string& errorMessageKey)
{
	if (gui == nullptr)
	{
		return nullptr;
	}
	GenericMessageBoxDef def;
	def.Description = Text(errorMessageKey);
	def.ButtonALabel = Text("Common/Ok");
	return gui->Show(def);
}

std::string ShopDialogs::PriceText(const std::string& productId) const
{
	if (definitions == nullptr)
	{
		return {};
	}
	const Zarnok::ShopProductDef* const* product = definitions->ShopProductDefDict.Find(productId);
	if (product == nullptr)
	{
		return {};
	}
	std::string price;
	// The two tests are independent: a product costing 100 soft and 5 hard shows both pieces, soft
	// first, while one with both prices at 0 yields an empty string.
	if ((*product)->SoftPrice > 0)
	{
		price += "<sprite name=soft> " + std::to_string((*product)->SoftPrice);
	}
	if ((*product)->HardPrice > 0)
	{
		price += "<sprite name=hard> " + std::to_string((*product)->HardPrice);
	}
	return price;
}

std::string ShopDialogs::Text(const std::string& key) const
{
	return loc != nullptr ? loc->Get(key) : key;
}

} // namespace Zarnok::UI
