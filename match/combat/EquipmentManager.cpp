/*
 * Builds the stats of a ranged weapon from its definition and its stored passive buffs, and finds
 * the default melee weapon of a unit. Weapon stats start from the definition's marked fields, then
 * take the item's own buffs, then those of its modules. Stored items refer to passive buffs by
 * position in the definition list, so reordering that list changes what existing items give.
 */
#include "match/combat/EquipmentManager.h"

#include "libs/utils/D.h"
#include "libs/utils/TypeNames.h"
#include "match/combat/BuffsManager.h"
#include "match/combat/StatsManager.h"
#include "platform/core/Log.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <string>

namespace Zarnok
{

using TavrikLib::SharedLogic::Modules::StorageItemData;

EquipmentManager::EquipmentManager(std::shared_ptr<const StatsManager> stats, std::shared_ptr<const BuffsManager> buffs,
                                   const Definitions& definitionsCatalogue)
	: statsManager(std::move(stats))
	, buffsManager(std::move(buffs))
	, definitions(definitionsCatalogue)
{
}

std::unique_ptr<Kuv::Stats::StatsController> EquipmentManager::GetWeaponStats(const StorageItemData& weaponData) const
{
	const std::string id = weaponData.id.value_or("");
	const RangeWeaponDef* const* def = definitions.RangeWeaponDefDict.Find(id);
	if (def == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("No ranged weapon definition '" + id + "'");
	}
	// The caller owns this new controller, so buffs added below do not alter the shared weapon
	// definition.
	std::unique_ptr<Kuv::Stats::StatsController> stats = statsManager->CreateStatsController(**def);

	std::vector<const PassiveBuffDef*> itemBuffs;
	CollectPassiveBuffs(weaponData.passiveBuffsDefsIndexes, id, itemBuffs);
	buffsManager->ApplyPassiveBuffs(*stats, itemBuffs);

	if (weaponData.weaponModules.has_value())
	{
		// One list gathers the buffs of all modules and is applied after the item's own. The order
		// matters for replacing buffs, where the one appended last wins.
		std::vector<const PassiveBuffDef*> moduleBuffs;
		for (const auto& module : *weaponData.weaponModules)
		{
			// The weapon's id is passed for modules too, so a logged bad index names the weapon
			// and not the module.
			CollectPassiveBuffs(module.passiveBuffsDefsIndexes, id, moduleBuffs);
		}
		buffsManager->ApplyPassiveBuffs(*stats, moduleBuffs);
	}
	return stats;
}

const MeleeWeaponDef& EquipmentManager::GetDefaultMeleeWeaponData(std::string_view unitDefId) const
{
	const UnitWeaponDefaultDef* row = nullptr;
	for (const UnitWeaponDefaultDef& candidate : definitions.UnitWeaponDefaultDefs)
	{
		// The first matching row wins; later rows for the same unit are ignored.
		if (candidate.UnitId == unitDefId)
		{
			row = &candidate;
			break;
		}
	}
	if (row == nullptr)
	{
		const std::string recordName =
			TavrikLib::Utils::TypeNames::Short(platform::runtime::TypeId::Of<UnitWeaponDefaultDef>());
		// The message says that the unit has no default weapon row and asks for one to be added to
		// the named sheet of the definitions table.
		D::Assert(false, platform::runtime::Format("Нет дефа оружия '{0}' для юнита с id '{1}'. Добавь в "
		                                           "<b>UnitsWeaponsDefault</b> в табличке с дефами",
		                                           recordName, std::string(unitDefId)));
	}
	const MeleeWeaponDef* const* weapon = definitions.MeleeWeaponDefDict.Find(row->MeleeWeaponId);
	if (weapon == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("No melee weapon definition '" + row->MeleeWeaponId + "'");
	}
	return **weapon;
}

// Appends to defs without clearing it, which lets the module loop gather several lists into one.
// An absent index list adds nothing.
void EquipmentManager::CollectPassiveBuffs(const std::optional<std::vector<int32_t>>& indexes, std::string_view itemId,
                                           std::vector<const PassiveBuffDef*>& defs) const
{
	if (!indexes.has_value())
	{
		return;
	}
	const std::vector<PassiveBuffDef>& passiveBuffs = definitions.PassiveBuffDefs;
	for (const int32_t index : *indexes)
	{
		// With 10 definitions, indexes 0 to 9 pass, while -1 and 10 are logged and skipped without
		// dropping the rest of the list.
		if (index < 0 || static_cast<std::size_t>(index) >= passiveBuffs.size())
		{
			platform::core::Log::Named("EquipmentManager")
				.Error("Passive buff index " + std::to_string(index) + " of weapon '" + std::string(itemId) +
			           "' is outside the " + std::to_string(passiveBuffs.size()) +
			           " passive buff definitions; the buff is refused");
			continue;
		}
		// Points into the catalogue's own vector, so the pointer holds only while that vector is
		// not resized.
		defs.push_back(&passiveBuffs[static_cast<std::size_t>(index)]);
	}
}

} // namespace Zarnok
