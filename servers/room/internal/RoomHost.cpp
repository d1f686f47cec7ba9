/*
 * Forwards a plug-in's calls to the server core and to the one room it was built for. Reads come
 * straight from the room, while property changes and events go through the core, which also sends
 * them to the members.
 */
#include "servers/room/internal/RoomHost.h"

#include "servers/room/internal/ServerCore.h"

namespace servers::room::internal
{

int32_t RoomHost::ServerTimestamp() const
{
	return core.Now();
}

std::vector<platform::room::Player> RoomHost::Players() const
{
	std::vector<platform::room::Player> players;
	players.reserve(room.Members.size());
	for (const Member& member : room.Members)
	{
		players.push_back(member.Info);
		// The flag is worked out on each call from MasterActor, so the copies stored in Members
		// need no update when the master changes.
		players.back().IsMasterClient = member.Info.ActorNumber == room.MasterActor;
	}
	return players;
}

int32_t RoomHost::MasterClientActor() const
{
	return room.MasterActor;
}

const platform::room::Properties& RoomHost::RoomProperties() const
{
	return room.Props;
}

void RoomHost::SetRoomProperties(const platform::room::Properties& changes)
{
	core.ChangeRoomProps(room, platform::room::ServerActor, changes);
}

void RoomHost::RaiseEvent(uint8_t code, std::span<const uint8_t> payload, std::span<const int32_t> targetActors,
                          bool reliable)
{
	core.SendEventFromServer(room, code, payload, targetActors, reliable);
}

} // namespace servers::room::internal
