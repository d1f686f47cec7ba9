/*
 * Fills a weapon-module card and matches its fixed set of stat rows to the record's buffs.
 */
#include "ui/meta/shops/ShopItemWidget_WeaponModule.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/meta/shops/StatWidget.h"

#include <stdexcept>

namespace Zarnok::UI
{

void ShopItemWidget_WeaponModule::Setup(std::shared_ptr<const DataType> shown)
{
	const DataType& module = *shown;
	SetupCommon(shown);
	if (_SellBuyText)
	{
		_SellBuyText->SetText(module.SellBuyText);
	}
	// Checked after the common part and buy label are written, so a throw leaves those updated and
	// the stat rows untouched.
	if (module.BuffsInfo.size() > _StatWidgets.size())
	{
		throw std::out_of_range("ShopItemWidget_WeaponModule: " + std::to_string(module.BuffsInfo.size()) +
		                        " buffs for " + std::to_string(_StatWidgets.size()) + " stat rows");
	}
	// Walks the rows, not the buffs, so leftovers from an earlier record are switched off: with 4
	// rows and 2 buffs, rows 0 and 1 are filled and rows 2 and 3 hidden.
	for (std::size_t index = 0; index < _StatWidgets.size(); ++index)
	{
		StatWidget* row = _StatWidgets[index].Get();
		if (row == nullptr)
		{
			continue;
		}
		const bool shownRow = index < module.BuffsInfo.size();
		row->Object().SetActive(shownRow);
		if (shownRow)
		{
			row->Setup(module.BuffsInfo[index].first, module.BuffsInfo[index].second);
		}
	}
}

} // namespace Zarnok::UI
