/*
 * Builds per-player property keys and reads the room phase, giving an empty result instead of
 * throwing on a missing or mistyped value.
 */
#include "match/net/RoomProperties.h"

#include <variant>

namespace Zarnok::Networking
{

std::string RoomPropertyKeys::PlayerEquipment(int32_t actorNumber)
{
	return std::string(PlayersEquipment) + std::to_string(actorNumber);
}

std::optional<int32_t> ReadRoomPhase(const platform::room::Properties& properties)
{
	const auto found = properties.find(RoomPropertyKeys::RoomPhase);
	if (found == properties.end())
	{
		return std::nullopt;
	}
	const int32_t* phase = std::get_if<int32_t>(&found->second);
	// The number is not checked against RoomPhase: a stored 7 returns 7.
	return phase != nullptr ? std::optional<int32_t>(*phase) : std::nullopt;
}

} // namespace Zarnok::Networking
