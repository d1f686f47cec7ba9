#pragma once

#include "platform/room/PropertyValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Zarnok::Networking
{

/// Keys of the custom properties of a raid room.
struct RoomPropertyKeys
{
	/// string: the raid's map id; the lobby shows it and random joins match it.
	static constexpr const char* MapId = "mpid";
	/// bool: free places are filled with bots.
	static constexpr const char* BotsEnabled = "bots";
	/// int32: seed of the raid's random generator.
	static constexpr const char* MapSeed = "seed";
	/// int32 RoomPhase; only the master client or the authority may change it.
	static constexpr const char* RoomPhase = "rmphs";
	/// Prefix of "playerEquipment<actor>": bytes of a MessagePack array of 4 StorageItemData.
	static constexpr const char* PlayersEquipment = "playerEquipment";
	/// bool true on developer rooms, lobby-visible, so that random joins can leave those rooms out.
	static constexpr const char* DevRoom = "dev";

	/// "playerEquipment" + the actor number in decimal without leading zeros.
	static std::string PlayerEquipment(int32_t actorNumber);
};

/// Phase of a raid room, stored as an int32 under "rmphs".
enum class RoomPhase : int32_t
{
	Lobby = 0,
	Gameplay = 1,
};

/// The phase that properties hold; none when "rmphs" is missing or not an int32.
std::optional<int32_t> ReadRoomPhase(const platform::room::Properties& properties);

} // namespace Zarnok::Networking
