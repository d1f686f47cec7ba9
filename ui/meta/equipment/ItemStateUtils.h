#pragma once

#include "ui/meta/ItemState.h"

#include <string>

namespace Zarnok::UI
{

/// Builds the records the equipment and craft screens draw, from the equipment, disassembling and craft modules
/// and the definitions of the root container (resolved on every call). Main thread.
class ItemStateUtils
{
public:
	/// An owned range weapon, melee weapon, body armour or backpack. Asserts that the id is owned equipment.
	static ItemState GetEquipmentState(const std::string& allocatedId);
	/// An owned weapon module seen from the weapon weaponAllocatedId (may be empty). Asserts that it is owned.
	static ItemState GetModuleState(const std::string& allocatedId, const std::string& weaponAllocatedId);
	/// A recipe by the id of the item it crafts: IsCraftable when the player can craft it now. Throws
	/// KeyNotFoundError for an unknown item.
	static ItemState GetRecipeState(const std::string& id);
	/// Equipment or weapon module by what the id names; an id owned as neither gives a record without DefId.
	static ItemState GetEquipmentOrModuleState(const std::string& allocatedId, const std::string& weaponAllocatedId);
};

} // namespace Zarnok::UI
