#pragma once

#include "ui/meta/shops/ShopContent.h"
#include "ui/meta/shops/ShopItemWidget_Medicine.h"

namespace Zarnok::UI
{

/// The medicine tab: one card per aid-kit product with the owned count and whether more may be carried. Also
/// rebuilt when a supply is added or removed anywhere.
class ShopContent_Medicine final : public ShopContent<ShopItemWidget_Medicine>
{
public:
	/// The supply-limit error when the kits would not fit, else the money check and the confirmation.
	void OperateWithProduct(const std::string& productId) override;

protected:
	Zarnok::ShopProductType ProductType() const override { return Zarnok::ShopProductType::Supply_Product; }
	/// Throws std::runtime_error for an item without its aid-kit row.
	std::vector<std::shared_ptr<const DataType>> ConvertProductsToWidgets(
		const std::vector<const Zarnok::ShopProductDef*>& products) override;

	void OnEnable() override;
	void OnDisable() override;

private:
	void OnSupplyChanged(std::string supplyId, int32_t amount);
};

} // namespace Zarnok::UI
