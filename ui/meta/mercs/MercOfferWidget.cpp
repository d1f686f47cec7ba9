/*
 * Fills a mercenary offer card from the definitions and passes its button clicks on as events.
 * SetContent looks up the offer and the personality, gathers the offer's equipment by slot, then
 * writes the name, portrait, slots and price. SetState only switches between the empty and the
 * available group, so the owner calls it separately after filling the card. The button listeners
 * live only while the component is enabled, and each unset view is skipped.
 */
#include "ui/meta/mercs/MercOfferWidget.h"

#include "libs/utils/ColorUtils.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include <array>
#include <stdexcept>

namespace Zarnok::UI
{
namespace
{

using platform::runtime::BindMethod;

/// The slot an item type fills on a mercenary; none for other types.
std::optional<TavrikLib::SharedLogic::Modules::SlotType> SlotOf(Zarnok::ItemType type)
{
	// Only these four item types have a place on the card; equipment of another type is left out
	// of it without an error.
	switch (type)
	{
		case Zarnok::ItemType::RangeWeapon:
			return TavrikLib::SharedLogic::Modules::SlotType::RangeWeapon;
		case Zarnok::ItemType::MeleeWeapon:
			return TavrikLib::SharedLogic::Modules::SlotType::MeleeWeapon;
		case Zarnok::ItemType::BodyArmor:
			return TavrikLib::SharedLogic::Modules::SlotType::BodyArmor;
		case Zarnok::ItemType::Backpack:
			return TavrikLib::SharedLogic::Modules::SlotType::Backpack;
		default:
			return std::nullopt;
	}
}

} // namespace

void MercOfferWidget::SetContent(const std::string& offerDefId, const std::string& personalityId)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	const auto currency = container.Resolve<TavrikLib::SharedLogic::Modules::CurrencyModule>();
	const auto colors = container.Resolve<TextColorsDesignsContainer>();
	const auto gui = container.Resolve<ZarnokGui>();
	const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
	// Without a localization service the key itself is shown, so the texts are never left unset
	// for that reason.
	const auto text = [&loc](const std::string& key) { return loc != nullptr ? loc->Get(key) : key; };
	if (defs == nullptr)
	{
		return;
	}
	const Zarnok::MercPersonalityDef* const* personality = defs->MercPersonalityDefDict.Find(personalityId);
	const Zarnok::MercOfferDef* const* offer = defs->MercOfferDefDict.Find(offerDefId);
	// Both lookups are checked before any view is touched, so a throw leaves the card's previous
	// content whole.
	if (personality == nullptr || offer == nullptr)
	{
		throw std::runtime_error("Mercenary offer '" + offerDefId + "' or personality '" + personalityId +
		                         "' is not in the definitions");
	}
	if (nameText)
	{
		nameText->SetText(text((*personality)->NameKey));
	}
	if (portraitImage && sprites != nullptr)
	{
		portraitImage->SetSprite(sprites->GetSprite((*personality)->AvatarSprite));
	}
	// Indexed by the numeric value of the slot type, so the four slots SlotOf returns must be
	// numbered 0 to 3. Entries start as null, which means the offer brings nothing for that slot.
	std::array<const Zarnok::ItemDef*, 4> slots{};
	for (const Zarnok::MercOfferEquipmentDef& equipment : defs->MercOfferEquipmentDefs)
	{
		// The equipment table holds the rows of all offers, so rows of other offers are skipped,
		// as are items the definitions lack.
		const Zarnok::ItemDef* const* item = equipment.OfferId == offerDefId ? defs->ItemDefDict.Find(equipment.ItemId)
		                                                                    : nullptr;
		if (item != nullptr)
		{
			if (const std::optional<TavrikLib::SharedLogic::Modules::SlotType> slot = SlotOf((*item)->ItemType))
			{
				// If an offer has two items for one slot, the later row replaces the earlier.
				slots[static_cast<std::size_t>(*slot)] = *item;
			}
		}
	}
	for (const MercSlotView& view : displaysConfigs)
	{
		// The view's slot type comes from the scene data, so the checked access throws
		// std::out_of_range for a slot beyond the four instead of reading past the array.
		const Zarnok::ItemDef* item = slots.at(static_cast<std::size_t>(view.type));
		if (view.nameText)
		{
			// An empty slot shows the localized name of the slot, with the enum name serving as
			// the key.
			view.nameText->SetText(item != nullptr ? text(item->NameLocKey)
			                                       : text(std::string(platform::runtime::EnumName(view.type).value_or(""))));
		}
		if (view.iconImage)
		{
			// The icon object is hidden for an empty slot, so a sprite from an earlier offer does
			// not linger on a reused card.
			view.iconImage->Object().SetActive(item != nullptr);
			if (item != nullptr && sprites != nullptr)
			{
				view.iconImage->SetSprite(sprites->GetSprite(item->IconName));
			}
		}
	}
	if (priceText)
	{
		const Zarnok::MercOfferDef& price = **offer;
		// Zero and negative amounts both read as free, and no currency check is made for them.
		if (price.PriceAmount < 1)
		{
			priceText->SetText(text("Free"));
		}
		else
		{
			// With no currency module the price counts as not payable and takes the error colour.
			const bool canPay = currency != nullptr && currency->CheckCanSpend(price.PriceType, price.PriceAmount);
			const TextColorDesign* colour =
				colors != nullptr ? colors->GetByIdOrDefault(canPay ? TextColorId::Generic : TextColorId::Error)
				                  : nullptr;
			// The currency is drawn as an inline sprite: 250 of Soft gives "250" followed by the
			// sprite named soft, and any type other than Soft gets the one named hard.
			const std::string amount = std::to_string(price.PriceAmount) + " <sprite name=" +
			                           (price.PriceType == Zarnok::CurrencyType::Soft ? "soft" : "hard") + ">";
			// Without a colour design the amount is shown in the text's own colour.
			priceText->SetText(colour != nullptr ? OlvernLib::Utilities::ColorUtils::Format(amount, colour->Color()) : amount);
		}
	}
}

void MercOfferWidget::SetState(bool isEmpty)
{
	if (groupEmpty)
	{
		groupEmpty->SetActive(isEmpty);
	}
	if (groupAvailable)
	{
		groupAvailable->SetActive(!isEmpty);
	}
}

void MercOfferWidget::OnEnable()
{
	if (buyButton)
	{
		buyButton->OnClick().AddListener(BindMethod<&MercOfferWidget::ClickBuy>(this));
	}
	if (rerollButton)
	{
		rerollButton->OnClick().AddListener(BindMethod<&MercOfferWidget::ClickReroll>(this));
	}
}

void MercOfferWidget::OnDisable()
{
	if (buyButton)
	{
		// Binding the same method and object again identifies the listener added in OnEnable, so
		// no delegate has to be stored.
		buyButton->OnClick().RemoveListener(BindMethod<&MercOfferWidget::ClickBuy>(this));
	}
	if (rerollButton)
	{
		rerollButton->OnClick().RemoveListener(BindMethod<&MercOfferWidget::ClickReroll>(this));
	}
}

} // namespace Zarnok::UI
