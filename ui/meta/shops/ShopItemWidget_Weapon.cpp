/*
 * Shows a weapon record: shared parts first, then the weapon's figures and the buy label. The
 * record must not be null.
 */
#include "ui/meta/shops/ShopItemWidget_Weapon.h"

#include "platform/ui/Text.h"

namespace Zarnok::UI
{

void ShopItemWidget_Weapon::Setup(std::shared_ptr<const DataType> shown)
{
	const DataType& weapon = *shown;
	// Passed as a copy, not moved, so the weapon reference stays valid for the labels below.
	SetupCommon(shown);
	WriteLabels({{&_DmgVal, &weapon.DmgValText},
	             {&_RoFVal, &weapon.RoFValText},
	             {&_RechargeVal, &weapon.RechargeValText},
	             {&_AmmoVal, &weapon.AmmoValText},
	             {&_MagazineVal, &weapon.MagazineValText},
	             {&_SpreadVal, &weapon.SpreadValText},
	             {&_SellBuyText, &weapon.SellBuyText}});
}

} // namespace Zarnok::UI
