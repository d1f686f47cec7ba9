#pragma once

#include <string>
#include <vector>

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace TavrikLib::SharedLogic::Modules
{
class EquipmentModule;
struct WeaponModuleState;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok
{
class Definitions;
struct BackpackDef;
struct BodyArmorDef;
struct MeleeWeaponDef;
struct RangeWeaponDef;
} // namespace Zarnok

namespace Zarnok::UI
{

/// One row of an item's stats: a name (a localisation key, or a text that is no key) and its value.
struct StatsDisplayInfo
{
	std::string name;
	std::string value;

	friend bool operator==(const StatsDisplayInfo&, const StatsDisplayInfo&) = default;
};

/// The stat rows the item info boxes show, numbers in invariant form. Damage and armour are shown as the
/// definitions store them (whole points, as the raid uses them); carrying weight is stored in grams and shown in
/// kilograms with one decimal.
namespace EquipmentStatRows
{

std::vector<StatsDisplayInfo> Of(const Zarnok::RangeWeaponDef& def);
/// The cooldown row's value is the localised "CooldownFormat" ({0}: the cooldown in one decimal).
std::vector<StatsDisplayInfo> Of(const Zarnok::MeleeWeaponDef& def, const TavrikLib::Localization::ILocalization& loc);
std::vector<StatsDisplayInfo> Of(const Zarnok::BodyArmorDef& def);
std::vector<StatsDisplayInfo> Of(const Zarnok::BackpackDef& def);
/// An owned module: one row per passive buff, the weapon holding it (two rows, when it is fitted), then the
/// "compatible_weapon" row and the subtypes of the weapons it fits.
std::vector<StatsDisplayInfo> Of(const TavrikLib::SharedLogic::Modules::WeaponModuleState& module,
                                 const TavrikLib::SharedLogic::Modules::EquipmentModule& equipment,
                                 const Zarnok::Definitions& defs, const TavrikLib::Localization::ILocalization& loc);

/// A buff value as shown: percentages times 100 with "%", at most one decimal, "+" before a positive value.
std::string BuffValueText(float value, bool percentage);

} // namespace EquipmentStatRows

} // namespace Zarnok::UI
