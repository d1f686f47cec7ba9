#pragma once

#include "backend/client/IPlayerIdProvider.h"
#include "backend/client/RequestCapture.h"
#include "backend/client/RequestQueueItem.h"
#include "backend/protocol/BackendEnums.h"
#include "backend/protocol/SubResponses.h"
#include "libs/utils/Event.h"
#include "libs/utils/IUpdateProvider.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::core
{
class IClock;
}
namespace platform::http
{
class IHttpTransport;
}
namespace SaveSystem
{
class IStorage;
}
namespace TavrikLib::SharedLogic
{
class DefinitionsUpdater;
}

namespace TavrikLib::Backend
{

/// The failure a queue event carries; what() is the message the queue logged.
class RequestError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

/// What the queue needs of the configuration and the platform.
struct RequestQueueSettings
{
	/// Local profile only: SendRequest refuses and sends nothing.
	bool UseLocalState = false;
	/// Time-outs and transport errors raise OnConnectionWarning instead of OnConnectionProblem.
	bool EnableOfflineSharedLogic = false;
	/// Captures every signed body in RequestCapture::FileName (off unless the configuration turns it on).
	bool DebugWriteRequestsOnDisk = false;
	/// Backend base URL; a call goes to BaseUrl + "/" + method.
	std::string BaseUrl;
	/// Sent as the header's SharedLogicVersion (the same 32 bits as int32).
	uint32_t SharedLogicCrc = 0;
	std::string DeviceId;
	S::NetworkType NetworkId = S::NetworkType::UNDEFINED_NETWORK;
	/// Persistent data directory (the capture file lives there).
	std::filesystem::path DataDirectory;
	std::size_t MaxCaptureBytes = RequestCapture::DefaultMaxBytes;
};

/// The client's one channel to the backend. Calls are stamped with the player's identity, wrapped in the signed
/// envelope and posted; transport failures, bad HTTP statuses and broken replies are retried (1 s apart; longer
/// apart for 4xx statuses) for as long as it takes, a decoded reply of any result code is final. Serial calls go
/// out strictly one after another, head first; async calls all run at once. Every event is raised from Update,
/// on the main thread; handlers may send, cancel or freeze from inside it.
class RequestQueue final : public IPlayerIdProvider
{
public:
	static constexpr const char* PlayerIdKey = "PlayerId";
	static constexpr const char* ShortIdKey = "ShortId";
	/// Seconds an attempt may take before it counts as failed.
	static constexpr double ConnectionTimeout = 15.0;
	/// Failures of one item before the connection events start.
	static constexpr int32_t MaxAttempsToWarning = 3;
	/// Seconds between attempts.
	static constexpr double RetryDelay = 1.0;
	/// Upper bound of the growing delay after 4xx statuses, which retrying at once will not fix.
	static constexpr double MaxClientErrorDelay = 30.0;

	/// `transport`, `clock` and the optional `storage`, `definitions` and `updates` are borrowed and must outlive
	/// the queue. With `updates`, Update is subscribed to it; otherwise the owner calls Update once per frame.
	RequestQueue(RequestQueueSettings settings, platform::http::IHttpTransport& transport,
	             const platform::core::IClock& clock, SaveSystem::IStorage* storage,
	             SharedLogic::DefinitionsUpdater* definitions, Utils::IUpdateProvider* updates);
	~RequestQueue() override;
	RequestQueue(const RequestQueue&) = delete;
	RequestQueue& operator=(const RequestQueue&) = delete;

	/// Newer definitions pushed on a reply after the first (already saved; applied on the next start).
	Event<const S::DefsData&> OnDefUpdate;
	/// Every OK reply, before the item's own callback.
	Event<const S::Response&, const S::DataCollection&> OnComplete;
	/// A decoded reply whose code is not OK; the response is never null here.
	Event<const S::Response*, const std::exception&> OnFailed;
	/// The third and every later failed attempt of an item (response always null).
	Event<const S::Response*, const std::exception&> OnConnectionProblem;
	/// As OnConnectionProblem for non-critical failures while offline shared logic is on.
	Event<const S::Response*, const std::exception&> OnConnectionWarning;

	/// Stamps the header and queues the call; none (with a warning) in local-state mode.
	std::shared_ptr<RequestQueueItem> SendRequest(std::string method, S::Request header, RequestCallback onComplete,
	                                              S::NullableBytes data, S::NullableBytes state, bool async);
	/// Queues a ready signed body on the serial list; it goes out unchanged to BaseUrl + "/" + method.
	std::shared_ptr<RequestQueueItem> SendRequestSerialized(std::string method, std::vector<uint8_t> postData,
	                                                        RequestCallback onComplete);
	/// Aborts the item's attempt in flight and takes it out of its list; nothing for an unknown item.
	void CancelRequest(const std::shared_ptr<RequestQueueItem>& item);
	/// Stops all processing for good (the items stay queued).
	void Freeze();
	bool IsFrozen() const { return frozen; }
	/// Makes the waiting serial head try again 1 s from now.
	void TryToConnectImmediately();
	/// FailureCount of the serial head; 0 when the serial list is empty.
	int32_t CurrentRequestFailureCount() const;
	/// Items on both lists.
	std::size_t PendingCount() const { return requests.size() + asyncRequests.size(); }
	/// Obsolete: logs the error "That method is obsolete" and changes nothing; the queued items stay.
	void ClearAllRequests();
	/// Unsubscribes Update from the update provider, whose ticks then no longer advance the items (they stay
	/// queued). Nothing without a provider or when done before; Freeze does it too.
	void Dispose();

	/// The per-frame step: works the lists against the transport state (the frame loop polls the transport before).
	void Update();

	platform::runtime::Guid PlayerId() const override;
	bool SetPlayerId(const platform::runtime::Guid& playerId) override;
	int32_t ShortId() const override;
	/// Stores the short id; false when the storage refused.
	bool SetShortId(int32_t shortId);
	/// The room-service token of the last OK reply that carried one ("InitRequest" replies do when the backend has
	/// a room key); empty before. Kept in memory only: it is a credential, never stored or logged.
	const std::string& RoomToken() const { return roomToken; }
	const std::string& DeviceId() const override { return settings.DeviceId; }
	S::NetworkType NetworkType() const { return settings.NetworkId; }

	int64_t SessionId() const { return sessionId; }
	void SetSessionId(int64_t value) { sessionId = value; }
	uint32_t SharedLogicCrc() const { return settings.SharedLogicCrc; }
	void SetSharedLogicCrc(uint32_t value) { settings.SharedLogicCrc = value; }
	/// Seconds of the real-time clock since the queue was made.
	double Now() const;

	/// Keeps the stored player id when a reply names another.
	bool DisableWritePlayerIdFromResponse = false;

private:
	void Process(const std::shared_ptr<RequestQueueItem>& item);
	void RunAttempt(RequestQueueItem& item);
	void Fail(RequestQueueItem& item, const std::string& message, bool critical, double delay);
	void HandleReply(RequestQueueItem& item, const S::Response& response, const S::DataCollection& envelope);
	void HandlePushedDefinitions(const S::Response& response);
	void RaiseGuarded(Event<const S::Response*, const std::exception&>& event, const S::Response* response,
	                  const std::string& message);
	void Remove(std::deque<std::shared_ptr<RequestQueueItem>>& list, const RequestQueueItem* item);
	void Unsubscribe();

	RequestQueueSettings settings;
	platform::http::IHttpTransport& transport;
	const platform::core::IClock& clock;
	SaveSystem::IStorage* storage;
	SharedLogic::DefinitionsUpdater* definitions;
	Utils::IUpdateProvider* updates;
	Utils::IUpdateProvider::Handler updateHandler;
	bool subscribed = false;
	std::optional<RequestCapture> capture;
	int64_t startNanoseconds = 0;
	int64_t sessionId = 0;
	std::string roomToken;
	std::deque<std::shared_ptr<RequestQueueItem>> requests;
	std::deque<std::shared_ptr<RequestQueueItem>> asyncRequests;
	bool frozen = false;
	bool isFirstRequest = true;
};

} // namespace TavrikLib::Backend
