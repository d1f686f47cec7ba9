#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <optional>
#include <string>

namespace Zarnok
{
class Definitions;
struct ShopProductDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class CurrencyModule;
class ProductsModule;
class SuppliesModule;

/// No members. Wire: 90.
struct ShopModuleState
{
};
ZARNOK_WIRE_RECORD(ShopModuleState);

/// Sells shop products (a shop product's id is the id of the product it grants) for their hard and soft prices at
/// once, and buys them back at the same prices.
class ShopModule : public SharedLogicBase::SharedLogicModule<ShopModuleState>
{
public:
	explicit ShopModule(SharedLogicBase::ModuleContext& context);

	/// (shop product id) after a paid purchase.
	SharedLogicBase::ScheduledAction<std::string> OnShopProductPurchased;
	/// (shop product id) after a sale that took the items and paid the prices back.
	SharedLogicBase::ScheduledAction<std::string> OnShopProductSold;

	void OnDependenciesResolved() override;

	/// Command: for a shop product the player can pay whose every component its storage accepts: spends the hard
	/// and then the soft price, adds every component at CountMin, reports an aid-kit purchase to the supplies
	/// module, raises OnShopProductPurchased. Otherwise (also for an id outside the shop table) nothing.
	void PurchaseShopProduct(const std::optional<std::string>& shopProductId);
	/// Command: for a shop product the player owns whole as counted items (a product with a single item such as a
	/// weapon cannot be sold back: the command names no allocated id): removes every component's CountMin, adds
	/// both prices back and raises OnShopProductSold. Otherwise nothing.
	void SellShopProduct(const std::optional<std::string>& shopProductId);

	/// Whether the hard and the soft price can be spent. Throws KeyNotFoundError for an id outside the shop table.
	bool EnoughMoneyToBuyProduct(const std::string& shopProductId) const;

private:
	const Zarnok::ShopProductDef* FindShopProduct(const std::optional<std::string>& shopProductId) const;

	const Zarnok::Definitions& defs;
	ProductsModule* products = nullptr;
	CurrencyModule* currency = nullptr;
	SuppliesModule* supplies = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
