/*
 * Fills the integer fields of CommonSettings from name and value rows, and picks the ammo limit
 * for an ammo type. A constant table pairs each setting name with a pointer to its field, and
 * loading looks up every row there before parsing its text. A row with an unknown name or a
 * non-integer value is logged and skipped, so one bad row does not stop the rest.
 */
#include "shared_logic/engine/definitions/CommonSettings.h"

#include "platform/core/Log.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/modules/records/DefsConverters.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Zarnok
{
namespace
{
using Setting = std::pair<std::string_view, int32_t CommonSettings::*>;

// Stringises the field's identifier, so the key in the table and the field it points to cannot
// drift apart.
#define ZARNOK_SETTING(name)                                                                                           \
	Setting                                                                                                            \
	{                                                                                                                  \
#name, &CommonSettings::name                                                                                   \
	}
constexpr std::array Settings = {
	ZARNOK_SETTING(DisassemblePrice_Hard),
	ZARNOK_SETTING(SellPrice_Soft),
	ZARNOK_SETTING(LooterDroneChargesLimit),
	ZARNOK_SETTING(LooterDroneRechargePrice),
	ZARNOK_SETTING(LooterDroneLoadCapacityBasic),
	ZARNOK_SETTING(LooterDroneLoadCapacityMax),
	ZARNOK_SETTING(LooterDroneBoostPricePerUnit),
	ZARNOK_SETTING(LooterDroneRoomCapacity),
	ZARNOK_SETTING(DurabilityLossOnExtract),
	ZARNOK_SETTING(DurabilityLossOnDeath),
	ZARNOK_SETTING(RankPointsOnDeath),
	ZARNOK_SETTING(RankPointsOnExtract),
	ZARNOK_SETTING(RankPointsDifficultyBonus),
	ZARNOK_SETTING(AmmoTotalMaxPistol),
	ZARNOK_SETTING(AmmoTotalMaxRifle),
	ZARNOK_SETTING(AmmoTotalMaxShotgun),
	ZARNOK_SETTING(FakeMultiplayerRaidsCount),
};
#undef ZARNOK_SETTING

// Exact, case-sensitive linear search. A null member pointer differs from every real one, even
// that of a field at offset zero, so it can mean "not found".
int32_t CommonSettings::*FindSetting(std::string_view name)
{
	for (const auto& [settingName, member] : Settings)
	{
		if (settingName == name)
		{
			return member;
		}
	}
	return nullptr;
}
} // namespace

void CommonSettings::OnAfterDeserialize(std::span<const CommonSettingsDef> defs)
{
	for (const CommonSettingsDef& def : defs)
	{
		int32_t CommonSettings::*member = FindSetting(def.Id);
		if (member == nullptr)
		{
			platform::core::Log::Warning("CommonSettings: no setting named '" + def.Id + "', row skipped");
			continue;
		}
		const std::optional<int32_t> value = TavrikLib::ServerShared::TryParseInt32(def.Value);
		if (!value)
		{
			platform::core::Log::Warning("CommonSettings: '" + def.Value + "' is not an integer for " + def.Id +
			                             ", row skipped");
			continue;
		}
		// Rows apply in order and the last valid one wins: "5" then "7" for SellPrice_Soft leaves
		// 7, while "5" then "x" leaves 5. A field without a valid row keeps its earlier value.
		this->*member = *value;
	}
}

int32_t CommonSettings::GetAmmoTotalMax(AmmoType ammoType) const
{
	switch (ammoType)
	{
		case AmmoType::Pistol:
			return AmmoTotalMaxPistol;
		case AmmoType::Rifle:
			return AmmoTotalMaxRifle;
		case AmmoType::Shotgun:
			return AmmoTotalMaxShotgun;
		// Count is no ammo type: it leaves the switch and reaches the throw, as does a value
		// outside the enumeration.
		case AmmoType::Count:
			break;
	}
	throw platform::runtime::NotImplementedError();
}

} // namespace Zarnok
