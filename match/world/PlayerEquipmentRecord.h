#pragma once

#include "shared_logic/modules/records/MatchResultRecords.h"

#include <string>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{
class EquipmentModule;
}

namespace Zarnok
{

class Definitions;

/// The equipment record the local player publishes on joining a room ("playerEquipment<actor>"): exactly four
/// entries in slot order (ranged weapon, melee weapon, body armour, backpack), each from the equipped item's stored
/// state; an empty slot, the default backpack, or an item the definitions do not know is an entry with no id, except
/// the melee slot: without a known melee weapon equipped it holds defaultMeleeWeaponId (the hero's default melee
/// weapon, which must be a melee weapon definition). Module and buff indexes point into WeaponModuleDefs and
/// PassiveBuffDefs; unknown ones are left out.
std::vector<TavrikLib::SharedLogic::Modules::StorageItemData>
GetPlayerEquipmentStorageItemData(const TavrikLib::SharedLogic::Modules::EquipmentModule& equipment,
                                  const Definitions& defs, const std::string& defaultMeleeWeaponId);

} // namespace Zarnok
