#pragma once

#include "match/combat/StatsController.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"
#include "shared_logic/modules/records/MatchResultRecords.h"

#include <memory>
#include <string_view>

namespace Zarnok
{

class BuffsManager;
class Definitions;
class StatsManager;

/// The stats of equipped items: a firearm item's stats with its own and its modules' passive buffs, and the melee
/// weapon a unit type carries by default. Main thread only.
class EquipmentManager
{
public:
	/// Shares the two managers with the root container; borrows definitions, which outlives the manager.
	EquipmentManager(std::shared_ptr<const StatsManager> statsManager, std::shared_ptr<const BuffsManager> buffsManager,
	                 const Definitions& definitions);

	/// A new controller from the firearm definition weaponData.id with the item's passive buffs, then its modules'
	/// (module by module, each in index order) applied. A passive buff index outside the definitions' list (the
	/// item comes from the room) is refused with a logged error; the other buffs still apply. Throws
	/// platform::runtime::KeyNotFoundError naming the id when the item names no firearm definition.
	std::unique_ptr<Kuv::Stats::StatsController>
	GetWeaponStats(const TavrikLib::SharedLogic::Modules::StorageItemData& weaponData) const;

	/// The melee weapon of the first default-weapon row of unitDefId. Fails the assertion (D::Assert with a
	/// message) when the unit type has no row; throws platform::runtime::KeyNotFoundError naming the weapon when
	/// the row names an unknown one.
	const MeleeWeaponDef& GetDefaultMeleeWeaponData(std::string_view unitDefId) const;

private:
	// Appends the definitions of indexes to defs, refusing (with a log line) those out of range.
	void CollectPassiveBuffs(const std::optional<std::vector<int32_t>>& indexes, std::string_view itemId,
	                         std::vector<const PassiveBuffDef*>& defs) const;

	std::shared_ptr<const StatsManager> statsManager;
	std::shared_ptr<const BuffsManager> buffsManager;
	const Definitions& definitions;
};

} // namespace Zarnok
