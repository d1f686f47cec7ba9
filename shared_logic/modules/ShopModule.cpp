/*
 * Exchanges shop products for hard and soft currency, ProductsModule moving the items and
 * CurrencyModule the money. Both commands run their checks first and return without a change or an
 * event if one fails. The shop product's id also serves as the product id for its components.
 */
#include "shared_logic/modules/ShopModule.h"

#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shared_logic/modules/SuppliesModule.h"

namespace TavrikLib::SharedLogic::Modules
{

ShopModule::ShopModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnShopProductPurchased(context.ScheduledActionCaller)
	, OnShopProductSold(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void ShopModule::OnDependenciesResolved()
{
	products = &RequireModule<ProductsModule>(SharedLogic());
	currency = &RequireModule<CurrencyModule>(SharedLogic());
	supplies = &RequireModule<SuppliesModule>(SharedLogic());
}

void ShopModule::PurchaseShopProduct(const std::optional<std::string>& shopProductId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Null for an absent or unknown id. The null test must stay first in the condition below,
	// since the other tests dereference product.
	const Zarnok::ShopProductDef* product = FindShopProduct(shopProductId);
	// A component its storage refuses (a fourth aid kit) would be paid for and never granted.
	if (product == nullptr || !EnoughMoneyToBuyProduct(product->Id) ||
	    !products->AllProductComponentsCanBeAdded(product->Id))
	{
		return;
	}
	// Both balances were checked above, so the hard price is not taken from a player who lacks the
	// soft one.
	currency->SpendCurrency(Zarnok::CurrencyType::Hard, product->HardPrice);
	currency->SpendCurrency(Zarnok::CurrencyType::Soft, product->SoftPrice);
	// Without random counts each component is added at CountMin, the very count
	// AllProductComponentsCanBeAdded tested.
	products->AddProduct(product->Id, false);
	if (product->Id == SuppliesModule::AidKitProductId)
	{
		supplies->ReportAidKitPurchase();
	}
	OnShopProductPurchased.Schedule(product->Id);
}

void ShopModule::SellShopProduct(const std::optional<std::string>& shopProductId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	const Zarnok::ShopProductDef* product = FindShopProduct(shopProductId);
	// The two checks differ when components share an item: with 4 owned and two components of 3,
	// each passes alone, but the sum of 6 fails ProductItemsCanBeRemoved.
	if (product == nullptr || !products->HasAllProductItems(product->Id) ||
	    !products->ProductItemsCanBeRemoved(product->Id))
	{
		return;
	}
	// No second check is needed, as HasAllProductItems has just passed. Items leave before the
	// money is credited.
	products->RemoveProductItems(product->Id, false);
	currency->AddCurrency(Zarnok::CurrencyType::Hard, product->HardPrice);
	currency->AddCurrency(Zarnok::CurrencyType::Soft, product->SoftPrice);
	OnShopProductSold.Schedule(product->Id);
}

bool ShopModule::EnoughMoneyToBuyProduct(const std::string& shopProductId) const
{
	// The entry is dereferenced without a null test, so the id must belong to a shop product;
	// PurchaseShopProduct ensures this through FindShopProduct.
	const Zarnok::ShopProductDef& product = *defs.ShopProductDefDict.At(shopProductId);
	return currency->CheckCanSpend(Zarnok::CurrencyType::Hard, product.HardPrice) &&
	       currency->CheckCanSpend(Zarnok::CurrencyType::Soft, product.SoftPrice);
}

const Zarnok::ShopProductDef* ShopModule::FindShopProduct(const std::optional<std::string>& shopProductId) const
{
	if (!shopProductId)
	{
		return nullptr;
	}
	const Zarnok::ShopProductDef* const* product = defs.ShopProductDefDict.Find(*shopProductId);
	return product != nullptr ? *product : nullptr;
}

} // namespace TavrikLib::SharedLogic::Modules
