/*
 * Checks how rows of name and value text become integer settings and how ammo limits are read back
 * by type. The tests pass rows to OnAfterDeserialize, then read the fields directly or through
 * GetAmmoTotalMax. Rows act as patches on the object: a refused row leaves the earlier value
 * standing and is logged as a warning. The last test covers ammo types that have no limit to
 * return.
 */
#include "shared_logic/engine/definitions/CommonSettings.h"

#include "platform/core/LogCapture.h"
#include "platform/runtime/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Zarnok::AmmoType;
using Zarnok::CommonSettings;
using Zarnok::CommonSettingsDef;

TEST(CommonSettings, StartsAtZeroWithTheFixedBoostUnit)
{
	CommonSettings settings;
	settings.OnAfterDeserialize({});
	EXPECT_EQ(settings.GetAmmoTotalMax(AmmoType::Pistol), 0);
	EXPECT_EQ(settings.GetAmmoTotalMax(AmmoType::Rifle), 0);
	EXPECT_EQ(settings.GetAmmoTotalMax(AmmoType::Shotgun), 0);
	EXPECT_EQ(settings.LooterDroneChargesLimit, 0);
	EXPECT_EQ(CommonSettings::LooterDroneBoostUnit, 1000);
}

TEST(CommonSettings, AppliesRowsByExactNameWithTheLaterRowWinning)
{
	CommonSettings settings;
	// Spaces around a number and a leading sign are accepted, so " 120 " gives 120 and "+30" gives
	// 30. The LooterDroneBoostUnit row must change nothing, since that value is read through the
	// class and stays 1000.
	const std::vector<CommonSettingsDef> rows = {
		{"AmmoTotalMaxRifle", " 120 "},     {"AmmoTotalMaxPistol", "+30"},      {"DisassemblePrice_Hard", "-5"},
		{"FakeMultiplayerRaidsCount", "1"}, {"FakeMultiplayerRaidsCount", "4"}, {"LooterDroneBoostUnit", "7"},
		{"looterDroneChargesLimit", "9"},
	};
	settings.OnAfterDeserialize(rows);
	EXPECT_EQ(settings.GetAmmoTotalMax(AmmoType::Rifle), 120);
	EXPECT_EQ(settings.GetAmmoTotalMax(AmmoType::Pistol), 30);
	EXPECT_EQ(settings.DisassemblePrice_Hard, -5);
	EXPECT_EQ(settings.FakeMultiplayerRaidsCount, 4);
	EXPECT_EQ(settings.LooterDroneChargesLimit, 0) << "names are case-sensitive";
	EXPECT_EQ(CommonSettings::LooterDroneBoostUnit, 1000);
}

TEST(CommonSettings, UnparsableOrUnknownRowsKeepTheValueAndAreReported)
{
	CommonSettings settings;
	settings.OnAfterDeserialize(std::vector<CommonSettingsDef>{{"AmmoTotalMaxShotgun", "48"}});
	platform::core::LogCapture log;
	// 2147483648 is one past the largest signed 32-bit value. "1 000" shows that a space inside a
	// number is refused, although spaces around it are not.
	for (const char* bad : {"4.5", "1e3", "", "12abc", "2147483648", "1 000"})
	{
		settings.OnAfterDeserialize(std::vector<CommonSettingsDef>{{"AmmoTotalMaxShotgun", bad}});
		EXPECT_EQ(settings.AmmoTotalMaxShotgun, 48) << bad;
	}
	settings.OnAfterDeserialize(std::vector<CommonSettingsDef>{{"NoSuchSetting", "1"}});
	// Six refused values and one unknown name make 7; the row that set 48 was applied before the
	// capture began.
	EXPECT_EQ(log.Count(platform::core::LogLevel::Warning), 7u);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "NoSuchSetting"));
}

TEST(CommonSettings, AmmoTotalMaxOfCountIsNotImplemented)
{
	const CommonSettings settings;
	EXPECT_THROW(settings.GetAmmoTotalMax(AmmoType::Count), platform::runtime::NotImplementedError);
	EXPECT_THROW(settings.GetAmmoTotalMax(static_cast<AmmoType>(-1)), platform::runtime::NotImplementedError);
}

} // namespace
