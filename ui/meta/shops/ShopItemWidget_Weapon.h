#pragma once

#include "ui/meta/shops/ShopItemWidget.h"

namespace Zarnok::UI
{

/// A weapon card: the common entry and the weapon's damage, fire rate, reload time, ammo, magazines and spread.
class ShopItemWidget_Weapon final : public ShopItemWidget
{
public:
	using DataType = ShopItemWidgetData_Weapon;

	platform::core::Handle<platform::ui::Text> _DmgVal;
	platform::core::Handle<platform::ui::Text> _RoFVal;
	platform::core::Handle<platform::ui::Text> _RechargeVal;
	platform::core::Handle<platform::ui::Text> _AmmoVal;
	platform::core::Handle<platform::ui::Text> _MagazineVal;
	platform::core::Handle<platform::ui::Text> _SpreadVal;
	platform::core::Handle<platform::ui::Text> _SellBuyText;

	void Setup(std::shared_ptr<const DataType> shown);
};

} // namespace Zarnok::UI
