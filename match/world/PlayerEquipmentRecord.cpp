/*
 * Builds the record of a hero's equipment from the equipment module and the definitions. It holds
 * four entries in a fixed order: ranged weapon, melee weapon, body armour, backpack. A slot
 * without a usable item still gets an entry, so positions keep their meaning. RangedWeaponEntry
 * also gathers modules and buffs, while PlainEntry serves the other slots; both start from
 * Equipped and reject items whose definition is unknown.
 */
#include "match/world/PlayerEquipmentRecord.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/EquipmentModule.h"

#include <optional>
#include <string>

namespace Zarnok
{

namespace
{

using TavrikLib::SharedLogic::Modules::EquipmentModule;
using TavrikLib::SharedLogic::Modules::EquipmentState;
using TavrikLib::SharedLogic::Modules::RangeWeaponModuleData;
using TavrikLib::SharedLogic::Modules::RangeWeaponState;
using TavrikLib::SharedLogic::Modules::SlotType;
using TavrikLib::SharedLogic::Modules::StorageItemData;

constexpr const char* DefaultBackpackId = "Backpack_Default";

// The result is a position in rows, so it can be read back only against the same rows in the same
// order.
template <class Def>
std::optional<int32_t> IndexOf(const std::vector<Def>& rows, const std::string& id)
{
	for (size_t index = 0; index < rows.size(); ++index)
	{
		if (rows[index].Id == id)
		{
			return static_cast<int32_t>(index);
		}
	}
	return std::nullopt;
}

/// Indexes into PassiveBuffDefs of the buff ids that exist (a null id is none); null when there is no list.
std::optional<std::vector<int32_t>> BuffIndexes(const std::optional<std::vector<std::optional<std::string>>>& buffs,
                                                const Definitions& defs)
{
	// A missing list stays null and is not turned into an empty one, so the two remain
	// distinguishable.
	if (!buffs)
	{
		return std::nullopt;
	}
	std::vector<int32_t> indexes;
	for (const std::optional<std::string>& buff : *buffs)
	{
		// Null and unknown ids are skipped without a gap: three ids with one unknown give two
		// indexes.
		if (const std::optional<int32_t> index = buff ? IndexOf(defs.PassiveBuffDefs, *buff) : std::nullopt)
		{
			indexes.push_back(*index);
		}
	}
	return indexes;
}

// Looks up in two steps, from slot to allocated id and from that id to its state; an empty slot
// gives nullptr.
const EquipmentState* Equipped(const EquipmentModule& equipment, SlotType slot)
{
	const std::optional<std::string> allocatedId = equipment.GetEquippedEquipmentId(slot);
	return allocatedId ? equipment.GetEquipment_UNSAFE(allocatedId, slot) : nullptr;
}

StorageItemData RangedWeaponEntry(const EquipmentModule& equipment, const Definitions& defs)
{
	// The cast of a null pointer is null, so an empty slot and a state of another type both end in
	// the check below.
	const auto* weapon = dynamic_cast<const RangeWeaponState*>(Equipped(equipment, SlotType::RangeWeapon));
	if (weapon == nullptr || !weapon->DefId || !defs.RangeWeaponDefDict.Contains(*weapon->DefId))
	{
		return {};
	}
	// The module list starts empty, not null, which the push through weaponModules below relies
	// on.
	StorageItemData entry{weapon->DefId, static_cast<uint8_t>(ItemType::RangeWeapon), 1.0f, std::vector<RangeWeaponModuleData>{},
	                      BuffIndexes(weapon->PassiveBuffs, defs), 0, 0};
	// A null module list is replaced by an empty one, so the loop simply does not run.
	for (const std::optional<std::string>& moduleId : weapon->EquippedModules.value_or(
			 std::vector<std::optional<std::string>>{}))
	{
		const auto* module = moduleId ? equipment.GetWeaponModule_UNSAFE(moduleId) : nullptr;
		const std::optional<int32_t> defIndex =
			module != nullptr && module->DefId ? IndexOf(defs.WeaponModuleDefs, *module->DefId) : std::nullopt;
		if (defIndex)
		{
			// A defIndex exists only when module was found, so module is not null here. Skipped
			// modules leave no gap, so positions can differ from those in EquippedModules.
			entry.weaponModules->push_back({*defIndex, BuffIndexes(module->PassiveBuffs, defs)});
		}
	}
	return entry;
}

/// The entry of a slot whose record carries only its id and type (and the armour's Armor).
template <class Def>
StorageItemData PlainEntry(const EquipmentModule& equipment, SlotType slot, ItemType type,
                           const DefDict<Def>& rows)
{
	const EquipmentState* state = Equipped(equipment, slot);
	if (state == nullptr || !state->DefId)
	{
		return {};
	}
	// Find gives a pointer to the stored definition pointer, hence the double dereference below.
	const Def* const* row = rows.Find(*state->DefId);
	if (row == nullptr)
	{
		return {};
	}
	StorageItemData entry{state->DefId, static_cast<uint8_t>(type), 1.0f, std::nullopt, std::nullopt, 0, 0};
	// Decided at compile time, so one template also serves definitions that have no Armor member.
	if constexpr (requires { (*row)->Armor; })
	{
		entry.currentArmor = (*row)->Armor;
	}
	return entry;
}

} // namespace

std::vector<StorageItemData> GetPlayerEquipmentStorageItemData(const EquipmentModule& equipment,
                                                               const Definitions& defs,
                                                               const std::string& defaultMeleeWeaponId)
{
	std::vector<StorageItemData> record;
	record.push_back(RangedWeaponEntry(equipment, defs));
	// The id is missing both for an empty slot and for an unknown definition, so either case leads
	// to the default weapon.
	StorageItemData melee =
		PlainEntry(equipment, SlotType::MeleeWeapon, ItemType::MeleeWeapon, defs.MeleeWeaponDefDict);
	// A hero never goes unarmed: without a melee weapon of its own it fights with its unit's default one.
	record.push_back(melee.id ? std::move(melee)
	                          : StorageItemData{defaultMeleeWeaponId, static_cast<uint8_t>(ItemType::MeleeWeapon), 1.0f,
	                                            std::nullopt, std::nullopt, 0, 0});
	record.push_back(PlainEntry(equipment, SlotType::BodyArmor, ItemType::BodyArmor, defs.BodyArmorDefDict));
	StorageItemData backpack = PlainEntry(equipment, SlotType::Backpack, ItemType::Backpack, defs.BackpackDefDict);
	// The default backpack is recorded as an empty entry, just like having none; any other keeps
	// its own entry.
	record.push_back(backpack.id == DefaultBackpackId ? StorageItemData{} : std::move(backpack));
	return record;
}

} // namespace Zarnok
