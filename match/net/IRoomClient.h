#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Zarnok::Networking
{

/// Actor number of the room's server plug-in, the raid's authority; no player has it.
inline constexpr int32_t AuthorityActorNumber = 0;

/// Who receives a raised event when no target actors are given.
enum class ReceiverGroup
{
	/// Every player but the sender.
	Others,
	/// Every player, the sender included.
	All,
	/// The room's master client (the sender itself when it is the master client).
	MasterClient,
};

/// Where an event goes. Non-empty TargetActors override Receivers.
struct SendOptions
{
	ReceiverGroup Receivers = ReceiverGroup::Others;
	std::vector<int32_t> TargetActors;
};

/// The part of the room-service client that the typed match events use. Every send is reliable. Main thread only.
class IRoomClient
{
public:
	virtual ~IRoomClient() = default;

	/// Raises an event with a one-byte code; the client copies the payload before returning. False when the client
	/// could not queue it (not in a room).
	virtual bool RaiseEvent(uint8_t code, std::span<const uint8_t> payload, const SendOptions& options) = 0;
};

} // namespace Zarnok::Networking
