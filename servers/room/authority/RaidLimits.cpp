#include "servers/room/authority/RaidLimits.h"

#include "shared_logic/engine/Definitions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace servers::room::authority
{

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
	double largest = 0.0;
	for (const Zarnok::RangeWeaponDef& weapon : definitions.RangeWeaponDefs)
	{
		largest = std::max(largest, static_cast<double>(weapon.BulletDamage));
	}
	for (const Zarnok::MeleeWeaponDef& weapon : definitions.MeleeWeaponDefs)
	{
		// A backstab deals the multiple with the fraction dropped; a factor below 1 never raises the cap.
		const double factor = std::max(1.0, static_cast<double>(weapon.CritDamageMult));
		largest = std::max(largest, std::floor(factor * weapon.DamageMax));
	}
	limits.MaxHitDamage = static_cast<int32_t>(std::min(largest, double{std::numeric_limits<int32_t>::max()}));
	return limits;
}

std::optional<int32_t> RaidLimits::HealthOf(int32_t unitDefIndex) const
{
	if (unitDefIndex < 0 || static_cast<std::size_t>(unitDefIndex) >= UnitHealth.size())
	{
		return std::nullopt;
	}
	return UnitHealth[static_cast<std::size_t>(unitDefIndex)];
}

bool RaidLimits::IsKnownArmor(int32_t armor, int32_t damageReduction) const
{
	return (armor == 0 && damageReduction == 0) ||
	       std::ranges::find(BodyArmors, std::pair{armor, damageReduction}) != BodyArmors.end();
}

} // namespace servers::room::authority
