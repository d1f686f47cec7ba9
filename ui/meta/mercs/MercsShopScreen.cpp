/*
 * Shows one offer card per pool and turns card clicks into shared logic commands. CreateWidgets
 * picks an offer for each card, fills it and records its guid in widgetsToGuids; a buy click uses
 * that map to find the offer again. When the module reports changed offers, both cards are torn
 * down and rebuilt. The same pair of steps runs on enable and disable, so card listeners and guids
 * exist only while the screen is enabled.
 */
#include "ui/meta/mercs/MercsShopScreen.h"

#include "backend/client/SharedTime.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/MercsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/mercs/MercOfferWidget.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

std::optional<int32_t> MercsShopScreen::GuidOf(const MercOfferWidget& widget) const
{
	const auto found = widgetsToGuids.find(&widget);
	return found != widgetsToGuids.end() ? std::optional<int32_t>(found->second) : std::nullopt;
}

void MercsShopScreen::OnWidgetClickBuy(MercOfferWidget* widget)
{
	const std::optional<int32_t> guid = widget != nullptr ? GuidOf(*widget) : std::nullopt;
	// A card without a recorded guid is empty, so a buy click on it is ignored.
	if (!guid || mercs == nullptr || offers == nullptr || currency == nullptr)
	{
		return;
	}
	const M::MercOfferState offer = mercs->GetOfferState(*guid);
	const Zarnok::MercOfferDef* const* def = offer.defId ? offers->MercOfferDefDict.Find(*offer.defId) : nullptr;
	// The price is checked against the current balance at the time of the click, since the balance
	// may have changed after the card was drawn.
	if (def != nullptr && currency->CheckCanSpend((*def)->PriceType, (*def)->PriceAmount))
	{
		SharedLogicCommand::MercsModule::TryBuyOffer(*guid);
	}
}

void MercsShopScreen::OnWidgetClickReroll(MercOfferWidget* widget)
{
	if (widget == nullptr || clock == nullptr)
	{
		return;
	}
	// Only the premium card is told apart by its address; a click from another widget counts as
	// the free pool.
	const Zarnok::MercOfferType type =
		widget == premiumOfferWidget.Get() ? Zarnok::MercOfferType::Premium : Zarnok::MercOfferType::Free;
	SharedLogicCommand::MercsModule::RollAndAddMercOffer(type, clock->Now().Ticks());
}

void MercsShopScreen::OnShopOffersChanged()
{
	// Removal must come first, because CreateWidget adds the click listeners each time; otherwise
	// one click would be handled twice.
	RemoveWidgets();
	CreateWidgets();
}

void MercsShopScreen::Awake()
{
	AScreen::Awake();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	mercs = container.Resolve<M::MercsModule>();
	currency = container.Resolve<M::CurrencyModule>();
	offers = container.Resolve<Zarnok::Definitions>();
	clock = container.Resolve<TavrikLib::Backend::ITimeProvider>();
	if (clock == nullptr)
	{
		clock = container.Resolve<TavrikLib::Backend::SharedTime>();
	}
}

void MercsShopScreen::OnEnable()
{
	AScreen::OnEnable();
	if (mercs != nullptr)
	{
		mercs->onShopOffersChanged.Subscribe(BindMethod<&MercsShopScreen::OnShopOffersChanged>(this));
	}
	// Changes made while the screen was disabled were not heard, so the cards are built from the
	// current offers on each enable.
	CreateWidgets();
}

void MercsShopScreen::OnDisable()
{
	AScreen::OnDisable();
	if (mercs != nullptr)
	{
		mercs->onShopOffersChanged.Unsubscribe(BindMethod<&MercsShopScreen::OnShopOffersChanged>(this));
	}
	RemoveWidgets();
}

void MercsShopScreen::CreateWidgets()
{
	if (freeOfferWidget)
	{
		CreateWidget(*freeOfferWidget, Zarnok::MercOfferType::Free);
	}
	if (premiumOfferWidget)
	{
		CreateWidget(*premiumOfferWidget, Zarnok::MercOfferType::Premium);
	}
}

void MercsShopScreen::CreateWidget(MercOfferWidget& widget, Zarnok::MercOfferType type)
{
	// The newest offer of the pool: a reroll appends one, and the card must show what the reroll gave.
	std::optional<M::MercOfferState> shown;
	if (mercs != nullptr && offers != nullptr)
	{
		for (const M::MercOfferState& offer : mercs->GetOffersStatesLazy())
		{
			const Zarnok::MercOfferDef* const* def = offer.defId ? offers->MercOfferDefDict.Find(*offer.defId) : nullptr;
			if (def != nullptr && (*def)->PoolType == type)
			{
				// The loop runs on without a break so that the last match wins. With offers Free
				// 4, Premium 5, Free 6 in that order, the free card shows 6 and the premium card
				// 5.
				shown = offer;
			}
		}
	}
	if (shown)
	{
		try
		{
			// The definition id is known to be set, since only offers whose definition was found
			// reach this point. SetContent can throw, so the guid is recorded after it: a card
			// that failed to fill shows as empty and cannot be bought.
			widget.SetContent(*shown->defId, shown->personalityId.value_or(""));
			widget.SetState(false);
			widgetsToGuids[&widget] = shown->guid;
		}
		catch (const std::exception& error)
		{
			platform::core::Log::Exception(error, "MercsShopScreen");
			widget.SetState(true);
		}
	}
	else
	{
		widget.SetState(true);
	}
	// Listeners are added to an empty card too, so a reroll raised from it still reaches the
	// screen.
	widget.onClickBuy.Add(BindMethod<&MercsShopScreen::OnWidgetClickBuy>(this));
	widget.onClickReroll.Add(BindMethod<&MercsShopScreen::OnWidgetClickReroll>(this));
}

void MercsShopScreen::RemoveWidgets()
{
	for (const platform::core::Handle<MercOfferWidget>* widget : {&freeOfferWidget, &premiumOfferWidget})
	{
		if (*widget)
		{
			(*widget)->onClickBuy.Remove(BindMethod<&MercsShopScreen::OnWidgetClickBuy>(this));
			(*widget)->onClickReroll.Remove(BindMethod<&MercsShopScreen::OnWidgetClickReroll>(this));
		}
	}
	// Clearing the guids keeps a card that becomes empty in the next build from pointing at its
	// former offer.
	widgetsToGuids.clear();
}

} // namespace Zarnok::UI
