/*
 * Checks how item definitions and buff values turn into the text of stat rows. Definitions are
 * filled by hand and passed to EquipmentStatRows, and the returned rows are compared as a whole,
 * so a changed key, number format or row order fails a test. The melee rows also need a
 * localization, because their cooldown row is built from a translated pattern. CooldownTexts
 * supplies such a pattern and lets a test swap it between calls.
 */
#include "shared_logic/engine/definitions/DefinitionRecords.h"
#include "tests/ui/meta/MetaTestSupport.h"
#include "ui/meta/equipment/EquipmentStatRows.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

TEST(EquipmentStatRows, BuffValuesShowSignPercentAndAtMostOneDecimal)
{
	struct Case
	{
		float value;
		bool percentage;
		const char* shown;
	};
	// Percentages are fractions scaled by 100, so 0.125 shows as +12.5%. Rounding decides the
	// sign: 0.04 rounds to 0 and so gets no plus, while 1.25 rounds up to +1.3.
	for (const Case& c : {Case{0.15f, true, "+15%"}, Case{-2.0f, false, "-2"}, Case{0.0f, false, "0"},
	                      Case{0.0f, true, "0%"}, Case{-0.1f, true, "-10%"}, Case{0.125f, true, "+12.5%"},
	                      Case{1.25f, false, "+1.3"}, Case{0.04f, false, "0"}})
	{
		EXPECT_EQ(EquipmentStatRows::BuffValueText(c.value, c.percentage), c.shown) << c.value << " " << c.percentage;
	}
}

TEST(EquipmentStatRows, EquipmentRowsUseTheStatKeysAndInvariantNumbers)
{
	RangeWeaponDef rifle;
	rifle.BulletDamage = 18;
	rifle.AmmoCount = 60;
	rifle.MagazineCount = 15;
	rifle.ShootSpeed = 2.5f;
	rifle.ArmorPenetration = 5;
	EXPECT_EQ(EquipmentStatRows::Of(rifle),
	          (std::vector<StatsDisplayInfo>{{"Stats/Weapon_BulletDamage", "18"},
	                                         {"Stats/Weapon_AmmoCount", "60"},
	                                         {"Stats/Weapon_MagazineCount", "15"},
	                                         {"Stats/WeaponShootSpeed", "2.5"},
	                                         {"Stats/WeaponArmorPiercing", "5"}}));

	MeleeWeaponDef knife;
	knife.DamageMin = 20;
	knife.DamageMax = 30;
	knife.Cooldown = 0.75f;
	testing::KeyLocalization keys;
	EXPECT_EQ(EquipmentStatRows::Of(knife, keys),
	          (std::vector<StatsDisplayInfo>{{"Stats/Weapon_BulletDamage", "20-30"},
	                                         {"Stats/WeaponCooldown", "CooldownFormat"}}))
		<< "a format without {0} stays as it is";

	BodyArmorDef armour;
	armour.DamageReduction = 10;
	armour.Armor = 20;
	EXPECT_EQ(EquipmentStatRows::Of(armour), (std::vector<StatsDisplayInfo>{{"Stats/ArmorDamageReduction", "10"},
	                                                                        {"Stats/ArmorArmor", "20"}}));

	BackpackDef bag;
	bag.SlotsCount = 6;
	// 15250 / 1000 = 15.25, which rounds up to 15.3 at one decimal.
	bag.CarryingWeight = 15250;
	EXPECT_EQ(EquipmentStatRows::Of(bag), (std::vector<StatsDisplayInfo>{{"Stats/BackpackRoomCapacity", "6"},
	                                                                      {"Stats/BackpackLoadCapacity", "15.3"}}))
		<< "grams shown as kilograms with a point";
}

/// "CooldownFormat" is "{0} s"; other keys are themselves.
class CooldownTexts final : public TavrikLib::Localization::ILocalization
{
public:
	const std::string& CurrentLocale() const override { return locale; }
	void SetCurrentLocale(std::string_view /*value*/) override {}
	platform::core::SystemLanguage CurrentLanguage() const override { return {}; }
	const std::vector<std::string>& Languages() const override { return languages; }
	std::string Get(std::string_view key) const override { return key == "CooldownFormat" ? text : std::string(key); }
	// Returns the raw pattern and ignores the arguments, so whatever replaces {0} in the expected
	// values is the code under test, not this class.
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> /*args*/) const override
	{
		return Get(key);
	}
	std::string text = "{0} s";

private:
	std::string locale = "en_US";
	std::vector<std::string> languages{"en_US"};
};

TEST(EquipmentStatRows, TheCooldownFormatFromDataIsFilledSafely)
{
	MeleeWeaponDef bat;
	bat.Cooldown = 1.25f;
	CooldownTexts texts;
	// Index 1 is the cooldown row, which follows the damage row. The 1.25 is rounded to 1.3 before
	// it goes into the pattern.
	EXPECT_EQ(EquipmentStatRows::Of(bat, texts)[1].value, "1.3 s");
	// There is a single argument, so {1} has nothing to take, and the last brace is never closed.
	// Both must survive while {0} between them is still replaced.
	texts.text = "{1} {0} {";
	EXPECT_EQ(EquipmentStatRows::Of(bat, texts)[1].value, "{1} 1.3 {") << "a bad index or brace stays as written";
}

} // namespace
} // namespace Zarnok::UI
