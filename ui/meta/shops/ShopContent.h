#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/framework/CopyFonts.h"
#include "ui/framework/toolkit/ChildComponentPool.h"
#include "ui/meta/shops/ShopItemWidgetData.h"
#include "ui/meta/shops/ShopServices.h"
#include "ui/meta/shops/ShopTabPage.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Zarnok
{
struct ItemDef;
struct ShopProductDef;
} // namespace Zarnok

namespace Zarnok::UI
{

/// What every shop list shares, apart from its widget type: the services, the catalogue filter, the common fields
/// of an entry and the weapon and module purchase flow.
class ShopContentBase : public ShopTabPage
{
public:
	/// Refresh when the list is enabled (the template may turn it off).
	bool updateOnEnable = true;

	/// The catalogue's products of this list's type, in catalogue order.
	std::vector<const Zarnok::ShopProductDef*> Products() const;
	/// The not-enough-money box, or the buy confirmation whose yes sends the purchase command.
	virtual void OperateWithProduct(const std::string& productId);
	/// Every widget back to the pool, then the list rebuilt from the catalogue. A data error (a product without
	/// components, an unknown item) leaves the list empty and is rethrown.
	virtual void Refresh() = 0;

protected:
	virtual Zarnok::ShopProductType ProductType() const = 0;

	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

	/// The item of a product: that of its first component. Throws std::runtime_error naming the product when it
	/// has no component or its item is not in the item table.
	const Zarnok::ItemDef& ProductItem(const Zarnok::ShopProductDef& product) const;
	/// Name, icon, price, id and the tap (this list's purchase flow) of the product's entry.
	void FillCommon(ShopItemWidgetData& data, const Zarnok::ShopProductDef& product,
	                const Zarnok::ItemDef& item);
	/// Soft price then hard price, each only when above 0.
	static PriceWidgetData GetPriceWidgetData(const Zarnok::ShopProductDef& product);
	/// Refresh from an engine or module event: a data error is logged (the list stays empty), not thrown on.
	void RefreshLogged();

	ShopServices services;

private:
	void OnShopProductPurchased(std::string productId);
};

/// A shop list of one widget type: a pool of widgets under the host, copied from the template.
template <class TWidget>
class ShopContent : public ShopContentBase
{
public:
	using DataType = typename TWidget::DataType;

	platform::core::Handle<TWidget> widgetTemplate;
	/// The object whose children are the list's widgets.
	platform::core::Handle<platform::core::SceneObject> widgetsHost;

	/// The widgets shown, in list order.
	std::span<TWidget* const> Widgets() const
	{
		return pool != nullptr ? pool->ActiveObjects() : std::span<TWidget* const>{};
	}

	void Refresh() override
	{
		if (pool == nullptr)
		{
			return;
		}
		pool->ReturnAllToPool({});
		for (const std::shared_ptr<const DataType>& data : ConvertProductsToWidgets(Products()))
		{
			TWidget& widget = pool->GetObject();
			CopyFonts(widgetTemplate->Object(), widget.Object());
			widget.SetCurrencyIcons(services.Sprite("soft"), services.Sprite("hard"));
			widget.Setup(data);
		}
	}

protected:
	virtual std::vector<std::shared_ptr<const DataType>> ConvertProductsToWidgets(
		const std::vector<const Zarnok::ShopProductDef*>& products) = 0;

	void Awake() override
	{
		ShopContentBase::Awake();
		if (widgetTemplate && widgetsHost)
		{
			pool = std::make_unique<OlvernLib::UI::ChildComponentPool<TWidget>>(*widgetTemplate,
			                                                                     widgetsHost->GetTransform());
		}
	}

private:
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<TWidget>> pool;
};

} // namespace Zarnok::UI
