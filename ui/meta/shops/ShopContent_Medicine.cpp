/*
 * Turns aid-kit products into card records and keeps them current while the tab is enabled. Each
 * record joins the product's item, its aid-kit row and the owned count from the items routing
 * module. Purchases pass through OperateWithProduct, which stops with an error box when the
 * products module says the components cannot be added and otherwise leaves the work to the base
 * class. OnEnable and OnDisable mirror each other, so supply events cause refreshes only between
 * the two.
 */
#include "ui/meta/shops/ShopContent_Medicine.h"

#include "platform/runtime/Delegate.h"
#include "platform/runtime/NumberFormat.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shared_logic/modules/SuppliesModule.h"
#include "ui/meta/shops/ShopDialogs.h"

#include <stdexcept>

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

void ShopContent_Medicine::OperateWithProduct(const std::string& productId)
{
	// Without a products module the limit is not checked and the base flow runs. Once the limit is
	// hit the method returns even when there is no dialog service to show the message.
	if (services.ProductsModule != nullptr && !services.ProductsModule->AllProductComponentsCanBeAdded(productId))
	{
		if (services.Dialogs != nullptr)
		{
			services.Dialogs->ErrorGeneric("Shop/Medicine/MaxAidKitAmount");
		}
		return;
	}
	ShopContent::OperateWithProduct(productId);
}

std::vector<std::shared_ptr<const ShopContent_Medicine::DataType>> ShopContent_Medicine::ConvertProductsToWidgets(
	const std::vector<const Zarnok::ShopProductDef*>& products)
{
	std::vector<std::shared_ptr<const DataType>> widgets;
	for (const Zarnok::ShopProductDef* product : products)
	{
		const Zarnok::ItemDef& item = ProductItem(*product);
		const Zarnok::AidKitDef* const* kit = services.Definitions->AidKitDefDict.Find(item.Id);
		// One item without a row aborts the whole conversion: records already built are dropped
		// and the caller gets no list.
		if (kit == nullptr)
		{
			throw std::runtime_error("Shop medicine '" + item.Id + "' has no aid kit row");
		}
		const int32_t count = services.ItemsRoutingModule != nullptr ? services.ItemsRoutingModule->GetItemCount(item.Id)
		                                                             : 0;
		auto data = std::make_shared<DataType>();
		FillCommon(*data, *product, item);
		data->OwnedCountText = services.Localization != nullptr
		                           ? services.Localization->FormatWith("Shop/Count", count)
		                           : "Shop/Count";
		// Whole vitality points, as the shipped tables keep them.
		data->HealAmountText = std::to_string((*kit)->HealAmount);
		data->HealTimeText = platform::runtime::FloatToString((*kit)->HealTime);
		// The comparison is strict, so with a limit of 3, owning 2 gives "Shop/Buy" and owning 3
		// gives "Shop/MaxAmount". This only picks the label; the purchase itself is gated
		// separately in OperateWithProduct.
		data->BuyStatusText = services.Text(count < M::SuppliesModule::MaxSuppliesCount ? "Shop/Buy" : "Shop/MaxAmount");
		widgets.push_back(std::move(data));
	}
	return widgets;
}

void ShopContent_Medicine::OnEnable()
{
	ShopContent::OnEnable();
	if (services.SuppliesModule != nullptr)
	{
		services.SuppliesModule->OnSupplyAdded.Subscribe(BindMethod<&ShopContent_Medicine::OnSupplyChanged>(this));
		services.SuppliesModule->OnSupplyRemoved.Subscribe(BindMethod<&ShopContent_Medicine::OnSupplyChanged>(this));
	}
}

void ShopContent_Medicine::OnDisable()
{
	ShopContent::OnDisable();
	if (services.SuppliesModule != nullptr)
	{
		// Must name the same method and object as the subscriptions in OnEnable, since the
		// delegate is built afresh here and not stored.
		services.SuppliesModule->OnSupplyAdded.Unsubscribe(BindMethod<&ShopContent_Medicine::OnSupplyChanged>(this));
		services.SuppliesModule->OnSupplyRemoved.Unsubscribe(
			BindMethod<&ShopContent_Medicine::OnSupplyChanged>(this));
	}
}

// Both arguments are ignored: the refresh is requested whichever supply changed and by whatever
// amount.
void ShopContent_Medicine::OnSupplyChanged(std::string /*supplyId*/, int32_t /*amount*/)
{
	RefreshLogged();
}

} // namespace Zarnok::UI
