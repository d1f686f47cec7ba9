#pragma once

#include "platform/room/RoomTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace servers::room
{

/// What a room offers the server plug-in it hosts. Valid for the plug-in's whole life; server thread only.
class IRoomPluginHost
{
public:
	virtual ~IRoomPluginHost() = default;

	/// The server's millisecond clock; wraps at 32 bits.
	virtual int32_t ServerTimestamp() const = 0;
	/// Players in arrival order.
	virtual std::vector<platform::room::Player> Players() const = 0;
	virtual int32_t MasterClientActor() const = 0;
	virtual const platform::room::Properties& RoomProperties() const = 0;
	/// Sets room properties as actor 0 (master-only keys included) and broadcasts them to every player.
	virtual void SetRoomProperties(const platform::room::Properties& changes) = 0;
	/// Sends an event from actor 0 to the listed actors, or to every player when targetActors is empty. Unknown
	/// actors are skipped; a payload above the limit is refused and logged.
	virtual void RaiseEvent(uint8_t code, std::span<const uint8_t> payload, std::span<const int32_t> targetActors,
	                        bool reliable) = 0;
};

/// The authority plug-in a room hosts. It sees every event raised in its room, client-to-client ones too.
class IRoomPlugin
{
public:
	virtual ~IRoomPlugin() = default;

	virtual void OnPlayerJoined(const platform::room::Player& player) = 0;
	virtual void OnPlayerLeft(int32_t actorNumber) = 0;
	/// An event as the server stamped it; payload is valid during the call only.
	virtual void OnEvent(int32_t senderActor, uint8_t code, std::span<const uint8_t> payload) = 0;
	/// Once per server service pass, after the received messages.
	virtual void OnUpdate() = 0;
	/// Asked before a player's room property change is applied, after the server's own checks (master-only and
	/// actor-owned keys, expected values). False refuses the whole change: the setter gets NotAllowed with reason and
	/// nobody else sees it. Changes the plug-in makes through its host are not asked about.
	[[nodiscard]] virtual bool AcceptRoomPropertyChange(int32_t setterActor, const platform::room::Properties& changes,
	                                                    std::string& reason) = 0;
};

/// Makes the plug-in of a new room; the host outlives the plug-in.
using RoomPluginFactory = std::function<std::unique_ptr<IRoomPlugin>(IRoomPluginHost& host)>;

} // namespace servers::room
