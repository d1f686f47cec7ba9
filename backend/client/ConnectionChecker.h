#pragma once

#include "backend/client/RequestQueueItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::core
{
class IClock;
}

namespace TavrikLib::Backend
{

class RequestQueue;

/// Answers whether the backend answers within a time limit: one "SyncTime" call per check, however many callers
/// join it. Callers that ask while a check runs get that check's answer, in the order they asked. Main thread only.
class ConnectionChecker
{
public:
	using Callback = std::function<void()>;

	/// `queue` and `clock` (game time) are borrowed.
	ConnectionChecker(RequestQueue& queue, const platform::core::IClock& clock);
	ConnectionChecker(const ConnectionChecker&) = delete;
	ConnectionChecker& operator=(const ConnectionChecker&) = delete;

	/// Joins the running check or starts one that fails after `timeoutSeconds`. [Limit: >= 0]
	void CheckConnection(Callback onSuccess, Callback onFail, float timeoutSeconds);
	/// Frame update: runs the failure callbacks once the time is up (and cancels the call).
	void Update();
	bool IsChecking() const { return currentRequest != nullptr; }

private:
	void OnRequestSuccess();
	void Finish(std::vector<Callback> callbacks);
	double Now() const;

	RequestQueue& queue;
	const platform::core::IClock& clock;
	std::shared_ptr<RequestQueueItem> currentRequest;
	std::optional<double> deadline;
	std::vector<Callback> onSuccess;
	std::vector<Callback> onFail;
};

} // namespace TavrikLib::Backend
