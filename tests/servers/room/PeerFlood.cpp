/*
 * Opens many ENet connections from one local address through a single host. The constructor only
 * queues the connects; after it, SendConnectsOnly sends them and leaves the answers unread, while
 * repeated Service calls complete them. When ENet or the host cannot be set up, host stays null,
 * so callers check Started() before sending or servicing.
 */
#include "tests/servers/room/PeerFlood.h"

#include "platform/room/Protocol.h"
#include "platform/room/internal/EnetSettings.h"

#include <enet/enet.h>

#include <algorithm>

namespace servers::room::testing
{

PeerFlood::PeerFlood(const char* fromAddress, uint16_t port, std::size_t count)
{
	if (!platform::room::internal::EnsureEnetInitialised())
	{
		return;
	}
	ENetAddress local{};
	// The port stays 0, so the system picks a free one.
	enet_address_set_host_ip(&local, fromAddress);
	host = enet_host_create(&local, count, platform::room::ChannelCount, 0, 0);
	if (host == nullptr)
	{
		return;
	}
	platform::room::internal::ApplyHostSettings(host);
	ENetAddress server{};
	enet_address_set_host_ip(&server, "127.0.0.1");
	server.port = port;
	for (std::size_t index = 0; index < count; ++index)
	{
		if (ENetPeer* peer = enet_host_connect(host, &server, platform::room::ChannelCount, 0))
		{
			peers.push_back(peer);
		}
	}
}

PeerFlood::~PeerFlood()
{
	if (host != nullptr)
	{
		// The peers live inside the host and are freed with it.
		enet_host_destroy(host);
	}
}

void PeerFlood::SendConnectsOnly()
{
	enet_host_flush(host);
}

void PeerFlood::Service()
{
	ENetEvent event;
	// A time-out of 0 returns at once, so the loop ends when no event is left.
	while (enet_host_service(host, &event, 0) > 0)
	{
		if (event.type == ENET_EVENT_TYPE_RECEIVE)
		{
			++Received;
			enet_packet_destroy(event.packet);
		}
	}
}

std::size_t PeerFlood::Connected() const
{
	return static_cast<std::size_t>(
		std::ranges::count_if(peers, [](const ENetPeer* peer) { return peer->state == ENET_PEER_STATE_CONNECTED; }));
}

} // namespace servers::room::testing
