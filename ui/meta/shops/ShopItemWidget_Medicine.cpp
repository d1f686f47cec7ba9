/*
 * Shows an aid-kit record: shared parts through SetupCommon, then the four medicine texts. The
 * record must not be null, as it is dereferenced first.
 */
#include "ui/meta/shops/ShopItemWidget_Medicine.h"

#include "platform/ui/Text.h"

namespace Zarnok::UI
{

void ShopItemWidget_Medicine::Setup(std::shared_ptr<const DataType> shown)
{
	const DataType& medicine = *shown;
	SetupCommon(shown);
	WriteLabels({{&_OwnedCountText, &medicine.OwnedCountText},
	             {&_HealAmountText, &medicine.HealAmountText},
	             {&_HealTimeText, &medicine.HealTimeText},
	             {&_BuyStatusText, &medicine.BuyStatusText}});
}

} // namespace Zarnok::UI
