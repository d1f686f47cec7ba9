#pragma once

#include <cstdint>

struct _ENetHost;
struct _ENetPeer;

namespace platform::room::internal
{

/// Transfer unit of every host, in bytes.
inline constexpr uint32_t TransferUnitBytes = 576;
/// A peer whose reliable packets stay unacknowledged this long is disconnected, in milliseconds.
inline constexpr uint32_t DisconnectTimeoutMs = 5000;
/// Resends of one packet before the peer is disconnected.
inline constexpr uint32_t ResendsBeforeDisconnect = 8;

/// Initialises ENet once per process; false when the library cannot start. Any thread, idempotent.
bool EnsureEnetInitialised();
/// Transfer unit and CRC32 checks of a new host.
void ApplyHostSettings(_ENetHost* host);
/// Time-outs of a peer (client side before connect, server side on connect).
void ApplyPeerSettings(_ENetPeer* peer);

} // namespace platform::room::internal
