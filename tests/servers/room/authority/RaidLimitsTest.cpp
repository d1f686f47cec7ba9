/*
 * Checks how RaidLimits::FromDefinitions turns game definitions into the bounds the authority
 * holds clients to: the largest hit, unit health, known armour and item types. Most tests build a
 * small Definitions by hand, fill in the lists that matter and compare the derived values. The
 * last two load the design data from the ZARNOK_DESIGN_DATA folder, so a change to that data can
 * fail them without any change to the code.
 */
#include "servers/room/authority/RaidLimits.h"

#include "match/net/protocol/SharedRecords.h"
#include "servers/room/authority/EquipmentCheck.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

namespace servers::room::authority
{
namespace
{

// Sets the damage alone; the buff test adds a buff list and module slots to its own copy.
Zarnok::RangeWeaponDef Gun(int32_t damage)
{
	Zarnok::RangeWeaponDef gun;
	gun.BulletDamage = damage;
	return gun;
}

Zarnok::MeleeWeaponDef Blade(int32_t damageMax, float backstabFactor)
{
	Zarnok::MeleeWeaponDef blade;
	blade.DamageMax = damageMax;
	blade.CritDamageMult = backstabFactor;
	return blade;
}

TEST(RaidLimits, TheLargestHitIsTheLargestBulletOrBackstab)
{
	// MaxHit is the larger of the best bullet and the best backstab over both lists.
	struct Case
	{
		std::vector<Zarnok::RangeWeaponDef> Guns;
		std::vector<Zarnok::MeleeWeaponDef> Blades;
		int32_t MaxHit;
	};
	// Row 1: the backstab 30 x 2.0 = 60 beats the bullet's 40. Row 2: 90 beats 30 x 2.5 = 75 and
	// 45 x 1.0. Row 3: 33 x 1.5 = 49.5 becomes 49. With no weapons at all the limit is 0.
	const std::vector<Case> cases = {
		{{Gun(18), Gun(40)}, {Blade(30, 2.0f)}, 60},
		{{Gun(90)}, {Blade(30, 2.5f), Blade(45, 1.0f)}, 90},
		{{Gun(10)}, {Blade(33, 1.5f)}, 49}, // the fraction is dropped as a backstab drops it
		{{}, {Blade(45, 0.5f)}, 45},        // a factor below 1 leaves the plain damage
		{{}, {}, 0},
	};
	for (const Case& testCase : cases)
	{
		Zarnok::Definitions definitions;
		definitions.RangeWeaponDefs = testCase.Guns;
		definitions.MeleeWeaponDefs = testCase.Blades;
		EXPECT_EQ(RaidLimits::FromDefinitions(definitions).MaxHitDamage, testCase.MaxHit);
	}
}

TEST(RaidLimits, ABulletMayCarryEveryDamageBuffItsWeaponAndModulesCanRoll)
{
	Zarnok::Definitions definitions;
	definitions.PassiveBuffDefs = {
		{"Damage_5", Zarnok::StatId::Weapon_BulletDamage, Zarnok::BuffValueType::IntNumericPercentage, 0.05f},
		{"Damage_Plus3", Zarnok::StatId::Weapon_BulletDamage, Zarnok::BuffValueType::IntNumericAbsolute, 3.0f},
		{"Spread", Zarnok::StatId::Weapon_SpreadAngleMax, Zarnok::BuffValueType::NumericPercentage, 5.0f}};
	// The Weapon pool mixes a damage buff with a spread buff, the Stock pool holds spread alone. A
	// roll counts towards the limit if its pool can raise the damage.
	definitions.EquipmentBuffsPoolDefs = {{"Weapon", "Damage_5", 1}, {"Weapon", "Spread", 1}, {"Stock", "Spread", 1}};
	// The gun rolls once from a damage pool; each module up to twice (its stock row cannot raise the damage).
	definitions.EquipmentBuffsPoolListDefs = {
		{"GunList", "Weapon"}, {"ModuleList", "Weapon"}, {"ModuleList", "Weapon"}, {"ModuleList", "Stock"}};
	// Plain names a list that has no rows, so it brings no rolls and Muzzle, with two, is the
	// better module for both slots.
	definitions.WeaponModuleDefs = {{"Muzzle", "ModuleList", {}, {}}, {"Plain", "NoList", {}, {}}};
	Zarnok::RangeWeaponDef sniper = Gun(90);
	sniper.GeneratedBuffsPoolListId = "GunList";
	sniper.ModulesSlotsCount = 2;
	// Five rolls of 4.5 make 112.5. Rounding down to 112 would put the limit below the damage such
	// a gun can reach.
	definitions.RangeWeaponDefs = {sniper};
	// 1 + 2 x 2 rolls of the best gain (+4.5 from 5 %, better than +3): 90 + 22.5, rounded up.
	EXPECT_EQ(RaidLimits::FromDefinitions(definitions).MaxHitDamage, 113);
	// The modules and pools stay defined; without slots or a list of its own the gun can reach
	// none of them.
	sniper.ModulesSlotsCount = 0;
	sniper.GeneratedBuffsPoolListId.clear();
	definitions.RangeWeaponDefs = {sniper};
	EXPECT_EQ(RaidLimits::FromDefinitions(definitions).MaxHitDamage, 90) << "no rolls, no buff";
}

TEST(RaidLimits, UnitHealthAndArmourComeFromTheDefinitions)
{
	Zarnok::Definitions definitions;
	definitions.UnitDefs.resize(2);
	definitions.UnitDefs[0].Health = 100;
	definitions.UnitDefs[1].Health = 250;
	definitions.BodyArmorDefs.resize(1);
	definitions.BodyArmorDefs[0].Armor = 60;
	definitions.BodyArmorDefs[0].DamageReduction = 30;
	const RaidLimits limits = RaidLimits::FromDefinitions(definitions);

	EXPECT_EQ(limits.HealthOf(0), 100);
	EXPECT_EQ(limits.HealthOf(1), 250);
	// An index outside the list, past the end or negative, gives no value instead of a health of
	// 0.
	EXPECT_EQ(limits.HealthOf(2), std::nullopt);
	EXPECT_EQ(limits.HealthOf(-1), std::nullopt);
	// Wearing nothing counts as known although no definition says so. Otherwise armour and
	// reduction must match as a pair: 60 with 0 is refused although 60 exists.
	EXPECT_TRUE(limits.IsKnownArmor(0, 0));
	EXPECT_TRUE(limits.IsKnownArmor(60, 30));
	EXPECT_FALSE(limits.IsKnownArmor(60, 0));
	EXPECT_FALSE(limits.IsKnownArmor(2147483647, 30));
}

TEST(RaidLimits, ItemTypesAreLookedUpByExactId)
{
	Zarnok::Definitions definitions;
	definitions.ItemDefs.resize(2);
	definitions.ItemDefs[0].Id = "Melee_Knife";
	definitions.ItemDefs[0].ItemType = Zarnok::ItemType::MeleeWeapon;
	definitions.ItemDefs[1].Id = "Backpack_Bag";
	definitions.ItemDefs[1].ItemType = Zarnok::ItemType::Backpack;
	const RaidLimits limits = RaidLimits::FromDefinitions(definitions);

	// The result is the item type as the byte used in StorageItemData.
	EXPECT_EQ(limits.ItemTypeOf("Melee_Knife"), uint8_t{7});
	EXPECT_EQ(limits.ItemTypeOf("Backpack_Bag"), uint8_t{8});
	EXPECT_EQ(limits.ItemTypeOf("Melee_Knif"), std::nullopt);
	EXPECT_EQ(limits.ItemTypeOf("MELEE_KNIFE"), std::nullopt);
	EXPECT_EQ(limits.ItemTypeOf(""), std::nullopt);
}

TEST(RaidLimits, TheShippedDesignDataGivesAPlayerHeroAndABoundedHit)
{
	const RaidLimits limits = RaidLimits::FromDefinitions(
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::string(ZARNOK_DESIGN_DATA) + "/Definitions"));
	ASSERT_FALSE(limits.UnitHealth.empty());
	// A missing definition 0 turns into 0 and fails the comparison too.
	EXPECT_GT(limits.HealthOf(0).value_or(0), 0);
	EXPECT_GT(limits.MaxHitDamage, 0);
	// A loose ceiling, there to catch a limit so large that it would no longer bound anything.
	EXPECT_LT(limits.MaxHitDamage, 100000);
}

TEST(RaidLimits, EveryShippedWeaponArmourAndBackpackPassesTheEquipmentCheckInItsSlot)
{
	const Zarnok::Definitions definitions =
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::string(ZARNOK_DESIGN_DATA) + "/Definitions");
	const RaidLimits limits = RaidLimits::FromDefinitions(definitions);
	// front() is called on both lists below, which is undefined for an empty vector, so the test
	// has to stop here.
	ASSERT_FALSE(definitions.RangeWeaponDefs.empty());
	ASSERT_FALSE(definitions.MeleeWeaponDefs.empty());
	const auto item = [](const std::string& id, Zarnok::ItemType type)
	{
		ZarnokProtocol::StorageItemData data;
		data.id = id;
		data.type = static_cast<uint8_t>(type);
		data.durabilityPercent = 1.0f;
		return data;
	};
	// Encodes the set first, because CheckEquipment works on the bytes a client would send. The
	// reason it fills in is printed on failure.
	const auto check = [&limits](const std::vector<ZarnokProtocol::StorageItemData>& set)
	{
		std::string reason;
		EXPECT_TRUE(CheckEquipment(Wire::Encode(set), limits, reason)) << reason;
	};
	const ZarnokProtocol::StorageItemData knife =
		item(definitions.MeleeWeaponDefs.front().Id, Zarnok::ItemType::MeleeWeapon);
	// The slots are gun, melee weapon, armour and backpack, in that order. The loops vary one slot
	// at a time and keep a fixed gun or knife in the others; the armour and backpack slots may
	// stay empty.
	for (const Zarnok::RangeWeaponDef& weapon : definitions.RangeWeaponDefs)
	{
		check({item(weapon.Id, Zarnok::ItemType::RangeWeapon), knife, {}, {}});
	}
	const ZarnokProtocol::StorageItemData gun =
		item(definitions.RangeWeaponDefs.front().Id, Zarnok::ItemType::RangeWeapon);
	for (const Zarnok::MeleeWeaponDef& weapon : definitions.MeleeWeaponDefs)
	{
		check({gun, item(weapon.Id, Zarnok::ItemType::MeleeWeapon), {}, {}});
	}
	for (const Zarnok::BodyArmorDef& armor : definitions.BodyArmorDefs)
	{
		check({gun, knife, item(armor.Id, Zarnok::ItemType::BodyArmor), {}});
	}
	for (const Zarnok::BackpackDef& backpack : definitions.BackpackDefs)
	{
		check({gun, knife, {}, item(backpack.Id, Zarnok::ItemType::Backpack)});
	}
}

} // namespace
} // namespace servers::room::authority
