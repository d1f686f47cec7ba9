#pragma once

#include "platform/core/Component.h"
#include "shared_logic/modules/records/MatchResultRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace platform::room
{
struct Player;
}

namespace Zarnok
{

/// The match item table: every item of a raid is one StorageItemData, and its id is its index here. Every client
/// builds the same table from the same inputs, so the players' equipment is imported in ascending actor number,
/// whatever order each room client lists the players in. Main thread only.
class StorageManager final : public platform::core::Component
{
public:
	using StorageItemData = TavrikLib::SharedLogic::Modules::StorageItemData;
	/// Item-table index per equipment slot (ranged weapon, melee weapon, body armour, backpack); -1 empty.
	using EquipmentIds = std::array<int32_t, 4>;

	std::vector<StorageItemData> items;
	/// The equipment of each player and bot by actor number.
	std::map<int32_t, EquipmentIds> playerEquipmentIds;

	/// Appends each player's published equipment ("playerEquipment<actor>" bytes from equipmentOf; nullptr when
	/// absent), players in ascending actor number, non-empty slots in slot order. Absent, undecodable or
	/// not-four-record equipment imports as empty slots, with a log line: one bad property must not stop the raid.
	void ImportPlayersEquipment(std::span<const platform::room::Player> players,
	                            const std::function<const std::vector<uint8_t>*(int32_t actor)>& equipmentOf);
};

} // namespace Zarnok
