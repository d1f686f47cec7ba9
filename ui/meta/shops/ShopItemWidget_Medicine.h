#pragma once

#include "ui/meta/shops/ShopItemWidget.h"

namespace Zarnok::UI
{

/// An aid-kit card: the common entry, the owned count, the heal amount and time and the buy status.
class ShopItemWidget_Medicine final : public ShopItemWidget
{
public:
	using DataType = ShopItemWidgetData_Medicine;

	platform::core::Handle<platform::ui::Text> _OwnedCountText;
	platform::core::Handle<platform::ui::Text> _HealAmountText;
	platform::core::Handle<platform::ui::Text> _HealTimeText;
	platform::core::Handle<platform::ui::Text> _BuyStatusText;

	void Setup(std::shared_ptr<const DataType> shown);
};

} // namespace Zarnok::UI
