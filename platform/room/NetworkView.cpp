/*
 * Implements the view side of room traffic: reading streamed values in order, telling whether the
 * local actor has control, and dispatching remote calls by name.
 */
#include "platform/room/NetworkView.h"

#include "platform/room/RoomClient.h"

#include <algorithm>

namespace platform::room
{

std::span<const uint8_t> ViewStream::ReceiveNext()
{
	// A writing stream yields nothing either.
	if (writing || readIndex >= values.size())
	{
		return {};
	}
	return values[readIndex++];
}

NetworkView::~NetworkView()
{
	if (client != nullptr)
	{
		client->UnregisterView(*this);
	}
}

bool NetworkView::IsMine() const
{
	return client != nullptr && client->InRoom() && controllerActor == client->LocalActorNumber();
}

void NetworkView::RemoveObserver(IViewObserver& observer)
{
	// Removes every occurrence, so an observer added twice is gone after one call.
	std::erase(observers, &observer);
}

bool NetworkView::InvokeRpc(const std::string& method, std::span<const RpcArgument> arguments,
                            const MessageInfo& info) const
{
	const auto found = rpcs.find(method);
	if (found == rpcs.end())
	{
		return false;
	}
	found->second(arguments, info);
	return true;
}

} // namespace platform::room
