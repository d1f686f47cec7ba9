#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace TavrikLib::Backend
{
class ITimeProvider;
}

namespace TavrikLib::SharedLogic::Modules
{
class CurrencyModule;
class MercsModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok
{
class Definitions;
enum class MercOfferType : int32_t;
} // namespace Zarnok

namespace Zarnok::UI
{

class MercOfferWidget;

/// The mercenaries shop: one card for the free pool's offer and one for the premium pool's. Buying hires the
/// mercenary (when the player can pay); a reroll rolls a new offer of the card's pool, and each card shows the
/// newest offer of its pool, so a reroll is seen at once. Rerolls are stamped with the root container's clock
/// (an ITimeProvider when one is registered, else the server-synchronised time). Main thread.
class MercsShopScreen final : public AScreen
{
public:
	platform::core::Handle<MercOfferWidget> freeOfferWidget;
	platform::core::Handle<MercOfferWidget> premiumOfferWidget;

	/// The guid of the offer a card shows; none for an empty card.
	std::optional<int32_t> GuidOf(const MercOfferWidget& widget) const;

	void OnWidgetClickBuy(MercOfferWidget* widget);
	void OnWidgetClickReroll(MercOfferWidget* widget);
	void OnShopOffersChanged();

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void CreateWidgets();
	void RemoveWidgets();
	void CreateWidget(MercOfferWidget& widget, Zarnok::MercOfferType type);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::MercsModule> mercs;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::CurrencyModule> currency;
	std::shared_ptr<const Zarnok::Definitions> offers;
	std::shared_ptr<TavrikLib::Backend::ITimeProvider> clock;
	std::map<const MercOfferWidget*, int32_t> widgetsToGuids;
};

} // namespace Zarnok::UI
