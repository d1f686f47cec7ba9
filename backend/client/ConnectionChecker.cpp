/*
 * Checks whether the backend replies in time by queueing one request and racing its callback
 * against a deadline that Update polls. Both outcomes end in Finish, which resets the state and
 * then runs the waiting callbacks.
 */
#include "backend/client/ConnectionChecker.h"

#include "backend/client/RequestQueue.h"
#include "platform/core/Clock.h"

namespace TavrikLib::Backend
{

ConnectionChecker::ConnectionChecker(RequestQueue& requestQueue, const platform::core::IClock& gameClock)
	: queue(requestQueue)
	, clock(gameClock)
{
}

double ConnectionChecker::Now() const
{
	return platform::core::NanosecondsToSeconds(clock.Nanoseconds());
}

void ConnectionChecker::CheckConnection(Callback success, Callback fail, float timeoutSeconds)
{
	onSuccess.push_back(std::move(success));
	onFail.push_back(std::move(fail));
	if (currentRequest)
	{
		// A joining caller's timeout is ignored. If a check started at 10 s with a limit of 5 s, a
		// caller joining at 12 s with a limit of 10 s is still answered by 15 s.
		return;
	}
	S::Request header;
	header.SyncTime = S::SyncTime{};
	currentRequest = queue.SendRequest(
		"SyncTime", std::move(header), [this](const S::Response&, const S::DataCollection&) { OnRequestSuccess(); },
		std::nullopt, std::nullopt, false);
	deadline = Now() + timeoutSeconds;
	if (!currentRequest)
	{
		// Local-state mode sends nothing: the check can only fail, when its time is up.
		currentRequest = std::make_shared<RequestQueueItem>();
	}
}

void ConnectionChecker::Update()
{
	if (!deadline || Now() < *deadline)
	{
		return;
	}
	// The local-state placeholder also passes through here: it has no loader and is in neither
	// list, so nothing is cancelled.
	queue.CancelRequest(currentRequest);
	Finish(std::move(onFail));
}

void ConnectionChecker::OnRequestSuccess()
{
	Finish(std::move(onSuccess));
}

void ConnectionChecker::Finish(std::vector<Callback> callbacks)
{
	// Clear first: a callback may start the next check.
	onSuccess.clear();
	onFail.clear();
	currentRequest.reset();
	deadline.reset();
	for (const Callback& callback : callbacks)
	{
		if (callback)
		{
			callback();
		}
	}
}

} // namespace TavrikLib::Backend
