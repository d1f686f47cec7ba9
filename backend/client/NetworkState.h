#pragma once

#include "libs/utils/Event.h"
#include "platform/core/NetworkReachability.h"

#include <exception>
#include <functional>

namespace S
{
struct Response;
struct DataCollection;
} // namespace S

namespace TavrikLib::Backend
{

class RequestQueue;

/// A simple online flag from the device's reachability and the queue's reports. Starts offline; the first OK
/// reply makes it online; a queue failure report, or losing reachability while online, makes it offline again.
class NetworkState
{
public:
	using ReachabilityProbe = std::function<platform::core::NetworkReachability()>;

	/// Seconds between two reachability checks in Update.
	static constexpr float WaitTime = 2.0f;

	/// `queue` (optional, borrowed) is subscribed to; `probe` reads the device's reachability.
	NetworkState(bool useLocalState, RequestQueue* queue, ReachabilityProbe probe);
	~NetworkState();
	NetworkState(const NetworkState&) = delete;
	NetworkState& operator=(const NetworkState&) = delete;

	Event<> OnTimeToReplaceStateOnServer;
	Event<> OnTimeToSaveStateOnServer;
	Event<> OnOffline;

	/// True in local-state mode, while the device is not reachable, or until the queue had an OK reply.
	bool OfflineMode();
	/// The cached reachability, read fresh on first use after each LateUpdate.
	platform::core::NetworkReachability Reachability();
	/// Frame update with the scaled frame time in seconds.
	void Update(float deltaTime);
	/// Marks the cached reachability outdated (after the late frame update).
	void LateUpdate() { reachabilityOutdated = true; }
	/// Application resume: raises OnTimeToSaveStateOnServer when online with a queue.
	void OnResume();

	void OnConnectionProblem(const S::Response* response, const std::exception& error);
	void OnConnectionRestored(const S::Response& response, const S::DataCollection& envelope);

private:
	bool useLocalState;
	RequestQueue* queue;
	ReachabilityProbe probe;
	bool requestQueueOk = false;
	float currentTime = 0.0f;
	bool reachabilityOutdated = true;
	platform::core::NetworkReachability reachability = platform::core::NetworkReachability::NotReachable;
};

} // namespace TavrikLib::Backend
