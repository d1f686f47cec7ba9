#pragma once

#include "servers/room/authority/RaidLimits.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace servers::room::authority
{

/// Largest equipment property accepted, in bytes; four real records take well under 1 KiB.
inline constexpr std::size_t MaxEquipmentBytes = 4096;

/// Checks the bytes of a "playerEquipment<actor>" room property before the authority lets the room see them. They
/// must be exactly one MessagePack array of 4 StorageItemData records and nothing after it, in slot order: [0] a
/// ranged weapon (type 1) and [1] a melee weapon (type 7), both with an id; [2] body armour (type 6) and [3] a
/// backpack (type 8), each either with an id or the empty record (every field at its zero value). Ids are 1..64
/// bytes of printable ASCII naming an item definition of the slot's type (limits.ItemTypes), durability lies in
/// 0..1, armour and ammunition in 0..10000, and a ranged weapon has at most 8 modules; buff lists hold at most 16
/// indices, none negative.
///
/// True when the bytes pass; otherwise false with reason naming the first fault.
[[nodiscard]] bool CheckEquipment(std::span<const uint8_t> bytes, const RaidLimits& limits, std::string& reason);

} // namespace servers::room::authority
