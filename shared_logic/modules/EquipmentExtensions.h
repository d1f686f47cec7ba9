#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/EquipmentRecords.h"

#include <cstdint>

namespace TavrikLib::SharedLogic::Modules
{

/// What the loot drone carries home, as the end-of-match screens label it. The match results module names it
/// MatchResultsModule::DroneCarriedItemType.
enum class DroneCarriedItemType : int32_t
{
	None = 0,
	PickedItem = 1,
	SavedEquipment = 2,
	SavedWeaponModule = 3,
};
ZARNOK_DESCRIBE_ENUM(DroneCarriedItemType, None, PickedItem, SavedEquipment, SavedWeaponModule);

/// Conversions between item types and equipment slots.
class EquipmentExtensions
{
public:
	/// RangeWeapon, MeleeWeapon, BodyArmor and Backpack to the slot of the same name. Throws InvalidCastError
	/// "Can't convert 'ItemType.<name>' to 'SlotType'!" for any other type.
	static SlotType ToSlotType(Zarnok::ItemType type);
	/// The reverse of ToSlotType. Throws InvalidCastError "Can't convert 'SlotType.<value>' to 'ItemType'!" for a
	/// value outside 0..3.
	static Zarnok::ItemType ToItemType(SlotType slot);
	/// Equipment types -> SavedEquipment, WeaponModule -> SavedWeaponModule, anything else -> PickedItem.
	static DroneCarriedItemType ToDroneCarriedItemType(Zarnok::ItemType type);
	/// True for RangeWeapon, MeleeWeapon, BodyArmor and Backpack.
	static bool IsEquipment(Zarnok::ItemType type);
	/// True for RangeWeapon and MeleeWeapon.
	static bool IsEquippableInRaid(Zarnok::ItemType type);
	/// True for a value of 0..3.
	static bool IsValidSlot(SlotType slot);
};

} // namespace TavrikLib::SharedLogic::Modules
