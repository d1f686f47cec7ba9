#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace servers::room::testing
{

/// Many raw ENet peers from one loopback address (127.x.y.z), as an attacker opens them against a room server.
class PeerFlood
{
public:
	PeerFlood(const char* fromAddress, uint16_t port, std::size_t count);
	~PeerFlood();
	PeerFlood(const PeerFlood&) = delete;
	PeerFlood& operator=(const PeerFlood&) = delete;

	bool Started() const { return host != nullptr; }
	/// Sends every peer's connect once and never answers again: the server sees them half-open.
	void SendConnectsOnly();
	/// Handles what arrived for every peer, without waiting.
	void Service();
	/// Peers whose connection is established.
	std::size_t Connected() const;

	std::size_t Received = 0;

private:
	_ENetHost* host = nullptr;
	std::vector<_ENetPeer*> peers;
};

} // namespace servers::room::testing
