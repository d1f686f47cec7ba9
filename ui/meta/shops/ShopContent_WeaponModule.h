#pragma once

#include "ui/meta/shops/ShopContent.h"
#include "ui/meta/shops/ShopItemWidget_WeaponModule.h"

namespace Zarnok::UI
{

/// The weapon-modules tab: one card per module product (its stat rows stay hidden: no buffs are listed).
class ShopContent_WeaponModule final : public ShopContent<ShopItemWidget_WeaponModule>
{
protected:
	Zarnok::ShopProductType ProductType() const override { return Zarnok::ShopProductType::WeaponModule_Product; }
	std::vector<std::shared_ptr<const DataType>> ConvertProductsToWidgets(
		const std::vector<const Zarnok::ShopProductDef*>& products) override;
};

} // namespace Zarnok::UI
