/*
 * Holds the design data as plain value rows: a struct for each kind of row, followed by a layout
 * that numbers its members from 0 in declaration order. Rows refer to one another by id text, not
 * by pointer, and Definitions::OnAfterDeserialize doesn't check that such an id exists. A table
 * with a dictionary takes its key from the member `Id`, which must be filled and unique within
 * that table. A new column needs both a member and a layout entry at the same position.
 */
#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <string>
#include <vector>

/// The rows of the design tables. Each member takes the page column of the same name; the layouts list the members
/// in column order for the page reader. A JSON null or empty array cell reads as an empty vector.
namespace Zarnok
{

// Items, currencies and equipment

struct ItemDef
{
	std::string Id;
	// The type is qualified because the member has the same name: unqualified, the name would
	// change its meaning inside the struct, which C++ forbids. The other enum members named after
	// their type follow the same pattern.
	Zarnok::ItemType ItemType{};
	int32_t Weight = 0;
	int32_t SellPrice = 0;
	int32_t Value = 0;
	std::string NameLocKey;
	std::string IconName;
};
ZARNOK_WIRE_RECORD(ItemDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, ItemType), ZARNOK_WIRE_KEY(2, Weight),
                   ZARNOK_WIRE_KEY(3, SellPrice), ZARNOK_WIRE_KEY(4, Value), ZARNOK_WIRE_KEY(5, NameLocKey),
                   ZARNOK_WIRE_KEY(6, IconName));

// There is no Id and so no dictionary: the row of a currency has to be searched for in the list,
// and a repeated CurrencyType is not rejected on load.
struct CurrencyDef
{
	Zarnok::CurrencyType CurrencyType{};
	std::string ItemId;
};
ZARNOK_WIRE_RECORD(CurrencyDef, ZARNOK_WIRE_KEY(0, CurrencyType), ZARNOK_WIRE_KEY(1, ItemId));

// The dictionary is keyed by Id, so several pieces of one item are a single row with a higher
// Count; a second row with the same Id fails the load.
struct StartItemDef
{
	std::string Id;
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(StartItemDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Count));

struct BackpackDef
{
	std::string Id;
	int32_t SlotsCount = 0;
	int32_t CarryingWeight = 0;
	// A design value shared by whoever looks up this row. The dictionary hands rows out as const,
	// so the wear of one owned piece has to be counted elsewhere.
	int32_t Durability = 0;
	int32_t RepairCost = 0;
};
ZARNOK_WIRE_RECORD(BackpackDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, SlotsCount),
                   ZARNOK_WIRE_KEY(2, CarryingWeight), ZARNOK_WIRE_KEY(3, Durability), ZARNOK_WIRE_KEY(4, RepairCost));

struct BodyArmorDef
{
	std::string Id;
	int32_t Armor = 0;
	int32_t DamageReduction = 0;
	int32_t Durability = 0;
	int32_t RepairCost = 0;
};
ZARNOK_WIRE_RECORD(BodyArmorDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Armor), ZARNOK_WIRE_KEY(2, DamageReduction),
                   ZARNOK_WIRE_KEY(3, Durability), ZARNOK_WIRE_KEY(4, RepairCost));

// Uniqueness is checked per table, so the same Id may stand here, in ItemDef and in AidKitDef and
// tie the three rows together.
struct SupplyDef
{
	std::string Id;
	Zarnok::SupplyType SupplyType{};
	bool UsedImmediately = false;
};
ZARNOK_WIRE_RECORD(SupplyDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, SupplyType),
                   ZARNOK_WIRE_KEY(2, UsedImmediately));

struct AidKitDef
{
	std::string Id;
	int32_t HealAmount = 0;
	// 0 in a default row and not range-checked on load, so code that divides by it has to test it
	// first.
	int32_t TicksCount = 0;
	float HealTime = 0.0f;
	float MovementSpeedDebuff = 0.0f;
	bool InterruptedWithDamage = false;
};
ZARNOK_WIRE_RECORD(AidKitDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, HealAmount), ZARNOK_WIRE_KEY(2, TicksCount),
                   ZARNOK_WIRE_KEY(3, HealTime), ZARNOK_WIRE_KEY(4, MovementSpeedDebuff),
                   ZARNOK_WIRE_KEY(5, InterruptedWithDamage));

struct PassiveBuffDef
{
	std::string Id;
	Zarnok::StatId StatId{};
	Zarnok::BuffValueType BuffValueType{};
	// One float serves all kinds of BuffValueType, the IntNumeric ones included; whole numbers
	// stay exact in it up to 16777216.
	float Value = 0.0f;
};
ZARNOK_WIRE_RECORD(PassiveBuffDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, StatId),
                   ZARNOK_WIRE_KEY(2, BuffValueType), ZARNOK_WIRE_KEY(3, Value));

// One row puts one buff into one pool, so a pool is the group of rows with the same BuffsPoolId.
// That id repeats by design, which is why it can't serve as a unique key.
struct EquipmentBuffsPoolDef
{
	std::string BuffsPoolId;
	std::string PassiveBuffId;
	int32_t Weight = 0;
};
ZARNOK_WIRE_RECORD(EquipmentBuffsPoolDef, ZARNOK_WIRE_KEY(0, BuffsPoolId), ZARNOK_WIRE_KEY(1, PassiveBuffId),
                   ZARNOK_WIRE_KEY(2, Weight));

// Adds a level above the pools: the rows sharing a BuffsPoolListId name the pools of that list.
// The path runs from list id to pool ids, then through EquipmentBuffsPoolDef to the passive buff
// ids.
struct EquipmentBuffsPoolListDef
{
	std::string BuffsPoolListId;
	std::string BuffsPoolId;
};
ZARNOK_WIRE_RECORD(EquipmentBuffsPoolListDef, ZARNOK_WIRE_KEY(0, BuffsPoolListId), ZARNOK_WIRE_KEY(1, BuffsPoolId));

// Weapons and weapon modules

struct RangeWeaponDef
{
	std::string Id;
	std::string VisualsName;
	std::string ShotProcessorType;
	Zarnok::AmmoType AmmoType{};
	// The default 0 matches no WeaponType enumerator, and the same goes for WeaponHoldType below;
	// AmmoType above defaults to Pistol instead.
	Zarnok::WeaponType WeaponType{};
	Zarnok::WeaponHoldType WeaponHoldType{};
	std::string WeaponSubtype;
	int32_t ModulesSlotsCount = 0;
	float FirstShotDelay = 0.0f;
	int32_t MagazineCount = 0;
	int32_t AmmoCount = 0;
	bool AmmoLimited = false;
	float ReloadingTime = 0.0f;
	int32_t BulletDamage = 0;
	int32_t ArmorPenetration = 0;
	int32_t BulletCount = 0;
	float ShootSpeed = 0.0f;
	float BurstSpeed = 0.0f;
	// StatId calls its burst count Weapon_BurstBulletCount, so pairing columns with stats by name
	// fails here, while it works for MagazineCount and Weapon_MagazineCount.
	int32_t BurstShotCount = 0;
	std::string ProjectileName;
	float ProjectileSpeed = 0.0f;
	float ProjectileFlyDist = 0.0f;
	float ProjectileLifetime = 0.0f;
	float SpreadAngleMin = 0.0f;
	float SpreadAngleMax = 0.0f;
	float SpreadAngeIncreasePerShot = 0.0f;
	float SpreadAngleCap = 0.0f;
	float AA_WorkingAngle = 0.0f;
	float AA_Intensity = 0.0f;
	std::string GeneratedBuffsPoolListId;
	std::string ModuleSlotsPoolTag;
	// Already separate strings, unlike the lists in UnitDef, which are kept as one comma-separated
	// text.
	std::vector<std::string> CompatibilityTags;
	std::string ShotSound;
	std::string DryShotSound;
	std::string ReloadingSound;
};
ZARNOK_WIRE_RECORD(RangeWeaponDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, VisualsName),
                   ZARNOK_WIRE_KEY(2, ShotProcessorType), ZARNOK_WIRE_KEY(3, AmmoType), ZARNOK_WIRE_KEY(4, WeaponType),
                   ZARNOK_WIRE_KEY(5, WeaponHoldType), ZARNOK_WIRE_KEY(6, WeaponSubtype),
                   ZARNOK_WIRE_KEY(7, ModulesSlotsCount), ZARNOK_WIRE_KEY(8, FirstShotDelay),
                   ZARNOK_WIRE_KEY(9, MagazineCount), ZARNOK_WIRE_KEY(10, AmmoCount), ZARNOK_WIRE_KEY(11, AmmoLimited),
                   ZARNOK_WIRE_KEY(12, ReloadingTime), ZARNOK_WIRE_KEY(13, BulletDamage),
                   ZARNOK_WIRE_KEY(14, ArmorPenetration), ZARNOK_WIRE_KEY(15, BulletCount),
                   ZARNOK_WIRE_KEY(16, ShootSpeed), ZARNOK_WIRE_KEY(17, BurstSpeed),
                   ZARNOK_WIRE_KEY(18, BurstShotCount), ZARNOK_WIRE_KEY(19, ProjectileName),
                   ZARNOK_WIRE_KEY(20, ProjectileSpeed), ZARNOK_WIRE_KEY(21, ProjectileFlyDist),
                   ZARNOK_WIRE_KEY(22, ProjectileLifetime), ZARNOK_WIRE_KEY(23, SpreadAngleMin),
                   ZARNOK_WIRE_KEY(24, SpreadAngleMax), ZARNOK_WIRE_KEY(25, SpreadAngeIncreasePerShot),
                   ZARNOK_WIRE_KEY(26, SpreadAngleCap), ZARNOK_WIRE_KEY(27, AA_WorkingAngle),
                   ZARNOK_WIRE_KEY(28, AA_Intensity), ZARNOK_WIRE_KEY(29, GeneratedBuffsPoolListId),
                   ZARNOK_WIRE_KEY(30, ModuleSlotsPoolTag), ZARNOK_WIRE_KEY(31, CompatibilityTags),
                   ZARNOK_WIRE_KEY(32, ShotSound), ZARNOK_WIRE_KEY(33, DryShotSound),
                   ZARNOK_WIRE_KEY(34, ReloadingSound));

struct MeleeWeaponDef
{
	std::string Id;
	// Stored as read: the load doesn't compare it with DamageMax. The same holds for the other
	// minimum and maximum pairs in these rows, so code that draws from such a range must itself
	// handle equal or reversed ends.
	int32_t DamageMin = 0;
	int32_t DamageMax = 0;
	int32_t ArmorPenetration = 0;
	float Range = 0.0f;
	float Angle = 0.0f;
	float Cooldown = 0.0f;
	// The default is 0, not 1, so a row that leaves it unset would turn 40 damage into 0 where
	// this is used as a factor.
	float CritDamageMult = 0.0f;
	std::string SlashEffectId;
	std::string CritSlashEffectId;
	int32_t Durability = 0;
	int32_t RepairCost = 0;
	std::string StartAttackSound;
	std::string AttackSound;
};
ZARNOK_WIRE_RECORD(MeleeWeaponDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, DamageMin), ZARNOK_WIRE_KEY(2, DamageMax),
                   ZARNOK_WIRE_KEY(3, ArmorPenetration), ZARNOK_WIRE_KEY(4, Range), ZARNOK_WIRE_KEY(5, Angle),
                   ZARNOK_WIRE_KEY(6, Cooldown), ZARNOK_WIRE_KEY(7, CritDamageMult), ZARNOK_WIRE_KEY(8, SlashEffectId),
                   ZARNOK_WIRE_KEY(9, CritSlashEffectId), ZARNOK_WIRE_KEY(10, Durability),
                   ZARNOK_WIRE_KEY(11, RepairCost), ZARNOK_WIRE_KEY(12, StartAttackSound),
                   ZARNOK_WIRE_KEY(13, AttackSound));

struct WeaponModuleDef
{
	std::string Id;
	std::string BuffsPoolListId;
	std::vector<std::string> CompatibilityTags;
	Zarnok::WeaponModuleType Type{};
};
ZARNOK_WIRE_RECORD(WeaponModuleDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, BuffsPoolListId),
                   ZARNOK_WIRE_KEY(2, CompatibilityTags), ZARNOK_WIRE_KEY(3, Type));

// Rows may share a Tag, since the table has no dictionary and nothing rejects a repeat.
struct WeaponModuleSlotPoolDef
{
	std::string Tag;
	// A float, unlike the whole-number Weight of the other row types. Totals have to be floats
	// too: 0.5 and 0.25 would both become 0 as integers.
	float Weight = 0.0f;
	int32_t MaxCount = 0;
	Zarnok::WeaponModuleType Type{};
};
ZARNOK_WIRE_RECORD(WeaponModuleSlotPoolDef, ZARNOK_WIRE_KEY(0, Tag), ZARNOK_WIRE_KEY(1, Weight),
                   ZARNOK_WIRE_KEY(2, MaxCount), ZARNOK_WIRE_KEY(3, Type));

// Links one tag with one weapon, so a tag that covers three weapons takes three rows. A repeated
// pair loads without an error.
struct WeaponModuleCompatibilityDef
{
	std::string Tag;
	std::string WeaponId;
};
ZARNOK_WIRE_RECORD(WeaponModuleCompatibilityDef, ZARNOK_WIRE_KEY(0, Tag), ZARNOK_WIRE_KEY(1, WeaponId));

// Units, AI and bots

struct UnitDef
{
	std::string Id;
	// Several ids in one cell, parted by commas. VisualsIds builds a new vector at each call, so
	// keep its result when looping over it.
	std::string Visuals;
	std::string AiTargetType;
	int32_t Health = 0;
	float Speed = 0.0f;
	float LookAroundSpeedCof = 0.0f;
	float ShootingSpeedCof = 0.0f;
	float SquatSpeedCof = 0.0f;
	float AccelerationTime = 0.0f;
	float DecelerationTime = 0.0f;
	float RotationDamping = 0.0f;
	float SelectionCircleRadius = 0.0f;
	std::string NameLocKey;
	std::string DescriptionLocKey;
	bool VisibleInBestiary = false;
	// "a,b" gives two ids through FoundOnMapIds. An empty text gives one empty id, so test this
	// text, not the size of the result, to find a unit with no map.
	std::string FoundOnMap;

	/// `FoundOnMap` split at every ',' (empty parts kept; an empty text gives one empty id).
	std::vector<std::string> FoundOnMapIds() const;
	/// `Visuals` split the same way.
	std::vector<std::string> VisualsIds() const;
};
ZARNOK_WIRE_RECORD(UnitDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Visuals), ZARNOK_WIRE_KEY(2, AiTargetType),
                   ZARNOK_WIRE_KEY(3, Health), ZARNOK_WIRE_KEY(4, Speed), ZARNOK_WIRE_KEY(5, LookAroundSpeedCof),
                   ZARNOK_WIRE_KEY(6, ShootingSpeedCof), ZARNOK_WIRE_KEY(7, SquatSpeedCof),
                   ZARNOK_WIRE_KEY(8, AccelerationTime), ZARNOK_WIRE_KEY(9, DecelerationTime),
                   ZARNOK_WIRE_KEY(10, RotationDamping), ZARNOK_WIRE_KEY(11, SelectionCircleRadius),
                   ZARNOK_WIRE_KEY(12, NameLocKey), ZARNOK_WIRE_KEY(13, DescriptionLocKey),
                   ZARNOK_WIRE_KEY(14, VisibleInBestiary), ZARNOK_WIRE_KEY(15, FoundOnMap));

struct UnitVisualsDef
{
	std::string Id;
	std::string Sound_FootSteps;
	std::string Sound_Impact;
	std::string Sound_Death;
	std::string Sound_Scream;
};
ZARNOK_WIRE_RECORD(UnitVisualsDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Sound_FootSteps),
                   ZARNOK_WIRE_KEY(2, Sound_Impact), ZARNOK_WIRE_KEY(3, Sound_Death), ZARNOK_WIRE_KEY(4, Sound_Scream));

// A repeated UnitId is not rejected on load, so code that wants a single default has to settle
// which row counts.
struct UnitWeaponDefaultDef
{
	std::string UnitId;
	std::string RangedWeaponId;
	std::string MeleeWeaponId;
};
ZARNOK_WIRE_RECORD(UnitWeaponDefaultDef, ZARNOK_WIRE_KEY(0, UnitId), ZARNOK_WIRE_KEY(1, RangedWeaponId),
                   ZARNOK_WIRE_KEY(2, MeleeWeaponId));

// The dictionary key is Id alone, not the pair with MonsterUnitId: the same part can't be listed
// for two monsters, because the second row would count as a duplicate.
struct MonsterPartDef
{
	std::string MonsterUnitId;
	std::string Id;
	int32_t PartsRequired = 0;
};
ZARNOK_WIRE_RECORD(MonsterPartDef, ZARNOK_WIRE_KEY(0, MonsterUnitId), ZARNOK_WIRE_KEY(1, Id),
                   ZARNOK_WIRE_KEY(2, PartsRequired));

// The only column is Type, not Id, so the table has no dictionary. UnitDef::AiTargetType is free
// text and is not checked against these rows.
struct AITargetTypeDef
{
	std::string Type;
};
ZARNOK_WIRE_RECORD(AITargetTypeDef, ZARNOK_WIRE_KEY(0, Type));

struct AITargetPriorityDef
{
	std::string Id;
	// The row doesn't fix the length, and it may be empty, so check the size before indexing.
	std::vector<int32_t> Priorities;
};
ZARNOK_WIRE_RECORD(AITargetPriorityDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Priorities));

// Has the same shape as AITargetPriorityDef but its own page and dictionary, so an Id may appear
// in both without a clash.
struct AINoisePriorityDef
{
	std::string Id;
	std::vector<int32_t> Priorities;
};
ZARNOK_WIRE_RECORD(AINoisePriorityDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Priorities));

// Declares just the preset's name. Its items and maps stand in the two row types below, joined by
// PresetId; a preset without such rows still loads.
struct BotEquipmentPresetDef
{
	std::string Id;
};
ZARNOK_WIRE_RECORD(BotEquipmentPresetDef, ZARNOK_WIRE_KEY(0, Id));

struct BotEquipmentPresetItemDef
{
	std::string PresetId;
	std::string ItemId;
};
ZARNOK_WIRE_RECORD(BotEquipmentPresetItemDef, ZARNOK_WIRE_KEY(0, PresetId), ZARNOK_WIRE_KEY(1, ItemId));

struct BotEquipmentPresetMapDef
{
	std::string PresetId;
	std::string MapId;
	// Belongs to the pair of preset and map, so one preset can weigh 10 on one map and 1 on
	// another.
	int32_t Weight = 0;
};
ZARNOK_WIRE_RECORD(BotEquipmentPresetMapDef, ZARNOK_WIRE_KEY(0, PresetId), ZARNOK_WIRE_KEY(1, MapId),
                   ZARNOK_WIRE_KEY(2, Weight));

// Has the columns of BotEquipmentPresetItemDef, but no table declares these presets: one exists
// through its item rows alone.
struct CheatEquipmentPresetDef
{
	std::string PresetId;
	std::string ItemId;
};
ZARNOK_WIRE_RECORD(CheatEquipmentPresetDef, ZARNOK_WIRE_KEY(0, PresetId), ZARNOK_WIRE_KEY(1, ItemId));

struct NicknameDef
{
	std::string Nickname;
};
ZARNOK_WIRE_RECORD(NicknameDef, ZARNOK_WIRE_KEY(0, Nickname));

// Maps and loot

struct MapDef
{
	std::string Id;
	std::string SceneName;
	bool IsUnlockedByDefault = false;
	bool IsHidden = false;
	int32_t RadiationRise = 0;
};
ZARNOK_WIRE_RECORD(MapDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, SceneName),
                   ZARNOK_WIRE_KEY(2, IsUnlockedByDefault), ZARNOK_WIRE_KEY(3, IsHidden),
                   ZARNOK_WIRE_KEY(4, RadiationRise));

// Links one map with one mob, and both ids may repeat across rows. UnitDef::FoundOnMap is a
// separate text; the load doesn't bring the two into step.
struct MapMobDef
{
	std::string MapId;
	std::string MobId;
};
ZARNOK_WIRE_RECORD(MapMobDef, ZARNOK_WIRE_KEY(0, MapId), ZARNOK_WIRE_KEY(1, MobId));

struct LootableDef
{
	std::string Id;
	int32_t InspectionTime = 0;
	int32_t ItemsMin = 0;
	int32_t ItemsMax = 0;
	float AidkitChance = 0.0f;
	float CurrencyHardChance = 0.0f;
	std::string AmmoPreset;
};
ZARNOK_WIRE_RECORD(LootableDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, InspectionTime),
                   ZARNOK_WIRE_KEY(2, ItemsMin), ZARNOK_WIRE_KEY(3, ItemsMax), ZARNOK_WIRE_KEY(4, AidkitChance),
                   ZARNOK_WIRE_KEY(5, CurrencyHardChance), ZARNOK_WIRE_KEY(6, AmmoPreset));

struct LootableMappingDef
{
	std::string LootableId;
	std::string ItemId;
	int32_t Weight = 0;
	bool PoolPersistent = false;
	// {"a", "b"} and {"b"} intersect through "b". A row that has tags also intersects itself, so a
	// pairwise comparison has to skip the row being tested.
	std::vector<std::string> ExclusionTags;

	/// True when a tag of this row equals (exactly) a tag of `other`; false when either has none.
	bool ExclusionTagsIntersect(const LootableMappingDef& other) const;
};
ZARNOK_WIRE_RECORD(LootableMappingDef, ZARNOK_WIRE_KEY(0, LootableId), ZARNOK_WIRE_KEY(1, ItemId),
                   ZARNOK_WIRE_KEY(2, Weight), ZARNOK_WIRE_KEY(3, PoolPersistent), ZARNOK_WIRE_KEY(4, ExclusionTags));

// Rows with the same Tag form one preset, so it can hold a row for each AmmoType with its own
// chance and amounts.
struct AmmoLootPresetDef
{
	std::string Tag;
	Zarnok::AmmoType AmmoType{};
	float AmmoChance = 0.0f;
	int32_t AmmoMin = 0;
	int32_t AmmoMax = 0;
};
ZARNOK_WIRE_RECORD(AmmoLootPresetDef, ZARNOK_WIRE_KEY(0, Tag), ZARNOK_WIRE_KEY(1, AmmoType),
                   ZARNOK_WIRE_KEY(2, AmmoChance), ZARNOK_WIRE_KEY(3, AmmoMin), ZARNOK_WIRE_KEY(4, AmmoMax));

// Economy

struct CraftDef
{
	std::string Id;
	// Leads to the ProductComponentDef rows with the same ProductId. DisassemblingDef uses the
	// same kind of key, so crafting and disassembling can share one component list.
	std::string ProductId;
	int32_t Price = 0;
};
ZARNOK_WIRE_RECORD(CraftDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, ProductId), ZARNOK_WIRE_KEY(2, Price));

struct DisassemblingDef
{
	std::string Id;
	std::string ProductId;
};
ZARNOK_WIRE_RECORD(DisassemblingDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, ProductId));

// One component per row: a product made of three materials takes three rows. Equal CountMin and
// CountMax describe a fixed amount.
struct ProductComponentDef
{
	std::string ProductId;
	std::string ItemId;
	int32_t CountMin = 0;
	int32_t CountMax = 0;
};
ZARNOK_WIRE_RECORD(ProductComponentDef, ZARNOK_WIRE_KEY(0, ProductId), ZARNOK_WIRE_KEY(1, ItemId),
                   ZARNOK_WIRE_KEY(2, CountMin), ZARNOK_WIRE_KEY(3, CountMax));

struct ShopProductDef
{
	std::string Id;
	// The two prices are independent columns. 0 is also the default, so an unset price can't be
	// told from a price of 0.
	int32_t SoftPrice = 0;
	int32_t HardPrice = 0;
	Zarnok::ShopProductType ShopProductType{};
};
ZARNOK_WIRE_RECORD(ShopProductDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, SoftPrice), ZARNOK_WIRE_KEY(2, HardPrice),
                   ZARNOK_WIRE_KEY(3, ShopProductType));

struct PremiumItemDef
{
	std::string Id;
	std::string SkuId;
	int32_t Price = 0;
	std::string ProductTag;
	std::string Name;
	std::string Description;
	std::string Icon;
};
ZARNOK_WIRE_RECORD(PremiumItemDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, SkuId), ZARNOK_WIRE_KEY(2, Price),
                   ZARNOK_WIRE_KEY(3, ProductTag), ZARNOK_WIRE_KEY(4, Name), ZARNOK_WIRE_KEY(5, Description),
                   ZARNOK_WIRE_KEY(6, Icon));

struct PremiumShopItemDef
{
	std::string Id;
	std::string TabId;
	std::string Name;
	std::string Description;
	std::string SkuId;
	std::string Icon;
	std::string ClaimGroupId;
	int32_t Discount = 0;
	// Plain text in spite of its name: it is not the enum Zarnok::ItemType, and the load doesn't
	// check it.
	std::string ItemType;
	// Worded as a negative, so the default false means consumable.
	bool NonConsumable = false;
};
ZARNOK_WIRE_RECORD(PremiumShopItemDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, TabId), ZARNOK_WIRE_KEY(2, Name),
                   ZARNOK_WIRE_KEY(3, Description), ZARNOK_WIRE_KEY(4, SkuId), ZARNOK_WIRE_KEY(5, Icon),
                   ZARNOK_WIRE_KEY(6, ClaimGroupId), ZARNOK_WIRE_KEY(7, Discount), ZARNOK_WIRE_KEY(8, ItemType),
                   ZARNOK_WIRE_KEY(9, NonConsumable));

// Joined by Tag instead of Id, so several chest rewards may carry the same tag.
struct PremiumShopClaimDef
{
	std::string Tag;
	std::string ChestRewardId;
};
ZARNOK_WIRE_RECORD(PremiumShopClaimDef, ZARNOK_WIRE_KEY(0, Tag), ZARNOK_WIRE_KEY(1, ChestRewardId));

// Progression, quests and mercenaries

struct RankDef
{
	std::string Id;
	// Ranks stay in page order and are not sorted by points, so code that walks the list and stops
	// at the first unmet rank depends on rising rows.
	int32_t RequiredPoints = 0;
	std::string NameLocKey;
	std::string IconName;
};
ZARNOK_WIRE_RECORD(RankDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, RequiredPoints), ZARNOK_WIRE_KEY(2, NameLocKey),
                   ZARNOK_WIRE_KEY(3, IconName));

struct RankRewardDef
{
	std::string RankId;
	Zarnok::RankRewardType RewardType{};
	// Text for every RewardType, so a number held here has to be parsed by whoever hands out the
	// reward; the load doesn't check it against the type.
	std::string RewardParamA;
	std::string RewardParamB;
};
ZARNOK_WIRE_RECORD(RankRewardDef, ZARNOK_WIRE_KEY(0, RankId), ZARNOK_WIRE_KEY(1, RewardType),
                   ZARNOK_WIRE_KEY(2, RewardParamA), ZARNOK_WIRE_KEY(3, RewardParamB));

struct DailyQuestDef
{
	std::string Id;
	Zarnok::DailyQuestType Type{};
	int32_t TargetPoints = 0;
	std::string TargetId;
	std::string RewardId;
	int32_t RewardAmount = 0;
	// Not checked on load. With a default of 0, a draw by weight must handle a total of 0.
	int32_t Weight = 0;
};
ZARNOK_WIRE_RECORD(DailyQuestDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Type), ZARNOK_WIRE_KEY(2, TargetPoints),
                   ZARNOK_WIRE_KEY(3, TargetId), ZARNOK_WIRE_KEY(4, RewardId), ZARNOK_WIRE_KEY(5, RewardAmount),
                   ZARNOK_WIRE_KEY(6, Weight));

// Built like RankRewardDef, but the type is numbered differently: 1 is Recipe here and Map there.
struct DailyRewardDef
{
	Zarnok::DailyRewardType Type{};
	std::string ParamA;
	std::string ParamB;
};
ZARNOK_WIRE_RECORD(DailyRewardDef, ZARNOK_WIRE_KEY(0, Type), ZARNOK_WIRE_KEY(1, ParamA), ZARNOK_WIRE_KEY(2, ParamB));

struct MercOfferDef
{
	std::string Id;
	Zarnok::CurrencyType PriceType{};
	int32_t PriceAmount = 0;
	int32_t MinRankPoints = 0;
	int32_t MaxRankPoints = 0;
	int32_t Weight = 0;
	// Not tied to the price columns: a Free offer can still carry a PriceAmount, and the load
	// accepts it.
	Zarnok::MercOfferType PoolType{};
};
ZARNOK_WIRE_RECORD(MercOfferDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, PriceType), ZARNOK_WIRE_KEY(2, PriceAmount),
                   ZARNOK_WIRE_KEY(3, MinRankPoints), ZARNOK_WIRE_KEY(4, MaxRankPoints), ZARNOK_WIRE_KEY(5, Weight),
                   ZARNOK_WIRE_KEY(6, PoolType));

// Links one item with one offer, so an offer's equipment is the group of rows with its OfferId; an
// offer without rows has none.
struct MercOfferEquipmentDef
{
	std::string OfferId;
	std::string ItemId;
};
ZARNOK_WIRE_RECORD(MercOfferEquipmentDef, ZARNOK_WIRE_KEY(0, OfferId), ZARNOK_WIRE_KEY(1, ItemId));

struct MercPersonalityDef
{
	std::string Id;
	std::string NameKey;
	std::string AvatarSprite;
};
ZARNOK_WIRE_RECORD(MercPersonalityDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, NameKey),
                   ZARNOK_WIRE_KEY(2, AvatarSprite));

// Settings

struct CommonSettingsDef
{
	// Names a CommonSettings field and may repeat, as this table has no dictionary: with "5" and
	// then "7" for one setting, 7 stays.
	std::string Id;
	// Kept as text and turned into a number by CommonSettings::OnAfterDeserialize: " 12 " gives
	// 12, while "abc" leaves the setting as it was.
	std::string Value;
};
ZARNOK_WIRE_RECORD(CommonSettingsDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Value));

} // namespace Zarnok
