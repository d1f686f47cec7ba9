/*
 * Checks that an ammo reserve keeps a separate total for each type within zero and the int32_t
 * maximum, and that a change returns the amount applied, not the amount asked for.
 */
#include "match/combat/AmmoReserve.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using Zarnok::AmmoReserve;
using Zarnok::AmmoType;

TEST(AmmoReserve, ChangesReportWhatWasActuallyAddedOrSpentAtTheFloorAndTheTop)
{
	AmmoReserve reserve;
	reserve.Set(AmmoType::Rifle, 10);
	EXPECT_EQ(reserve.Change(AmmoType::Rifle, 5), 5);
	// The total here is 10 + 5 = 15, so asking for -20 takes 15 and returns -15.
	EXPECT_EQ(reserve.Change(AmmoType::Rifle, -20), -15) << "only what there was is spent";
	EXPECT_EQ(reserve.Total(AmmoType::Rifle), 0);
	EXPECT_EQ(reserve.Change(AmmoType::Rifle, -1), 0);
	reserve.Set(AmmoType::Rifle, std::numeric_limits<int32_t>::max() - 1);
	EXPECT_EQ(reserve.Change(AmmoType::Rifle, 10), 1) << "the total does not wrap";
	EXPECT_EQ(reserve.Total(AmmoType::Pistol), 0) << "types are kept apart";
}

TEST(AmmoReserve, NegativeTotalsAndUnknownTypesHoldNothing)
{
	AmmoReserve reserve;
	reserve.Set(AmmoType::Shotgun, -4);
	EXPECT_EQ(reserve.Total(AmmoType::Shotgun), 0);
	// Count, -1 and 77 lie outside the real types, so Set must drop the 9.
	for (const auto unknown : {AmmoType::Count, static_cast<AmmoType>(-1), static_cast<AmmoType>(77)})
	{
		reserve.Set(unknown, 9);
		EXPECT_EQ(reserve.Change(unknown, 3), 0);
		EXPECT_EQ(reserve.Total(unknown), 0);
	}
}

} // namespace
