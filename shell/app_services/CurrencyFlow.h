#pragma once

#include "platform/runtime/Enum.h"

#include <cstdint>

namespace Zarnok
{

/// Where gained money came from; the value names are the "Source" texts of "CurrencyGained".
enum class CurrencyGainSource : int32_t
{
	SoldLoot = 0,
	SoldItem = 1,
	DailyQuest = 2,
	DailyReward = 3,
	PremiumShop = 4,
};
ZARNOK_DESCRIBE_ENUM(CurrencyGainSource, SoldLoot, SoldItem, DailyQuest, DailyReward, PremiumShop);

/// What spent money paid for; the value names are the "Target" texts of "CurrencySpent".
enum class CurrencySpendTarget : int32_t
{
	Craft = 0,
	DisassembleItem = 1,
	PremiumShop = 2,
	AidKit = 3,
};
ZARNOK_DESCRIBE_ENUM(CurrencySpendTarget, Craft, DisassembleItem, PremiumShop, AidKit);

} // namespace Zarnok
