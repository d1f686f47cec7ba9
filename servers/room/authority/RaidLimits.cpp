/*
 * Derives from the loaded design definitions the bounds a raid unit is checked against, then
 * answers lookups on them. FromDefinitions makes a single pass per definition list, and the damage
 * cap is built bottom up: whether a buff raises bullet damage, whether a pool holds such a buff,
 * how many rolls a pool list gives, then the best gain per roll. The lookups only read the
 * finished tables and report an unknown index or id as an empty optional.
 */
#include "servers/room/authority/RaidLimits.h"

#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace servers::room::authority
{

namespace
{

// The most one rolled buff can add to a bullet of base damage: the best bullet-damage buff of the design data.
double LargestDamageGain(const Zarnok::Definitions& definitions, double base)
{
	double gain = 0.0;
	for (const Zarnok::PassiveBuffDef& buff : definitions.PassiveBuffDefs)
	{
		if (buff.StatId != Zarnok::StatId::Weapon_BulletDamage)
		{
			continue;
		}
		// Each kind is turned into points added to base so that they compare. With base 40, a
		// percentage of 0.25 gives 10, a replacing value of 55 gives 15 and a flat 12 gives 12, so
		// the gain is 15.
		switch (buff.BuffValueType)
		{
			case Zarnok::BuffValueType::NumericPercentage:
			case Zarnok::BuffValueType::IntNumericPercentage:
			case Zarnok::BuffValueType::NumericPercentageRange:
				gain = std::max(gain, base * buff.Value);
				break;
			case Zarnok::BuffValueType::NumericReplacing:
				gain = std::max(gain, buff.Value - base);
				break;
			default:
				gain = std::max(gain, static_cast<double>(buff.Value));
				break;
		}
	}
	return gain;
}

bool IsDamageBuff(const Zarnok::Definitions& definitions, const std::string& buffId)
{
	return std::ranges::any_of(definitions.PassiveBuffDefs, [&buffId](const Zarnok::PassiveBuffDef& buff)
	                           { return buff.Id == buffId && buff.StatId == Zarnok::StatId::Weapon_BulletDamage; });
}

bool PoolRaisesDamage(const Zarnok::Definitions& definitions, const std::string& poolId)
{
	return std::ranges::any_of(definitions.EquipmentBuffsPoolDefs, [&](const Zarnok::EquipmentBuffsPoolDef& row)
	                           { return row.BuffsPoolId == poolId && IsDamageBuff(definitions, row.PassiveBuffId); });
}

// Rows of a pool list whose pool can roll a bullet-damage buff: each row rolls one buff.
int DamageRolls(const Zarnok::Definitions& definitions, const std::string& poolListId)
{
	int rolls = 0;
	// Rows are counted, not distinct pools: two rows naming one damage pool are two rolls.
	for (const Zarnok::EquipmentBuffsPoolListDef& row : definitions.EquipmentBuffsPoolListDefs)
	{
		if (row.BuffsPoolListId == poolListId && PoolRaisesDamage(definitions, row.BuffsPoolId))
		{
			++rolls;
		}
	}
	return rolls;
}

} // namespace

RaidLimits RaidLimits::FromDefinitions(const Zarnok::Definitions& definitions)
{
	RaidLimits limits;
	for (const Zarnok::UnitDef& unit : definitions.UnitDefs)
	{
		limits.UnitHealth.push_back(unit.Health);
	}
	for (const Zarnok::BodyArmorDef& armor : definitions.BodyArmorDefs)
	{
		limits.BodyArmors.emplace_back(armor.Armor, armor.DamageReduction);
	}
	for (const Zarnok::ItemDef& item : definitions.ItemDefs)
	{
		limits.ItemTypes.emplace(item.Id, static_cast<uint8_t>(item.ItemType));
	}
	// The best module must be known before the weapon loop, which assumes it in every slot.
	int moduleRolls = 0;
	for (const Zarnok::WeaponModuleDef& module : definitions.WeaponModuleDefs)
	{
		moduleRolls = std::max(moduleRolls, DamageRolls(definitions, module.BuffsPoolListId));
	}
	double largest = 0.0;
	for (const Zarnok::RangeWeaponDef& weapon : definitions.RangeWeaponDefs)
	{
		// The weapon's own rolls and those of a module in every slot, each the best damage buff.
		const double base = weapon.BulletDamage;
		const int rolls = DamageRolls(definitions, weapon.GeneratedBuffsPoolListId) +
		                  std::max(weapon.ModulesSlotsCount, 0) * moduleRolls;
		// With base 40, a gain of 15, two own rolls and three slots of one roll each, the cap is
		// 40 + 5 * 15 = 115.
		largest = std::max(largest, std::ceil(base + rolls * LargestDamageGain(definitions, base)));
	}
	for (const Zarnok::MeleeWeaponDef& weapon : definitions.MeleeWeaponDefs)
	{
		// A backstab deals the multiple with the fraction dropped; a factor below 1 never raises the cap.
		const double factor = std::max(1.0, static_cast<double>(weapon.CritDamageMult));
		largest = std::max(largest, std::floor(factor * weapon.DamageMax));
	}
	// Clamped while still a double, since converting a value beyond int32_t is undefined.
	limits.MaxHitDamage = static_cast<int32_t>(std::min(largest, double{std::numeric_limits<int32_t>::max()}));
	return limits;
}

std::optional<int32_t> RaidLimits::HealthOf(int32_t unitDefIndex) const
{
	// The negative test comes first because the cast to size_t would hide the sign.
	if (unitDefIndex < 0 || static_cast<std::size_t>(unitDefIndex) >= UnitHealth.size())
	{
		return std::nullopt;
	}
	return UnitHealth[static_cast<std::size_t>(unitDefIndex)];
}

// Both numbers must come from the same row: with (50, 10) and (80, 20) defined, (50, 20) is
// unknown.
bool RaidLimits::IsKnownArmor(int32_t armor, int32_t damageReduction) const
{
	return (armor == 0 && damageReduction == 0) ||
	       std::ranges::find(BodyArmors, std::pair{armor, damageReduction}) != BodyArmors.end();
}

std::optional<uint8_t> RaidLimits::ItemTypeOf(std::string_view id) const
{
	const auto found = ItemTypes.find(id);
	if (found == ItemTypes.end())
	{
		return std::nullopt;
	}
	return found->second;
}

} // namespace servers::room::authority
