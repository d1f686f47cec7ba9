/*
 * Holds the part of a shop list that does not depend on its widget type. Awake resolves the
 * services; enabling the list and each purchase while it is enabled lead through RefreshLogged to
 * the derived Refresh, which gets its products here. A widget's tap runs OperateWithProduct, whose
 * confirmed command can bring the purchase event that rebuilds the list.
 */
#include "ui/meta/shops/ShopContent.h"

#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ShopModule.h"
#include "ui/meta/shops/ShopDialogs.h"

#include <stdexcept>

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

// The pointers refer into the definitions table, which must outlive their use; without definitions
// the result is empty.
std::vector<const Zarnok::ShopProductDef*> ShopContentBase::Products() const
{
	std::vector<const Zarnok::ShopProductDef*> products;
	if (services.Definitions == nullptr)
	{
		return products;
	}
	for (const Zarnok::ShopProductDef& product : services.Definitions->ShopProductDefs)
	{
		if (product.ShopProductType == ProductType())
		{
			products.push_back(&product);
		}
	}
	return products;
}

void ShopContentBase::OperateWithProduct(const std::string& productId)
{
	if (services.ShopModule == nullptr || services.Dialogs == nullptr)
	{
		return;
	}
	if (!services.ShopModule->EnoughMoneyToBuyProduct(productId))
	{
		services.Dialogs->NotEnoughMoney();
		return;
	}
	// The callback runs later, so it owns a copy of the id.
	services.Dialogs->ConfirmBuy(productId,
	                             [productId] { SharedLogicCommand::ShopModule::PurchaseShopProduct(productId); });
}

void ShopContentBase::Awake()
{
	services = ShopServices::Resolve();
}

void ShopContentBase::OnEnable()
{
	if (updateOnEnable)
	{
		RefreshLogged();
	}
	if (services.ShopModule != nullptr)
	{
		services.ShopModule->OnShopProductPurchased.Subscribe(
			BindMethod<&ShopContentBase::OnShopProductPurchased>(this));
	}
}

void ShopContentBase::OnDisable()
{
	if (services.ShopModule != nullptr)
	{
		services.ShopModule->OnShopProductPurchased.Unsubscribe(
			BindMethod<&ShopContentBase::OnShopProductPurchased>(this));
	}
}

// Reads the definitions unchecked. A caller looping over Products() is covered, since that is
// empty without them.
const Zarnok::ItemDef& ShopContentBase::ProductItem(const Zarnok::ShopProductDef& product) const
{
	for (const Zarnok::ProductComponentDef& component : services.Definitions->ProductComponentDefs)
	{
		if (component.ProductId != product.Id)
		{
			continue;
		}
		const Zarnok::ItemDef* const* item = services.Definitions->ItemDefDict.Find(component.ItemId);
		if (item == nullptr)
		{
			throw std::runtime_error("Shop product '" + product.Id + "' names the unknown item '" + component.ItemId +
			                         "'");
		}
		return **item;
	}
	throw std::runtime_error("Shop product '" + product.Id + "' has no product component");
}

void ShopContentBase::FillCommon(ShopItemWidgetData& data, const Zarnok::ShopProductDef& product,
                                 const Zarnok::ItemDef& item)
{
	data.Name = services.Text(item.NameLocKey);
	data.IconSprite = services.Sprite(item.IconName);
	data.PriceWidgetData = GetPriceWidgetData(product);
	data.ShopProductId = product.Id;
	// Captures this, so the entry must not be tapped after the list is gone. The call is virtual:
	// a list that overrides the purchase flow gets its own.
	data.WidgetClickAction = [this, productId = product.Id] { OperateWithProduct(productId); };
}

// Soft 100 and hard 0 give one entry, "100"; two zero prices give none.
PriceWidgetData ShopContentBase::GetPriceWidgetData(const Zarnok::ShopProductDef& product)
{
	PriceWidgetData price;
	price.priceType = PriceType::Currency;
	if (product.SoftPrice > 0)
	{
		price.CurrencyViewInfos.push_back({Zarnok::CurrencyType::Soft, std::to_string(product.SoftPrice), {}});
	}
	if (product.HardPrice > 0)
	{
		price.CurrencyViewInfos.push_back({Zarnok::CurrencyType::Hard, std::to_string(product.HardPrice), {}});
	}
	return price;
}

// The id is ignored because the whole list is rebuilt.
void ShopContentBase::OnShopProductPurchased(std::string /*productId*/)
{
	RefreshLogged();
}

// Catching here lets OnEnable go on to subscribe after a data error, so a later purchase can
// refresh again.
void ShopContentBase::RefreshLogged()
{
	try
	{
		Refresh();
	}
	catch (const std::exception& error)
	{
		platform::core::Log::Exception(error, "ShopContent");
	}
}

} // namespace Zarnok::UI
