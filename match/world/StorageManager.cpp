#include "match/world/StorageManager.h"

#include "platform/core/Log.h"
#include "platform/room/RoomTypes.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <algorithm>
#include <string>

namespace Zarnok
{

void StorageManager::ImportPlayersEquipment(
	std::span<const platform::room::Player> players,
	const std::function<const std::vector<uint8_t>*(int32_t actor)>& equipmentOf)
{
	std::vector<int32_t> actors;
	for (const platform::room::Player& player : players)
	{
		actors.push_back(player.ActorNumber);
	}
	std::ranges::sort(actors);
	for (const int32_t actor : actors)
	{
		EquipmentIds slots{-1, -1, -1, -1};
		std::vector<StorageItemData> records;
		const std::vector<uint8_t>* bytes = equipmentOf(actor);
		const bool decoded = bytes != nullptr && Wire::Decode(*bytes, records).Ok() && records.size() == slots.size();
		if (!decoded)
		{
			platform::core::Log::Warning("StorageManager: equipment of actor " + std::to_string(actor) +
			                             " is missing or malformed; imported as empty");
			records.clear();
		}
		for (size_t slot = 0; slot < records.size(); ++slot)
		{
			if (records[slot].id.has_value())
			{
				items.push_back(records[slot]);
				slots[slot] = static_cast<int32_t>(items.size() - 1);
			}
		}
		playerEquipmentIds[actor] = slots;
	}
}

} // namespace Zarnok
