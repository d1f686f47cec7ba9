#pragma once

#include "backend/protocol/DataCollection.h"
#include "backend/protocol/Request.h"
#include "backend/protocol/Response.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::http
{
class HttpRequest;
}

namespace TavrikLib::Backend
{

/// Called with the reply and its envelope on an OK reply.
using RequestCallback = std::function<void(const S::Response&, const S::DataCollection&)>;

/// One queued backend call. Times are seconds of the queue's real-time clock (double, so long sessions keep
/// sub-millisecond precision).
struct RequestQueueItem
{
	/// Backend method name, appended to the base URL.
	std::string Method;
	/// The signed body of the last attempt.
	std::vector<uint8_t> PostData;
	/// The attempt in flight, or none.
	std::shared_ptr<platform::http::HttpRequest> Loader;
	double LoadingBeginTimestamp = 0.0;
	/// Not processed before this time; 0 when created.
	double NextAttemptTimestamp = 0.0;
	/// Called after the queue's own OnComplete, and also when that one throws.
	RequestCallback OnComplete;
	/// Failed attempts so far.
	int32_t FailureCount = 0;
	S::Request Header;
	S::NullableBytes Data;
	S::NullableBytes State;
	/// Set once a reply was decoded; the item then leaves its list.
	bool Finished = false;
	/// The body came ready-made (SendRequestSerialized) and goes out unchanged on every attempt.
	bool PreSerialized = false;
};

} // namespace TavrikLib::Backend
