#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <concepts>
#include <tuple>

namespace Zarnok
{

/// One stat-marked field of a configuration record: the field and its stat id. The stat built for it is a
/// Kuv::Stats::DefaultStat of the field's type (float, int or bool).
template <class TConfig, class TField>
struct StatMark
{
	TField TConfig::*Field;
	StatId Id;
};

/// A StatMark of field.
template <class TConfig, class TField>
constexpr StatMark<TConfig, TField> MarkStat(TField TConfig::*field, StatId id)
{
	return {field, id};
}

/// The stat-marked fields of a configuration record type, in declaration order: specialised per record type with
/// a static constexpr tuple Marks of StatMark.
template <class TConfig>
struct ConfigStats;

/// A configuration record whose fields become stats: it names its row by Id and lists its marks.
template <class TConfig>
concept StatsConfig = requires(const TConfig& config)
{
	{
		config.Id
		} -> std::convertible_to<std::string>;
	ConfigStats<TConfig>::Marks;
};

template <>
struct ConfigStats<RangeWeaponDef>
{
	static constexpr auto Marks = std::tuple{
		MarkStat(&RangeWeaponDef::MagazineCount, StatId::Weapon_MagazineCount),
		MarkStat(&RangeWeaponDef::AmmoCount, StatId::Weapon_AmmoCount),
		MarkStat(&RangeWeaponDef::AmmoLimited, StatId::Weapon_AmmoLimited),
		MarkStat(&RangeWeaponDef::ReloadingTime, StatId::Weapon_ReloadingTime),
		MarkStat(&RangeWeaponDef::BulletDamage, StatId::Weapon_BulletDamage),
		MarkStat(&RangeWeaponDef::ArmorPenetration, StatId::Weapon_ArmorPenetration),
		MarkStat(&RangeWeaponDef::BulletCount, StatId::Weapon_BulletCount),
		MarkStat(&RangeWeaponDef::ShootSpeed, StatId::Weapon_ShootSpeed),
		MarkStat(&RangeWeaponDef::BurstSpeed, StatId::Weapon_BurstSpeed),
		MarkStat(&RangeWeaponDef::BurstShotCount, StatId::Weapon_BurstBulletCount),
		MarkStat(&RangeWeaponDef::ProjectileSpeed, StatId::Weapon_ProjectileSpeed),
		MarkStat(&RangeWeaponDef::ProjectileFlyDist, StatId::Weapon_ProjectileFlyDist),
		MarkStat(&RangeWeaponDef::ProjectileLifetime, StatId::Weapon_ProjectileLifetime),
		MarkStat(&RangeWeaponDef::SpreadAngleMin, StatId::Weapon_SpreadAngleMin),
		MarkStat(&RangeWeaponDef::SpreadAngleMax, StatId::Weapon_SpreadAngleMax),
		MarkStat(&RangeWeaponDef::SpreadAngeIncreasePerShot, StatId::Weapon_SpreadAngeIncreasePerShot),
		MarkStat(&RangeWeaponDef::SpreadAngleCap, StatId::Weapon_SpreadAngleCap),
		MarkStat(&RangeWeaponDef::AA_WorkingAngle, StatId::Weapon_AA_WorkingAngle),
		MarkStat(&RangeWeaponDef::AA_Intensity, StatId::Weapon_AA_Intensity),
	};
};

template <>
struct ConfigStats<MeleeWeaponDef>
{
	static constexpr auto Marks = std::tuple{
		MarkStat(&MeleeWeaponDef::DamageMin, StatId::Melee_Damage_Min),
		MarkStat(&MeleeWeaponDef::DamageMax, StatId::Melee_Damage_Max),
	};
};

template <>
struct ConfigStats<UnitDef>
{
	static constexpr auto Marks = std::tuple{MarkStat(&UnitDef::Speed, StatId::Unit_Speed)};
};

} // namespace Zarnok
