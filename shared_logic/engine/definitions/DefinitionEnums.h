/*
 * Gives fixed numbers to the coded columns of the design rows, so a stored value can be held under
 * a name. Every enumerator is listed twice, in its enum and in the ZARNOK_DESCRIBE_ENUM line below
 * it, and a new one has to go into both. The row structs value-initialise these members, so
 * whatever stands at 0 is what a default row holds.
 */
#pragma once

#include "platform/runtime/Enum.h"

#include <cstdint>

/// Enumerations of the design tables, with the values the pages store.
namespace Zarnok
{

// The values run from 0 to 12 without a gap and fit the one-byte type; a default ItemDef counts as
// Currency.
enum class ItemType : uint8_t
{
	Currency = 0,
	RangeWeapon = 1,
	Supply = 2,
	WeaponModule = 3,
	SellableLoot = 4,
	Material = 5,
	BodyArmor = 6,
	MeleeWeapon = 7,
	Backpack = 8,
	Buff = 9,
	Misc = 10,
	LooterDrone = 11,
	MonsterPart = 12,
};
ZARNOK_DESCRIBE_ENUM(ItemType, Currency, RangeWeapon, Supply, WeaponModule, SellableLoot, Material, BodyArmor,
                     MeleeWeapon, Backpack, Buff, Misc, LooterDrone, MonsterPart);

enum class CurrencyType : int32_t
{
	Soft = 0,
	Hard = 1,
};
ZARNOK_DESCRIBE_ENUM(CurrencyType, Soft, Hard);

enum class AmmoType : int32_t
{
	Pistol = 0,
	Rifle = 1,
	Shotgun = 2,
	// The number of ammunition types, not a type itself: an array indexed by AmmoType needs 3
	// places. CommonSettings::GetAmmoTotalMax throws for it.
	Count = 3,
};
ZARNOK_DESCRIBE_ENUM(AmmoType, Pistol, Rifle, Shotgun, Count);

/// Weapon classes as bit values.
enum class WeaponType : int32_t
{
	// Each value is a different power of two, so several classes fit in one integer mask: 1 for
	// Pistol plus 16 for Shotgun gives 17. 0 names no class.
	Pistol = 1,
	Smg = 2,
	AssaultRiffle = 4,
	SniperRiffle = 8,
	Shotgun = 16,
};
ZARNOK_DESCRIBE_ENUM(WeaponType, Pistol, Smg, AssaultRiffle, SniperRiffle, Shotgun);

enum class WeaponHoldType : int32_t
{
	// Counting starts at 1, so a default row holds neither value.
	Riffle = 1,
	Pistol = 2,
};
ZARNOK_DESCRIBE_ENUM(WeaponHoldType, Riffle, Pistol);

enum class WeaponModuleType : int32_t
{
	// The two negative values stand outside the numbering from 0, so a default row is Muzzle, not
	// NONE.
	ANY = -2,
	NONE = -1,
	Muzzle = 0,
	Stability = 1,
	Magazine = 2,
	Scope = 3,
};
ZARNOK_DESCRIBE_ENUM(WeaponModuleType, ANY, NONE, Muzzle, Stability, Magazine, Scope);

enum class SupplyType : int32_t
{
	AidKit = 0,
};
ZARNOK_DESCRIBE_ENUM(SupplyType, AidKit);

enum class ShopProductType : int32_t
{
	Weapon_Product = 0,
	Supply_Product = 1,
	WeaponModule_Product = 2,
};
ZARNOK_DESCRIBE_ENUM(ShopProductType, Weapon_Product, Supply_Product, WeaponModule_Product);

enum class MercOfferType : int32_t
{
	Free = 0,
	Premium = 1,
};
ZARNOK_DESCRIBE_ENUM(MercOfferType, Free, Premium);

enum class RankRewardType : int32_t
{
	Item = 0,
	Map = 1,
	// Recipe is 2 here but 1 in DailyRewardType, so the two enums can't be converted through their
	// numbers.
	Recipe = 2,
};
ZARNOK_DESCRIBE_ENUM(RankRewardType, Item, Map, Recipe);

enum class DailyQuestType : int32_t
{
	Extraction = 0,
	MonsterHunt = 1,
	BountyHunt = 2,
	Scrap = 3,
	Craft = 4,
	MeleeMastery = 5,
	CompleteAll = 6,
};
ZARNOK_DESCRIBE_ENUM(DailyQuestType, Extraction, MonsterHunt, BountyHunt, Scrap, Craft, MeleeMastery, CompleteAll);

enum class DailyRewardType : int32_t
{
	Item = 0,
	Recipe = 1,
};
ZARNOK_DESCRIBE_ENUM(DailyRewardType, Item, Recipe);

/// The game's stat ids (one byte); values 2 to 8, 13, 24 and 25 name no stat.
enum class StatId : uint8_t
{
	// 0 is no stat either, so a default PassiveBuffDef names none.
	Unit_Speed = 1,
	Weapon_MagazineCount = 9,
	Weapon_AmmoCount = 10,
	Weapon_AmmoLimited = 11,
	Weapon_ReloadingTime = 12,
	Weapon_BulletDamage = 14,
	Weapon_ArmorPenetration = 15,
	Weapon_BulletCount = 16,
	Weapon_ShootSpeed = 17,
	Weapon_ProjectileSpeed = 18,
	Weapon_ProjectileFlyDist = 19,
	Weapon_ProjectileLifetime = 20,
	Weapon_SpreadAngleMin = 21,
	Weapon_SpreadAngleMax = 22,
	Weapon_AA_WorkingAngle = 23,
	Weapon_AA_Intensity = 26,
	Weapon_BurstSpeed = 27,
	Weapon_BurstBulletCount = 28,
	Melee_Range = 29,
	Melee_Angle = 30,
	Melee_Damage_Min = 31,
	Melee_Damage_Max = 32,
	Melee_ArmorPenetration = 33,
	Melee_Cooldown = 34,
	Melee_CritDamageMult = 35,
	// This and the next value follow the Melee_ block, so a range check from 9 to 28 would miss
	// two Weapon_ stats.
	Weapon_SpreadAngeIncreasePerShot = 36,
	Weapon_SpreadAngleCap = 37,
};
ZARNOK_DESCRIBE_ENUM(StatId, Unit_Speed, Weapon_MagazineCount, Weapon_AmmoCount, Weapon_AmmoLimited,
                     Weapon_ReloadingTime, Weapon_BulletDamage, Weapon_ArmorPenetration, Weapon_BulletCount,
                     Weapon_ShootSpeed, Weapon_ProjectileSpeed, Weapon_ProjectileFlyDist, Weapon_ProjectileLifetime,
                     Weapon_SpreadAngleMin, Weapon_SpreadAngleMax, Weapon_AA_WorkingAngle, Weapon_AA_Intensity,
                     Weapon_BurstSpeed, Weapon_BurstBulletCount, Melee_Range, Melee_Angle, Melee_Damage_Min,
                     Melee_Damage_Max, Melee_ArmorPenetration, Melee_Cooldown, Melee_CritDamageMult,
                     Weapon_SpreadAngeIncreasePerShot, Weapon_SpreadAngleCap);

/// Kinds of buff values as the design data names them.
enum class BuffValueType : int32_t
{
	// 0 is a real kind; None is 7 and has to be set explicitly.
	NumericAbsolute = 0,
	NumericPercentage = 1,
	NumericReplacing = 2,
	IntNumericAbsolute = 3,
	IntNumericPercentage = 4,
	NumericAbsoluteRange = 5,
	NumericPercentageRange = 6,
	None = 7,
};
ZARNOK_DESCRIBE_ENUM(BuffValueType, NumericAbsolute, NumericPercentage, NumericReplacing, IntNumericAbsolute,
                     IntNumericPercentage, NumericAbsoluteRange, NumericPercentageRange, None);

} // namespace Zarnok
