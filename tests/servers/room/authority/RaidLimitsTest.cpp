#include "servers/room/authority/RaidLimits.h"

#include "shared_logic/engine/Definitions.h"
#include "shared_logic/engine/DefinitionsUtils.h"

#include <gtest/gtest.h>

namespace servers::room::authority
{
namespace
{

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
	struct Case
	{
		std::vector<Zarnok::RangeWeaponDef> Guns;
		std::vector<Zarnok::MeleeWeaponDef> Blades;
		int32_t MaxHit;
	};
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
	EXPECT_EQ(limits.HealthOf(2), std::nullopt);
	EXPECT_EQ(limits.HealthOf(-1), std::nullopt);
	EXPECT_TRUE(limits.IsKnownArmor(0, 0));
	EXPECT_TRUE(limits.IsKnownArmor(60, 30));
	EXPECT_FALSE(limits.IsKnownArmor(60, 0));
	EXPECT_FALSE(limits.IsKnownArmor(2147483647, 30));
}

TEST(RaidLimits, TheShippedDesignDataGivesAPlayerHeroAndABoundedHit)
{
	const RaidLimits limits = RaidLimits::FromDefinitions(
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::string(ZARNOK_DESIGN_DATA) + "/Definitions"));
	ASSERT_FALSE(limits.UnitHealth.empty());
	EXPECT_GT(limits.HealthOf(0).value_or(0), 0);
	EXPECT_GT(limits.MaxHitDamage, 0);
	EXPECT_LT(limits.MaxHitDamage, 100000);
}

} // namespace
} // namespace servers::room::authority
