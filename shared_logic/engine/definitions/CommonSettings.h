#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <cstdint>
#include <span>

namespace Zarnok
{

/// The game's global tuning numbers, set by name from the rows of the page "CommonSettings". Every setting is 0
/// until a row sets it.
struct CommonSettings
{
	int32_t DisassemblePrice_Hard = 0;
	int32_t SellPrice_Soft = 0;
	int32_t LooterDroneChargesLimit = 0;
	int32_t LooterDroneRechargePrice = 0;
	int32_t LooterDroneLoadCapacityBasic = 0;
	int32_t LooterDroneLoadCapacityMax = 0;
	int32_t LooterDroneBoostPricePerUnit = 0;
	/// Weight units in one priced boost unit; fixed, no row changes it.
	static constexpr int32_t LooterDroneBoostUnit = 1000;
	int32_t LooterDroneRoomCapacity = 0;
	int32_t DurabilityLossOnExtract = 0;
	int32_t DurabilityLossOnDeath = 0;
	int32_t RankPointsOnDeath = 0;
	int32_t RankPointsOnExtract = 0;
	int32_t RankPointsDifficultyBonus = 0;
	int32_t AmmoTotalMaxPistol = 0;
	int32_t AmmoTotalMaxRifle = 0;
	int32_t AmmoTotalMaxShotgun = 0;
	int32_t FakeMultiplayerRaidsCount = 0;

	/// Applies the rows in order: `Id` names a setting exactly (case-sensitive), `Value` is its decimal integer
	/// (sign and blanks around allowed). A later row for the same setting wins. A row naming no setting or holding
	/// an unparsable value changes nothing and is logged as a warning; the other rows still apply.
	void OnAfterDeserialize(std::span<const CommonSettingsDef> defs);

	/// The total ammunition cap of `ammoType`. Throws platform::runtime::NotImplementedError for any type other
	/// than Pistol, Rifle and Shotgun.
	int32_t GetAmmoTotalMax(AmmoType ammoType) const;
};

} // namespace Zarnok
