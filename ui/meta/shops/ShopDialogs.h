#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::UI
{

class FlowController;
class IGenericMessageBoxScreen;
class IGui;

/// The dialogs of a purchase in the shop: not enough money, the buy confirmation with the product's name and price,
/// and the generic error box. Texts are localisation keys looked up at show time. Main thread.
class ShopDialogs
{
public:
	/// Any service may be null: without a screen manager nothing is shown, without texts the keys are shown, without
	/// a flow controller the "to the shop" button does nothing.
	ShopDialogs(std::shared_ptr<IGui> screens, std::shared_ptr<TavrikLib::Localization::ILocalization> texts,
	            std::shared_ptr<const Zarnok::Definitions> defs, std::shared_ptr<FlowController> flow);

	/// "Shop/NotEnoughMoney" with "Common/Ok" and "ToShop" (opens the premium shop). Null when not shown.
	IGenericMessageBoxScreen* NotEnoughMoney();
	/// "Shop/BuyConfirm" with the product's name ("Products/<id>") and its soft then hard price pieces; "Common/Yes"
	/// runs onConfirm, "Common/No" only closes. Null when not shown.
	IGenericMessageBoxScreen* ConfirmBuy(const std::string& productId, std::function<void()> onConfirm);
	/// "Shop/BuyConfirm" with the premium item's name and its hard price piece (none for a price of 0);
	/// "Common/Yes" runs onConfirm. Null when not shown or for an unknown item.
	IGenericMessageBoxScreen* ConfirmBuyInPremiumShop(const std::string& premiumShopItemId,
	                                                 std::function<void()> onConfirm);
	/// "Congrats" with "Shop/ItemsPurchased", a blank, the localised names of the items joined by ", " and "!".
	IGenericMessageBoxScreen* CongratsOnItemBought(const std::vector<std::string>& itemIds);
	/// The error box with the text of errorMessageKey and "Common/Ok". Null when not shown.
	IGenericMessageBoxScreen* ErrorGeneric(const std::string& errorMessageKey);

	/// The price text of a shop product: "<sprite name=soft> N" when its soft price is above 0, followed by
	/// "<sprite name=hard> N" when its hard price is; empty for an unknown product.
	std::string PriceText(const std::string& productId) const;

private:
	std::string Text(const std::string& key) const;
	IGenericMessageBoxScreen* ConfirmBuyOf(const std::string& name, const std::string& price,
	                                       std::function<void()> onConfirm);

	std::shared_ptr<IGui> gui;
	std::shared_ptr<TavrikLib::Localization::ILocalization> loc;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::shared_ptr<FlowController> flowController;
};

} // namespace Zarnok::UI
