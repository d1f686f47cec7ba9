#pragma once

#include "ui/meta/shops/ShopItemWidget.h"

#include <vector>

namespace Zarnok::UI
{

class StatWidget;

/// A weapon-module card: the common entry, the buy label and one stat row per buff (rows beyond them hidden).
class ShopItemWidget_WeaponModule final : public ShopItemWidget
{
public:
	using DataType = ShopItemWidgetData_WeaponModule;

	platform::core::Handle<platform::ui::Text> _SellBuyText;
	std::vector<platform::core::Handle<StatWidget>> _StatWidgets;

	/// Throws std::out_of_range when the record has more buffs than the card has rows (a data error).
	void Setup(std::shared_ptr<const DataType> shown);
};

} // namespace Zarnok::UI
