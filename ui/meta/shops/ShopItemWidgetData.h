#pragma once

#include "ui/framework/widgets/PriceWidget.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui
{
class Sprite;
}

namespace Zarnok::UI
{

/// What one shop entry shows: the product's item name and icon, its price and the tap action (may be empty).
struct ShopItemWidgetData
{
	std::string Name;
	std::string ShopProductId;
	std::shared_ptr<const platform::ui::Sprite> IconSprite;
	Zarnok::UI::PriceWidgetData PriceWidgetData;
	std::function<void()> WidgetClickAction;
};

/// A weapon entry: the weapon's figures as texts.
struct ShopItemWidgetData_Weapon : ShopItemWidgetData
{
	std::string DmgValText;
	std::string RoFValText;
	std::string RechargeValText;
	std::string AmmoValText;
	std::string MagazineValText;
	std::string SpreadValText;
	std::string SellBuyText;
};

/// A weapon-module entry: its buffs as (name, value) text pairs.
struct ShopItemWidgetData_WeaponModule : ShopItemWidgetData
{
	std::string SellBuyText;
	std::vector<std::pair<std::string, std::string>> BuffsInfo;
};

/// An aid-kit entry: how many the player owns, the heal and whether more can be bought.
struct ShopItemWidgetData_Medicine : ShopItemWidgetData
{
	std::string OwnedCountText;
	std::string HealAmountText;
	std::string HealTimeText;
	std::string BuyStatusText;
};

} // namespace Zarnok::UI
