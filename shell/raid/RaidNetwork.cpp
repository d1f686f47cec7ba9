/*
 * Turns the client configuration into room settings, starts an in-process room server when those
 * settings list none, and makes the network manager over the result. The driver component attaches
 * the link to the frame loop in its constructor, forwards the frame update and detaches the link
 * when destroyed. Traffic is serviced by frame-loop hooks, while Update passes on a changed room
 * token before it steps the manager.
 */
#include "shell/raid/RaidNetwork.h"

#include "backend/client/RequestQueue.h"
#include "match/net/NetworkManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "servers/room/RoomServer.h"
#include "servers/room/authority/RaidAuthorityPlugin.h"
#include "servers/room/authority/RaidLimits.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <vector>

namespace Zarnok
{

namespace
{
constexpr const char* LoopbackAddress = "127.0.0.1";
} // namespace

RaidNetwork::RaidNetwork(DependencyInjectionCore::Container& container, const TavrikLib::Config& config,
                         const Definitions& defs, const platform::runtime::IClock& clock,
                         const TavrikLib::Backend::RequestQueue* requestQueue)
	: host(container)
	, roomSettings(RoomSettingsFrom(config))
	, queue(requestQueue)
{
	// The embedded start rewrites roomSettings, so it must run before the manager is made from
	// them. If it fails, the manager is still made, with an empty server list, which keeps
	// Manager() valid to dereference.
	if (roomSettings.Servers.empty() && !StartEmbeddedRoom(defs))
	{
		platform::core::Log::Error("RaidNetwork: no room service: raids cannot start");
	}
	manager = std::make_unique<Networking::NetworkManager>(client, host, roomSettings, clock);
}

// Defined here because the header just forward declares what the unique_ptr members point to.
// Members go in reverse order, so the manager is destroyed before the client it was built over.
RaidNetwork::~RaidNetwork() = default;

Networking::RoomServiceSettings RaidNetwork::RoomSettingsFrom(const TavrikLib::Config& config)
{
	Networking::RoomServiceSettings settings;
	settings.PluginVersion = config.RoomPluginVersion;
	settings.ServerVersion = config.RoomServerVersion;
	for (const TavrikLib::RoomServerDescription& server : config.RoomServers)
	{
		settings.Servers.push_back({server.Name, server.Uri, server.Port});
	}
	return settings;
}

uint16_t RaidNetwork::EmbeddedPort() const
{
	return embedded != nullptr ? embedded->Port() : 0;
}

bool RaidNetwork::StartEmbeddedRoom(const Definitions& defs)
{
	auto server = std::make_unique<servers::room::RoomServer>();
	servers::room::authority::RegisterRaidAuthority(*server,
	                                                servers::room::authority::RaidLimits::FromDefinitions(defs));
	servers::room::RoomServerOptions options;
	options.BindAddress = LoopbackAddress;
	options.ServerOnlyEventCodes = servers::room::authority::AuthorityOnlyEventCodes();
	if (!server->Start(options))
	{
		return false;
	}
	// Ownership is taken after a successful start, so a non-null embedded means a started server.
	embedded = std::move(server);
	roomSettings.Servers = {{"Embedded", LoopbackAddress, embedded->Port()}};
	platform::core::Log::Info("RaidNetwork: the room service runs in this process on " + std::string(LoopbackAddress) +
	                          ":" + std::to_string(embedded->Port()));
	return true;
}

void RaidNetwork::AttachToFrameLoop()
{
	client.AttachToFrameLoop();
	// The zero test keeps a repeated attach from adding a second hook.
	if (embedded != nullptr && embeddedHook == 0)
	{
		servers::room::RoomServer* room = embedded.get();
		embeddedHook =
			platform::core::FrameLoop::AddPhaseHook(platform::core::FramePhase::Network, [room] { room->Service(0); });
	}
}

void RaidNetwork::Update(float unscaledDeltaSeconds)
{
	PassRoomToken();
	manager->Update(unscaledDeltaSeconds);
}

void RaidNetwork::PassRoomToken()
{
	// The manager hears of a token once per change: "A" is passed, "A" on the next frame is
	// skipped, and a later "B" is passed again.
	if (queue == nullptr || queue->RoomToken().empty() || queue->RoomToken() == passedToken)
	{
		return;
	}
	passedToken = queue->RoomToken();
	manager->SetRoomIdentity(queue->PlayerId(), std::vector<uint8_t>(passedToken.begin(), passedToken.end()));
}

void RaidNetwork::DetachFromFrameLoop()
{
	client.DetachFromFrameLoop();
	if (embeddedHook != 0)
	{
		platform::core::FrameLoop::RemovePhaseHook(embeddedHook);
		embeddedHook = 0;
	}
	if (embedded != nullptr)
	{
		// The client disconnects and is serviced once more while the server still exists. The hook
		// holding the server's raw pointer is already removed, so the reset leaves no callback to
		// a destroyed server.
		client.Disconnect();
		client.Service();
		embedded->Stop();
		embedded.reset();
	}
}

RaidNetworkDriver::RaidNetworkDriver(std::shared_ptr<RaidNetwork> raidNetwork) : network(std::move(raidNetwork))
{
	network->AttachToFrameLoop();
}

void RaidNetworkDriver::Update()
{
	network->Update(platform::core::Time::UnscaledDeltaTime());
}

void RaidNetworkDriver::OnDestroy()
{
	network->DetachFromFrameLoop();
}

} // namespace Zarnok
