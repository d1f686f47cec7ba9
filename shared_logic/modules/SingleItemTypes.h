#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/EquipmentExtensions.h"

namespace TavrikLib::SharedLogic::Modules
{

/// Whether items of the type are kept as single items with allocated ids (equipment and weapon modules), so that
/// only a removal naming the allocated id can take one away.
inline bool IsSingleItemType(Zarnok::ItemType type)
{
	return EquipmentExtensions::IsEquipment(type) || type == Zarnok::ItemType::WeaponModule;
}

} // namespace TavrikLib::SharedLogic::Modules
