/*
 * Declares the adapter through which a room's plug-in reaches the server, holding nothing but
 * references to the core and the room.
 */
#pragma once

#include "servers/room/IRoomPlugin.h"

namespace servers::room::internal
{

class ServerCore;
struct ServerRoom;

/// The plug-in's view of its room; lives as long as the room.
class RoomHost final : public IRoomPluginHost
{
public:
	RoomHost(ServerCore& owner, ServerRoom& hosted) : core(owner), room(hosted) {}

	int32_t ServerTimestamp() const override;
	std::vector<platform::room::Player> Players() const override;
	int32_t MasterClientActor() const override;
	const platform::room::Properties& RoomProperties() const override;
	void SetRoomProperties(const platform::room::Properties& changes) override;
	void RaiseEvent(uint8_t code, std::span<const uint8_t> payload, std::span<const int32_t> targetActors,
	                bool reliable) override;

private:
	// Neither object is owned; both must outlive this one, and as references they cannot be
	// pointed at another room.
	ServerCore& core;
	ServerRoom& room;
};

} // namespace servers::room::internal
