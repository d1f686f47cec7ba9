/*
 * Builds module card records from the common fields and a buy label. Nothing here adds to
 * BuffsInfo, and the card's Setup switches off the stat rows beyond that list.
 */
#include "ui/meta/shops/ShopContent_WeaponModule.h"

namespace Zarnok::UI
{

std::vector<std::shared_ptr<const ShopContent_WeaponModule::DataType>>
ShopContent_WeaponModule::ConvertProductsToWidgets(const std::vector<const Zarnok::ShopProductDef*>& products)
{
	std::vector<std::shared_ptr<const DataType>> widgets;
	for (const Zarnok::ShopProductDef* product : products)
	{
		auto data = std::make_shared<DataType>();
		FillCommon(*data, *product, ProductItem(*product));
		data->SellBuyText = services.Text("Shop/Buy");
		widgets.push_back(std::move(data));
	}
	return widgets;
}

} // namespace Zarnok::UI
