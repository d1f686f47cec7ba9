/*
 * Maps item types to equipment slots and back, and sorts item types into the groups the equipment
 * code branches on. The two slot conversions throw on a value they cannot map, so a caller holding
 * an arbitrary type asks IsEquipment first.
 */
#include "shared_logic/modules/EquipmentExtensions.h"

#include "platform/runtime/RuntimeErrors.h"

#include <string>

namespace TavrikLib::SharedLogic::Modules
{

SlotType EquipmentExtensions::ToSlotType(Zarnok::ItemType type)
{
	switch (type)
	{
		case Zarnok::ItemType::RangeWeapon:
			return SlotType::RangeWeapon;
		case Zarnok::ItemType::MeleeWeapon:
			return SlotType::MeleeWeapon;
		case Zarnok::ItemType::BodyArmor:
			return SlotType::BodyArmor;
		case Zarnok::ItemType::Backpack:
			return SlotType::Backpack;
		default:
			// Reached for WeaponModule or Material, for example, which have no slot.
			throw platform::runtime::InvalidCastError("Can't convert 'ItemType." +
			                                          platform::runtime::EnumToString(type) + "' to 'SlotType'!");
	}
}

Zarnok::ItemType EquipmentExtensions::ToItemType(SlotType slot)
{
	switch (slot)
	{
		case SlotType::RangeWeapon:
			return Zarnok::ItemType::RangeWeapon;
		case SlotType::MeleeWeapon:
			return Zarnok::ItemType::MeleeWeapon;
		case SlotType::BodyArmor:
			return Zarnok::ItemType::BodyArmor;
		case SlotType::Backpack:
			return Zarnok::ItemType::Backpack;
	}
	// Each named slot returns above, so this throw handles a raw number cast to SlotType, such as
	// 7.
	throw platform::runtime::InvalidCastError("Can't convert 'SlotType." + platform::runtime::EnumToString(slot) +
	                                          "' to 'ItemType'!");
}

DroneCarriedItemType EquipmentExtensions::ToDroneCarriedItemType(Zarnok::ItemType type)
{
	// Equipment is tested first; of the types left, WeaponModule alone has its own label.
	if (IsEquipment(type))
	{
		return DroneCarriedItemType::SavedEquipment;
	}
	return type == Zarnok::ItemType::WeaponModule ? DroneCarriedItemType::SavedWeaponModule
	                                              : DroneCarriedItemType::PickedItem;
}

bool EquipmentExtensions::IsEquipment(Zarnok::ItemType type)
{
	return type == Zarnok::ItemType::RangeWeapon || type == Zarnok::ItemType::MeleeWeapon ||
	       type == Zarnok::ItemType::BodyArmor || type == Zarnok::ItemType::Backpack;
}

bool EquipmentExtensions::IsEquippableInRaid(Zarnok::ItemType type)
{
	return type == Zarnok::ItemType::RangeWeapon || type == Zarnok::ItemType::MeleeWeapon;
}

bool EquipmentExtensions::IsValidSlot(SlotType slot)
{
	// Comparing as a signed number rejects both ends: -1 fails the first test, 4 the second, and 3
	// passes.
	const auto value = static_cast<int32_t>(slot);
	return value >= 0 && value < static_cast<int32_t>(SlotCount);
}

} // namespace TavrikLib::SharedLogic::Modules
