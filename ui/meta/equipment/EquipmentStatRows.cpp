/*
 * Converts item definitions and owned weapon modules into name and value rows. Each overload of Of
 * serves one kind of item and fixes the order of its rows, with small helpers formatting the
 * numbers. The overloads for definitions put localisation keys into the names, whereas the one for
 * modules looks its texts up itself and returns them finished, so a caller has to cope with both
 * forms. Nothing is cached; rows are rebuilt from the arguments on each call.
 */
#include "ui/meta/equipment/EquipmentStatRows.h"

#include "libs/utils/LocalizationKeys.h"
#include "libs/utils/StringCache.h"
#include "platform/runtime/NumberFormat.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/EquipmentModule.h"

#include <algorithm>

namespace Zarnok::UI::EquipmentStatRows
{

namespace
{

std::string Whole(int32_t value)
{
	return std::to_string(value);
}

// The decimal is kept even when it is zero: 2 becomes "2.0".
std::string OneDecimal(double value)
{
	return platform::runtime::FormatDouble(value, "#0.0").value_or("");
}

// Decides whether BuffValueText scales the value and adds the percent sign; other value types are
// shown as plain numbers.
bool IsPercentage(Zarnok::BuffValueType type)
{
	return type == Zarnok::BuffValueType::NumericPercentage || type == Zarnok::BuffValueType::IntNumericPercentage;
}

} // namespace

std::string BuffValueText(float value, bool percentage)
{
	// A percentage is stored as a fraction: 0.15 becomes 15 and is shown as "+15%", while -0.05
	// gives "-5%". A plain 2.5 gives "+2.5".
	const double shown = percentage ? static_cast<double>(value) * 100.0 : static_cast<double>(value);
	std::string text = platform::runtime::FormatDouble(shown, "#0.#").value_or("");
	// Testing the text as well as the number catches small positive values that round to zero:
	// 0.04 formats as "0" and gets no plus sign.
	if (text != "0" && shown > 0.0)
	{
		text.insert(text.begin(), '+');
	}
	// Appended last, because the zero test above compares the bare digits.
	if (percentage)
	{
		text += '%';
	}
	return text;
}

std::vector<StatsDisplayInfo> Of(const Zarnok::RangeWeaponDef& def)
{
	return {{"Stats/Weapon_BulletDamage", Whole(def.BulletDamage)},
	        {"Stats/Weapon_AmmoCount", Whole(def.AmmoCount)},
	        {"Stats/Weapon_MagazineCount", Whole(def.MagazineCount)},
	        {"Stats/WeaponShootSpeed", platform::runtime::FloatToString(def.ShootSpeed)},
	        {"Stats/WeaponArmorPiercing", Whole(def.ArmorPenetration)}};
}

std::vector<StatsDisplayInfo> Of(const Zarnok::MeleeWeaponDef& def, const TavrikLib::Localization::ILocalization& loc)
{
	const std::string cooldown = OneDecimal(def.Cooldown);
	// Both damage bounds share one row: 10 and 20 give "10-20".
	return {{"Stats/Weapon_BulletDamage", Whole(def.DamageMin) + "-" + Whole(def.DamageMax)},
	        {"Stats/WeaponCooldown", StringCache::ConcatFormatClean(loc.Get("CooldownFormat"), cooldown)}};
}

std::vector<StatsDisplayInfo> Of(const Zarnok::BodyArmorDef& def)
{
	return {{"Stats/ArmorDamageReduction", Whole(def.DamageReduction)}, {"Stats/ArmorArmor", Whole(def.Armor)}};
}

std::vector<StatsDisplayInfo> Of(const Zarnok::BackpackDef& def)
{
	// Dividing as double keeps the fraction: 12500 grams give "12.5", where whole-number division
	// would lose the half.
	return {{"Stats/BackpackRoomCapacity", Whole(def.SlotsCount)},
	        {"Stats/BackpackLoadCapacity", OneDecimal(static_cast<double>(def.CarryingWeight) / 1000.0)}};
}

std::vector<StatsDisplayInfo> Of(const TavrikLib::SharedLogic::Modules::WeaponModuleState& module,
                                 const TavrikLib::SharedLogic::Modules::EquipmentModule& equipment,
                                 const Zarnok::Definitions& defs, const TavrikLib::Localization::ILocalization& loc)
{
	std::vector<StatsDisplayInfo> rows;
	// A module without a buff list is treated like one with an empty list. The loop keeps the
	// temporary vector alive until it ends.
	for (const std::optional<std::string>& buffId :
	     module.PassiveBuffs.value_or(std::vector<std::optional<std::string>>{}))
	{
		if (!buffId)
		{
			continue;
		}
		const Zarnok::PassiveBuffDef* buff = defs.PassiveBuffDefDict.At(*buffId);
		rows.push_back({loc.Get(LocalizationKeys::Stats::GetStatPath(buff->StatId)),
		                BuffValueText(buff->Value, IsPercentage(buff->BuffValueType))});
	}
	std::optional<std::string> holder;
	int32_t slotIndex = -1;
	// The call reports the holding weapon through holder; slotIndex is needed only for the
	// signature and is not shown.
	if (equipment.RangeWeaponModuleIsEquipped(module.AllocatedId, holder, slotIndex))
	{
		// Headings and plain lines are rows with an empty value, so their whole text sits in the
		// name.
		rows.push_back({"<b>" + loc.Get("installed_into") + "</b>", ""});
		const auto* weapon = equipment.GetEquipment_UNSAFE(holder);
		const Zarnok::ItemDef* const* weaponDef =
			weapon != nullptr && weapon->DefId.has_value() ? defs.ItemDefDict.Find(*weapon->DefId) : nullptr;
		// Falls back to the weapon's allocated id when its state or definition cannot be found.
		rows.push_back({"<b>" + (weaponDef != nullptr ? loc.Get((*weaponDef)->NameLocKey) : *holder) + "</b>", ""});
	}
	rows.push_back({loc.Get("compatible_weapon"), ""});
	std::vector<std::string> subtypes;
	for (const std::string& weaponId : equipment.GetFittingWeaponIds(module.AllocatedId))
	{
		std::string subtype = loc.Get(defs.RangeWeaponDefDict.At(weaponId)->WeaponSubtype);
		// Several fitting weapons can share a subtype. Comparing the localised texts lists each
		// one once, in order of first appearance, and drops empty translations.
		if (!subtype.empty() && std::find(subtypes.begin(), subtypes.end(), subtype) == subtypes.end())
		{
			subtypes.push_back(std::move(subtype));
		}
	}
	std::string joined;
	for (const std::string& subtype : subtypes)
	{
		// No entry is empty, so joined is empty only before the first one: "A" and "B" become "A,
		// B", with no leading comma.
		joined += joined.empty() ? subtype : ", " + subtype;
	}
	// Added even when no weapon fits, so the heading above is always followed by a row, possibly a
	// blank one.
	rows.push_back({joined, ""});
	return rows;
}

} // namespace Zarnok::UI::EquipmentStatRows
