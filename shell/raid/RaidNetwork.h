#pragma once

#include "match/net/RoomServiceSettings.h"
#include "platform/core/Component.h"
#include "platform/room/RoomClient.h"
#include "shell/core/Config.h"
#include "shell/raid/RaidNetworkHost.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::runtime
{
class IClock;
}
namespace servers::room
{
class RoomServer;
}
namespace Zarnok::Networking
{
class NetworkManager;
}
namespace TavrikLib::Backend
{
class RequestQueue;
}

namespace Zarnok
{

class Definitions;

/// The client's link to its raids, for the whole process: the room client, the NetworkManager over it with the
/// running client's host, and, when the configuration names no room server (the embedded default), a room server
/// with the raid authority in this process on a free loopback port. Held by the root container, so that scene
/// objects still holding the manager at shutdown outlive nothing they use; its frame driver (RaidNetworkDriver)
/// services both in the frame loop's network phase, advances matchmaking once per frame and hands the backend's
/// room token (InitRequest reply) to the manager when it arrives. Main thread only.
class RaidNetwork final
{
public:
	/// Borrows everything; each must outlive the link. queue may be null (no backend).
	RaidNetwork(DependencyInjectionCore::Container& container, const TavrikLib::Config& config,
	            const Definitions& defs, const platform::runtime::IClock& clock,
	            const TavrikLib::Backend::RequestQueue* queue);
	~RaidNetwork();
	RaidNetwork(const RaidNetwork&) = delete;
	RaidNetwork& operator=(const RaidNetwork&) = delete;

	platform::room::RoomClient& Client() { return client; }
	Networking::NetworkManager& Manager() { return *manager; }
	RaidNetworkHost& Host() { return host; }
	/// The in-process room server's port; 0 when the client plays against a configured one.
	uint16_t EmbeddedPort() const;

	/// Services the room client and the embedded room in the current engine's network phase.
	void AttachToFrameLoop();
	/// Undoes AttachToFrameLoop (while the engine still exists); leaves the room and stops the embedded room.
	void DetachFromFrameLoop();
	/// One frame: the room token, then the matchmaking step of unscaledDeltaSeconds.
	void Update(float unscaledDeltaSeconds);

	/// The room client's settings from the client configuration.
	static Networking::RoomServiceSettings RoomSettingsFrom(const TavrikLib::Config& config);

private:
	/// Starts the in-process room server and points the room settings at it; false (logged) when it cannot listen.
	bool StartEmbeddedRoom(const Definitions& defs);
	void PassRoomToken();

	RaidNetworkHost host;
	/// The settings the manager takes: the client's, with the embedded room as its only server.
	Networking::RoomServiceSettings roomSettings;
	const TavrikLib::Backend::RequestQueue* queue;
	std::string passedToken;
	std::unique_ptr<servers::room::RoomServer> embedded;
	uint64_t embeddedHook = 0;
	platform::room::RoomClient client;
	std::unique_ptr<Networking::NetworkManager> manager;
};

/// Drives a RaidNetwork from the frame loop: attaches it while enabled, steps it each frame, detaches it when the
/// object goes (before the engine does).
class RaidNetworkDriver final : public platform::core::Component
{
public:
	explicit RaidNetworkDriver(std::shared_ptr<RaidNetwork> network);

protected:
	void Update() override;
	void OnDestroy() override;

private:
	std::shared_ptr<RaidNetwork> network;
};

} // namespace Zarnok
