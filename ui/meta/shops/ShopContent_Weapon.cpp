/*
 * Builds the weapon tab's card records by finding the range weapon row under each product's item
 * id and turning its figures into text. The card only copies these texts into labels, so number
 * formatting is decided here.
 */
#include "ui/meta/shops/ShopContent_Weapon.h"

#include "platform/runtime/NumberFormat.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <stdexcept>

namespace Zarnok::UI
{

std::vector<std::shared_ptr<const ShopContent_Weapon::DataType>> ShopContent_Weapon::ConvertProductsToWidgets(
	const std::vector<const Zarnok::ShopProductDef*>& products)
{
	using platform::runtime::FloatToString;
	std::vector<std::shared_ptr<const DataType>> widgets;
	for (const Zarnok::ShopProductDef* product : products)
	{
		const Zarnok::ItemDef& item = ProductItem(*product);
		const Zarnok::RangeWeaponDef* const* weapon = services.Definitions->RangeWeaponDefDict.Find(item.Id);
		// The throw ends the whole conversion, so a single weapon without its row leaves the
		// caller with no records at all.
		if (weapon == nullptr)
		{
			throw std::runtime_error("Shop weapon '" + item.Id + "' has no range weapon row");
		}
		auto data = std::make_shared<DataType>();
		FillCommon(*data, *product, item);
		// The shipped tables keep vitality in whole points (unit health 100), so damage is shown as stored.
		data->DmgValText = std::to_string((*weapon)->BulletDamage);
		// Fractional figures go through FloatToString because std::to_string would pad them,
		// writing 1.5 as 1.500000.
		data->RoFValText = FloatToString((*weapon)->ShootSpeed);
		data->RechargeValText = FloatToString((*weapon)->ReloadingTime);
		data->AmmoValText = std::to_string((*weapon)->AmmoCount);
		data->MagazineValText = std::to_string((*weapon)->MagazineCount);
		data->SpreadValText = FloatToString((*weapon)->SpreadAngleMax);
		data->SellBuyText = services.Text("Shop/Buy");
		widgets.push_back(std::move(data));
	}
	return widgets;
}

} // namespace Zarnok::UI
