#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Zarnok::UI
{

/// What a screen draws for one item or weapon module and what the player may do with it; copied by value.
struct ItemState
{
	std::string DefId;
	/// The range weapon a module is fitted to.
	std::string WeaponDefId;
	/// The owned instance (for a recipe: the definition id).
	std::string AllocatedId;
	std::string WeaponAllocatedId;
	Zarnok::ItemType ItemType{};
	Zarnok::WeaponModuleType WeaponModuleType{};
	bool IsCraftable = false;
	bool IsEquipable = false;
	bool IsEquiped = false;
	bool IsBreakable = false;
	bool IsBroken = false;
	bool IsCompatible = false;
	bool IsNew = false;
	int32_t SlotIndex = 0;
	int32_t Durability = 0;
	int32_t MaxDurability = 0;
	int32_t RepairCost = 0;
	std::pair<Zarnok::CurrencyType, int32_t> SellPrice{};

	friend bool operator==(const ItemState&, const ItemState&) = default;
};

} // namespace Zarnok::UI
