#pragma once

#include "platform/core/Handle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace TavrikLib::SharedLogic::Modules
{
struct ItemData;
}

namespace Zarnok
{
class Definitions;
struct ItemDef;
struct ProductComponentDef;
} // namespace Zarnok

namespace Zarnok::UI
{

class FlowController;
class IGenericMessageBoxScreen;
class IGui;

/// The game's standard confirmation, congratulation and error dialogs: texts from localisation keys and the
/// definitions, shown through the screen manager (null when it cannot show them). Placeholders of localised texts
/// are filled by the safe formatting, which leaves a text with bad placeholders as it is. An id the definitions do
/// not hold throws std::out_of_range naming it, and no dialog is shown.
class Messages
{
public:
	static constexpr const char* ErrorTemplate = "ErrorRichMessageBoxScreen";
	static constexpr const char* CongratsTemplate = "CongratsRichMessageBoxScreen";
	static constexpr const char* AddedItemsTemplate = "AddedItemsRichMessageBoxScreen";

	Messages(std::shared_ptr<IGui> screens, std::shared_ptr<TavrikLib::Localization::ILocalization> texts);
	~Messages();

	/// The catalogue and the navigation the shop, craft and congratulation dialogs use (the start-up hands them
	/// over once the flow controller has its services).
	void SetServices(std::shared_ptr<const Zarnok::Definitions> catalogue,
	                 platform::core::Handle<FlowController> navigation);

	/// "Leave the raid?": the confirm button runs yes, "Return" only closes.
	IGenericMessageBoxScreen* QuitRaid(std::function<void()> yes);
	/// "Leave the game?": the confirm button runs yes, "Return" only closes.
	IGenericMessageBoxScreen* QuitApp(std::function<void()> yes);

	/// An error box: "OK", and "To shop" opening the premium shop.
	IGenericMessageBoxScreen* NotEnoughMoney();
	/// "Buy <product> for <soft><hard>?" of a shop product: "No", and "Yes" running onConfirm.
	IGenericMessageBoxScreen* ConfirmBuy(const std::string& productId, std::function<void()> onConfirm);
	/// The same for a premium shop item and its hard price.
	IGenericMessageBoxScreen* ConfirmBuyInPremiumShop(const std::string& premiumShopItemId,
	                                                  std::function<void()> onConfirm);
	/// "Sell <item>?" of an item definition id.
	IGenericMessageBoxScreen* ConfirmSell(const std::string& itemId, std::function<void()> onConfirm);
	/// "Disassemble <item>?" of an item definition id.
	IGenericMessageBoxScreen* ConfirmBreak(const std::string& defId, std::function<void()> onConfirm);
	/// The crafted item with its icon: "Continue", and "To equipment".
	IGenericMessageBoxScreen* Congrats_OnItemCrafted(const std::string& itemId);
	/// The items a disassembly yielded, listed in the box's yield list (centred when two or fewer); "OK" runs the
	/// back action.
	IGenericMessageBoxScreen* Congrats_OnItemDissasembled(
		const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& addedItems);
	/// "Items purchased" with the names of the products' items.
	IGenericMessageBoxScreen* Congrats_OnItemBought(const std::vector<Zarnok::ProductComponentDef>& products);
	IGenericMessageBoxScreen* Error_CantCraft();
	/// An error box with the text of errorMessageKey.
	IGenericMessageBoxScreen* Error_Generic(const std::string& errorMessageKey);
	/// "Score: <score>": "OK" runs onConfirm.
	IGenericMessageBoxScreen* GameOver(float score, std::function<void()> onConfirm);

private:
	IGenericMessageBoxScreen* Confirm(const char* caption, const char* warning, const char* confirm,
	                                  std::function<void()> yes);
	/// "No" and "Yes" running onConfirm, under caption, with description as it stands.
	IGenericMessageBoxScreen* YesNo(const char* caption, std::string description, std::function<void()> onConfirm);
	IGenericMessageBoxScreen* Error(const std::string& descriptionKey);
	std::string Text(const std::string& key) const;
	const Zarnok::Definitions& RequireDefinitions() const;
	const Zarnok::ItemDef& Item(const std::string& id) const;
	std::string ItemName(const std::string& id) const;
	/// Runs go on the flow controller when it is there.
	std::function<void()> Navigate(void (FlowController::*go)()) const;

	std::shared_ptr<IGui> gui;
	std::shared_ptr<TavrikLib::Localization::ILocalization> loc;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	platform::core::Handle<FlowController> flow;
};

} // namespace Zarnok::UI
