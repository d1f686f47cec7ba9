#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zarnok::Networking
{

/// One room server that matchmaking may connect to.
struct RoomServerAddress
{
	std::string Name;
	/// Host name or address.
	std::string Uri;
	/// UDP port [Limit: 1..65535; others fail the connection step].
	int32_t Port = 0;
};

/// What the room client's manager takes of the client configuration; the start-up fills it.
struct RoomServiceSettings
{
	/// Name of the room server plug-in that a created room asks for.
	std::string PluginVersion;
	/// Application version sent when connecting.
	std::string ServerVersion;
	/// Matchmaking connects to the first; none fails it with "no room server is configured".
	std::vector<RoomServerAddress> Servers;
};

} // namespace Zarnok::Networking
