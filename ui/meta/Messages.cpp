/*
 * Builds a GenericMessageBoxDef for a standard dialog, fills it with localised texts and button
 * actions, and hands it to the screen manager, whose box is returned to the caller. Ids are
 * resolved through the definitions before the box is shown, so a bad id ends in an exception and
 * not in a half-filled dialog. Confirm, YesNo and Error hold the shared layouts. SetServices has
 * to run before the dialogs that look up definitions; the other dialogs work without it, though
 * their navigation buttons then do nothing.
 */
#include "ui/meta/Messages.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "ui/framework/IGui.h"
#include "ui/meta/AddedItemsList.h"
#include "ui/meta/FlowController.h"

#include <stdexcept>
#include <string>

namespace Zarnok::UI
{
namespace
{

// A key that is missing and a key stored with a null pointer are treated alike. The result refers
// to the definition itself, so it is usable only as long as the definitions live.
template <class T>
const T& Lookup(const DefDict<T>& dictionary, const std::string& id, const char* what)
{
	const T* const* found = dictionary.Find(id);
	if (found == nullptr || *found == nullptr)
	{
		throw std::out_of_range(std::string("Messages: no ") + what + " definition " + id);
	}
	return **found;
}

/// The rich-text pieces of a price.
std::string SoftPrice(int32_t amount)
{
	return "<sprite name=soft> " + std::to_string(amount);
}

std::string HardPrice(int32_t amount)
{
	return "<sprite name=hard> " + std::to_string(amount);
}

} // namespace

Messages::Messages(std::shared_ptr<IGui> screens, std::shared_ptr<TavrikLib::Localization::ILocalization> texts)
	: gui(std::move(screens)), loc(std::move(texts))
{
}

Messages::~Messages() = default;

void Messages::SetServices(std::shared_ptr<const Zarnok::Definitions> catalogue,
                           platform::core::Handle<FlowController> navigation)
{
	definitions = std::move(catalogue);
	flow = std::move(navigation);
}

IGenericMessageBoxScreen* Messages::QuitRaid(std::function<void()> yes)
{
	return Confirm("LeaveRaid_Caption", "LeaveRaid_Warning", "LeaveRaid_ButtonLabel", std::move(yes));
}

IGenericMessageBoxScreen* Messages::QuitApp(std::function<void()> yes)
{
	return Confirm("LeaveApp_Caption", "LeaveApp_Warning", "EndGame/Leave", std::move(yes));
}

IGenericMessageBoxScreen* Messages::NotEnoughMoney()
{
	GenericMessageBoxDef def;
	def.Template = ErrorTemplate;
	def.Description = Text("Shop/NotEnoughMoney");
	def.ButtonALabel = Text("Common/Ok");
	def.ButtonBLabel = Text("ToShop");
	def.ButtonBAction = Navigate(&FlowController::GoToPremiumShop);
	return gui != nullptr ? gui->Show(def) : nullptr;
}

// The product is looked up before the screen manager is checked, so an unknown id throws even when
// no dialog could be shown.
IGenericMessageBoxScreen* Messages::ConfirmBuy(const std::string& productId, std::function<void()> onConfirm)
{
	const ShopProductDef& product = Lookup(RequireDefinitions().ShopProductDefDict, productId, "shop product");
	std::string price;
	// A product may cost both currencies: 100 soft and 5 hard put the soft icon with 100 directly
	// before the hard icon with 5, and a price of 0 adds nothing.
	if (product.SoftPrice > 0)
	{
		price += SoftPrice(product.SoftPrice);
	}
	if (product.HardPrice > 0)
	{
		price += HardPrice(product.HardPrice);
	}
	return YesNo("Shop/BuyConfirmCaption",
	             platform::runtime::Format(Text("Shop/BuyConfirm"), Text("Products/" + productId), price),
	             std::move(onConfirm));
}

IGenericMessageBoxScreen* Messages::ConfirmBuyInPremiumShop(const std::string& premiumShopItemId,
                                                            std::function<void()> onConfirm)
{
	const PremiumItemDef& item = Lookup(RequireDefinitions().PremiumItemDefDict, premiumShopItemId, "premium item");
	const std::string price = item.Price > 0 ? HardPrice(item.Price) : std::string();
	// Here the definition's Name is the localisation key, whereas ConfirmBuy builds the key from
	// the product id, so pack1 becomes Products/pack1.
	return YesNo("Shop/BuyConfirmCaption", platform::runtime::Format(Text("Shop/BuyConfirm"), Text(item.Name), price),
	             std::move(onConfirm));
}

IGenericMessageBoxScreen* Messages::ConfirmSell(const std::string& itemId, std::function<void()> onConfirm)
{
	return YesNo("NeedConfirmation", platform::runtime::Format(Text("Shop/SellConfirm"), ItemName(itemId)),
	             std::move(onConfirm));
}

IGenericMessageBoxScreen* Messages::ConfirmBreak(const std::string& defId, std::function<void()> onConfirm)
{
	return YesNo("NeedConfirmation", platform::runtime::Format(Text("ConfirmDisassemble"), ItemName(defId)),
	             std::move(onConfirm));
}

IGenericMessageBoxScreen* Messages::Congrats_OnItemCrafted(const std::string& itemId)
{
	const ItemDef& item = Item(itemId);
	GenericMessageBoxDef def;
	def.Template = CongratsTemplate;
	def.Caption = Text("Congrats");
	def.Description = platform::runtime::Format(Text("Craft/Crafted"), Text(item.NameLocKey));
	def.Icon = item.IconName;
	def.ButtonALabel = Text("Continue");
	def.ButtonBLabel = Text("ToEquipment");
	def.ButtonBAction = Navigate(&FlowController::GoToEquipment_FromCraft);
	return gui != nullptr ? gui->Show(def) : nullptr;
}

IGenericMessageBoxScreen* Messages::Congrats_OnItemDissasembled(
	const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& addedItems)
{
	GenericMessageBoxDef def;
	def.Template = AddedItemsTemplate;
	def.Caption = Text("Congrats");
	def.ButtonALabel = Text("Common/Ok");
	def.ButtonAAction = Navigate(&FlowController::GoBack);
	IGenericMessageBoxScreen* box = gui != nullptr ? gui->Show(def) : nullptr;
	// The box is held by its dialog interface, so a cast finds the component behind it. The cast
	// of a null box is null as well, which skips the filling when nothing was shown.
	if (const auto* screen = dynamic_cast<const platform::core::Component*>(box))
	{
		// The list and the aligner are optional parts of the template; a missing one is skipped
		// and the box is still returned.
		if (IAddedItemsList* list = screen->Object().GetComponentInChildren<IAddedItemsList>(true))
		{
			list->ShowSelected(addedItems);
		}
		if (LayoutAligner* aligner = screen->Object().GetComponentInChildren<LayoutAligner>(true))
		{
			aligner->AlignGroup(addedItems.size() < 3);
		}
	}
	return box;
}

IGenericMessageBoxScreen* Messages::Congrats_OnItemBought(const std::vector<Zarnok::ProductComponentDef>& products)
{
	std::string names;
	for (const ProductComponentDef& component : products)
	{
		// Adds the separator once names holds text, so Axe and Bow become "Axe, Bow" with no comma
		// in front.
		names += (names.empty() ? "" : ", ") + ItemName(component.ItemId);
	}
	GenericMessageBoxDef def;
	def.Caption = Text("Congrats");
	def.Description = Text("Shop/ItemsPurchased") + " " + names + "!";
	def.ButtonALabel = Text("Common/Ok");
	return gui != nullptr ? gui->Show(def) : nullptr;
}

IGenericMessageBoxScreen* Messages::Error_CantCraft()
{
	return Error("Craft/CantCraft");
}

IGenericMessageBoxScreen* Messages::Error_Generic(const std::string& errorMessageKey)
{
	return Error(errorMessageKey);
}

IGenericMessageBoxScreen* Messages::GameOver(float score, std::function<void()> onConfirm)
{
	GenericMessageBoxDef def;
	def.Template = ErrorTemplate;
	def.Caption = Text("GameOver");
	def.Description = platform::runtime::Format("{0}: {1}", Text("Score"), score);
	def.ButtonALabel = Text("Common/Ok");
	def.ButtonAAction = std::move(onConfirm);
	return gui != nullptr ? gui->Show(def) : nullptr;
}

IGenericMessageBoxScreen* Messages::Confirm(const char* caption, const char* warning, const char* confirm,
                                            std::function<void()> yes)
{
	// Leaves before the texts are looked up; the other dialogs look them up first and check the
	// screen manager at the end.
	if (gui == nullptr)
	{
		return nullptr;
	}
	GenericMessageBoxDef def;
	def.Caption = Text(caption);
	def.Description = Text(warning);
	def.ButtonALabel = Text(confirm);
	def.ButtonAAction = std::move(yes);
	def.ButtonBLabel = Text("Return");
	return gui->Show(def);
}

// The confirming action sits on button B here and on button A in Confirm. "No" gets no action, so
// onConfirm's owner is not told about a refusal.
IGenericMessageBoxScreen* Messages::YesNo(const char* caption, std::string description,
                                          std::function<void()> onConfirm)
{
	GenericMessageBoxDef def;
	def.Caption = Text(caption);
	def.Description = std::move(description);
	def.ButtonALabel = Text("Common/No");
	def.ButtonBLabel = Text("Common/Yes");
	def.ButtonBAction = std::move(onConfirm);
	return gui != nullptr ? gui->Show(def) : nullptr;
}

IGenericMessageBoxScreen* Messages::Error(const std::string& descriptionKey)
{
	GenericMessageBoxDef def;
	def.Template = ErrorTemplate;
	def.Description = Text(descriptionKey);
	def.ButtonALabel = Text("Common/Ok");
	return gui != nullptr ? gui->Show(def) : nullptr;
}

std::string Messages::Text(const std::string& key) const
{
	// Without a localisation service the key itself is shown, so Common/Ok appears as the label. A
	// pattern such as Shop/SellConfirm then has no placeholders, and the item name is missing from
	// the message.
	return loc != nullptr ? loc->Get(key) : key;
}

const Zarnok::Definitions& Messages::RequireDefinitions() const
{
	if (definitions == nullptr)
	{
		throw std::out_of_range("Messages: the definitions are not handed over yet");
	}
	return *definitions;
}

const Zarnok::ItemDef& Messages::Item(const std::string& id) const
{
	return Lookup(RequireDefinitions().ItemDefDict, id, "item");
}

std::string Messages::ItemName(const std::string& id) const
{
	return Text(Item(id).NameLocKey);
}

// The action copies the handle and resolves it only when it runs, so a controller destroyed
// meanwhile makes the button do nothing. The copy is taken as the dialog is built: a later
// SetServices does not reach a box already open.
std::function<void()> Messages::Navigate(void (FlowController::*go)()) const
{
	return [navigation = flow, go]
	{
		if (FlowController* controller = navigation.Get())
		{
			(controller->*go)();
		}
	};
}

} // namespace Zarnok::UI
