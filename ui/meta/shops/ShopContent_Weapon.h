#pragma once

#include "ui/meta/shops/ShopContent.h"
#include "ui/meta/shops/ShopItemWidget_Weapon.h"

namespace Zarnok::UI
{

/// The weapons tab: one card per weapon product with the weapon's figures.
class ShopContent_Weapon final : public ShopContent<ShopItemWidget_Weapon>
{
protected:
	Zarnok::ShopProductType ProductType() const override { return Zarnok::ShopProductType::Weapon_Product; }
	/// Throws std::runtime_error for a weapon item without its range weapon row.
	std::vector<std::shared_ptr<const DataType>> ConvertProductsToWidgets(
		const std::vector<const Zarnok::ShopProductDef*>& products) override;
};

} // namespace Zarnok::UI
