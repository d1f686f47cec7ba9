#include "platform/room/internal/EnetSettings.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

namespace platform::room::internal
{

bool EnsureEnetInitialised()
{
	static std::once_flag once;
	static bool started = false;
	std::call_once(once,
	               []
	               {
					   started = enet_initialize() == 0;
					   if (started)
					   {
						   std::atexit(enet_deinitialize);
					   }
				   });
	return started;
}

void ApplyHostSettings(ENetHost* host)
{
	host->mtu = TransferUnitBytes;
	host->checksum = enet_crc32;
}

void ApplyPeerSettings(ENetPeer* peer)
{
	// ENet ends a peer when 1 << (send attempts - 1) reaches the limit after the minimum time, or at the maximum
	// time whatever the attempts; resend intervals double from the round-trip estimate.
	enet_peer_timeout(peer, 1u << ResendsBeforeDisconnect, DisconnectTimeoutMs / 2, DisconnectTimeoutMs);
}

} // namespace platform::room::internal
