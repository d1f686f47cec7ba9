/*
 * Builds the premium shop's cards from the definitions and carries a tap through to a purchase.
 * The first OnEnable resolves the services and makes the cards; a tapped card reports its item id
 * to OnItemClicked, which shows an error, the not-enough-money box or a confirmation that sends
 * the buy command. The module's purchase event then leads to OnProductsBought and its
 * congratulation, while the screen is enabled. Services must exist before the other methods run,
 * as they use it unchecked.
 */
#include "ui/meta/shops/PremiumShopScreen.h"

#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/ZarnokPremiumShopModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CopyFonts.h"
#include "ui/meta/shops/PremiumShopScreenItem.h"
#include "ui/meta/shops/ShopDialogs.h"
#include "ui/meta/shops/ShopServices.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

// Resolved together when the struct is made, then kept for the screen's life. A member may be
// null, so users test the one they need.
struct PremiumShopScreen::Services
{
	ShopServices Shop = ShopServices::Resolve();
	std::shared_ptr<M::CurrencyModule> Currency =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<M::CurrencyModule>();
	std::shared_ptr<M::ZarnokPremiumShopModule> PremiumShop =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<M::ZarnokPremiumShopModule>();
};

namespace
{

platform::ui::VerticalLayoutGroup* ColumnLayout(platform::core::SceneObject& column)
{
	return column.GetComponent<platform::ui::VerticalLayoutGroup>();
}

} // namespace

void PremiumShopScreen::OnItemClicked(std::string id)
{
	// The dictionary yields a pointer to its stored pointer, hence the double dereference below;
	// an unknown id gives null and the tap does nothing.
	const Zarnok::PremiumItemDef* const* found =
		services->Shop.Definitions != nullptr ? services->Shop.Definitions->PremiumItemDefDict.Find(id) : nullptr;
	if (found == nullptr || services->Shop.Dialogs == nullptr)
	{
		return;
	}
	const Zarnok::PremiumItemDef& def = **found;
	if (!def.SkuId.empty())
	{
		// A store product is granted only after a store purchase the backend verifies; this platform has no store.
		services->Shop.Dialogs->ErrorGeneric("Premium/StoreUnavailable");
		return;
	}
	// Checked before the confirmation, so the player is not asked to confirm a purchase the
	// balance cannot cover.
	if (services->Currency == nullptr || !services->Currency->CheckCanSpend(Zarnok::CurrencyType::Hard, def.Price))
	{
		services->Shop.Dialogs->NotEnoughMoney();
		return;
	}
	// The command is sent from the callback, after this method has returned, so the callback holds
	// its own copy of the id.
	services->Shop.Dialogs->ConfirmBuyInPremiumShop(
		def.Id, [itemId = def.Id] { SharedLogicCommand::ZarnokPremiumShopModule::Buy(itemId); });
}

// Items are listed in the component table's order, and an item named by two components appears
// twice.
void PremiumShopScreen::OnProductsBought(std::string productTag)
{
	if (services->Shop.Definitions == nullptr || services->Shop.Dialogs == nullptr)
	{
		return;
	}
	std::vector<std::string> items;
	for (const Zarnok::ProductComponentDef& component : services->Shop.Definitions->ProductComponentDefs)
	{
		if (component.ProductId == productTag)
		{
			items.push_back(component.ItemId);
		}
	}
	services->Shop.Dialogs->CongratsOnItemBought(items);
}

std::string PremiumShopScreen::GetPrice(const Zarnok::PremiumItemDef& def) const
{
	if (!def.SkuId.empty())
	{
		return services->Shop.Text("Premium/StoreUnavailableShort");
	}
	return std::to_string(def.Price) + " <sprite name=hard>";
}

void PremiumShopScreen::OnEnable()
{
	AScreen::OnEnable();
	// Must come before the subscription and the cards, which both read the services.
	if (services == nullptr)
	{
		services = std::make_shared<Services>();
	}
	if (services->PremiumShop != nullptr)
	{
		services->PremiumShop->onProductPurchased.Subscribe(BindMethod<&PremiumShopScreen::OnProductsBought>(this));
	}
	if (!cardsMade)
	{
		cardsMade = true;
		CreateCards();
	}
}

// The null test covers a screen disabled without ever having been enabled.
void PremiumShopScreen::OnDisable()
{
	AScreen::OnDisable();
	if (services != nullptr && services->PremiumShop != nullptr)
	{
		services->PremiumShop->onProductPurchased.Unsubscribe(BindMethod<&PremiumShopScreen::OnProductsBought>(this));
	}
}

void PremiumShopScreen::CreateCards()
{
	if (!_scrollContent || !_bigTemplate || !_smallTemplate || !_horizontalContainer || !_verticalContainer ||
	    services->Shop.Definitions == nullptr)
	{
		return;
	}
	for (const Zarnok::PremiumItemDef& def : services->Shop.Definitions->PremiumItemDefs)
	{
		std::size_t components = 0;
		for (const Zarnok::ProductComponentDef& component : services->Shop.Definitions->ProductComponentDefs)
		{
			// The comparison adds 1 for a match and 0 otherwise.
			components += component.ProductId == def.ProductTag;
		}
		PremiumShopScreenItem& card = MakeCard(components);
		card.Init(def, GetPrice(def));
		// Emptied first so that one tap raises OnItemClicked once.
		card.OnClick.Clear();
		card.OnClick.Add(BindMethod<&PremiumShopScreen::OnItemClicked>(this));
		// A plain pointer that does not own the card; the card lives in the scene under its row or
		// column.
		cards.push_back(&card);
	}
}

// Small cards go to the first column with room, even if a big card was made in between. Component
// counts 1, 3, 1, 1 give column A, a row, A's second place, then a new column B, so the content
// shows A, the row, B.
PremiumShopScreenItem& PremiumShopScreen::MakeCard(std::size_t components)
{
	platform::core::Transform& content = _scrollContent->GetTransform();
	if (components >= 2)
	{
		platform::core::SceneObject& row = platform::core::Instantiate(*_horizontalContainer, &content, false);
		row.SetActive(true);
		auto& card = platform::core::Instantiate(*_bigTemplate, &row.GetTransform(), false);
		CopyFonts(_bigTemplate->Object(), card.Object());
		card.Object().SetActive(true);
		return card;
	}
	platform::core::SceneObject* column = nullptr;
	for (platform::core::SceneObject* made : smallItemsContainers)
	{
		// Counts all children, so the column template must have none of its own for two cards to
		// fit.
		if (made->GetTransform().ChildCount() < 2)
		{
			column = made;
			break;
		}
	}
	if (column == nullptr)
	{
		column = &platform::core::Instantiate(*_verticalContainer, &content, false);
		column->SetActive(true);
		smallItemsContainers.push_back(column);
	}
	if (auto* layout = ColumnLayout(*column))
	{
		// Off while the new card is added; a column with a single card stays that way.
		layout->SetChildControlHeight(false);
	}
	auto& card = platform::core::Instantiate(*_smallTemplate, &column->GetTransform(), false);
	CopyFonts(_smallTemplate->Object(), card.Object());
	card.Object().SetActive(true);
	// The count now includes the new card: the first gives 1 and leaves height control off, the
	// second gives 2 and turns it on for both.
	if (auto* layout = ColumnLayout(*column); layout != nullptr && column->GetTransform().ChildCount() > 1)
	{
		layout->SetChildControlHeight(true);
	}
	return card;
}

} // namespace Zarnok::UI
