#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/modules/ItemData.h"

#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct ProductComponentDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class ItemsRoutingModule;
class RandomModule;

/// No members. Wire: 90.
struct ProductsModuleState
{
};
ZARNOK_WIRE_RECORD(ProductsModuleState);

/// Grants, checks and takes away products: the component rows sharing a product id, in catalogue order.
class ProductsModule : public SharedLogicBase::SharedLogicModule<ProductsModuleState>
{
public:
	explicit ProductsModule(SharedLogicBase::ModuleContext& context);

	/// (product id, the items added).
	SharedLogicBase::ScheduledAction<std::string, std::vector<ItemData>> OnProductAdded;

	void OnDependenciesResolved() override;

	/// Fixes every component's count first (CountMin, plus RandomInt(CountMax - CountMin + 1) when useRandomCount
	/// and CountMax > 0), then adds them in order through items routing; raises OnProductAdded. Throws what
	/// routing throws.
	std::vector<ItemData> AddProduct(const std::string& productId, bool useRandomCount);
	/// Every component at its CountMax; draws nothing.
	std::vector<ItemData> AddProductMax(const std::string& productId);
	/// Removes each component's CountMin (one that cannot be removed is passed over); with checkAll nothing
	/// happens unless HasAllProductItems.
	void RemoveProductItems(const std::string& productId, bool checkAll);

	/// The product's component rows, in catalogue order.
	std::vector<Zarnok::ProductComponentDef> GetProductComponents(const std::string& productId) const;
	/// True when the product has components and each is owned at least CountMin times.
	bool HasAllProductItems(const std::string& productId) const;
	/// True when routing accepts every component at its CountMin (also for a product without components).
	bool AllProductComponentsCanBeAdded(const std::string& productId) const;
	/// True when RemoveProductItems would take every component: the product has components, none is a single
	/// item (those need an allocated id), and each item is owned at least the sum of its components' CountMin.
	/// Throws for an id without ItemDef.
	bool ProductItemsCanBeRemoved(const std::string& productId) const;

private:
	std::vector<ItemData> AddItems(const std::string& productId, std::vector<ItemData> items);

	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
	RandomModule* randomModule = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
