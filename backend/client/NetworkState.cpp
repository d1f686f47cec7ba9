/*
 * Keeps one online flag, fed by the queue's events and by a timed reachability check. Losing the
 * connection clears the flag, and it takes an OK reply to set it again; a reachable device alone
 * does not. Events are raised on changes of the flag, so repeated failures give one OnOffline.
 */
#include "backend/client/NetworkState.h"

#include "backend/client/RequestQueue.h"

namespace TavrikLib::Backend
{

NetworkState::NetworkState(bool localState, RequestQueue* requestQueue, ReachabilityProbe reachabilityProbe)
	: useLocalState(localState)
	, queue(requestQueue)
	, probe(std::move(reachabilityProbe))
{
	if (queue != nullptr)
	{
		queue->OnConnectionProblem += platform::runtime::BindMethod<&NetworkState::OnConnectionProblem>(this);
		queue->OnConnectionWarning += platform::runtime::BindMethod<&NetworkState::OnConnectionProblem>(this);
		queue->OnComplete += platform::runtime::BindMethod<&NetworkState::OnConnectionRestored>(this);
	}
}

NetworkState::~NetworkState()
{
	// The queue must outlive this object, because the handlers are taken off it here.
	if (queue != nullptr)
	{
		queue->OnConnectionProblem -= platform::runtime::BindMethod<&NetworkState::OnConnectionProblem>(this);
		queue->OnConnectionWarning -= platform::runtime::BindMethod<&NetworkState::OnConnectionProblem>(this);
		queue->OnComplete -= platform::runtime::BindMethod<&NetworkState::OnConnectionRestored>(this);
	}
}

bool NetworkState::OfflineMode()
{
	if (useLocalState)
	{
		return true;
	}
	return Reachability() == platform::core::NetworkReachability::NotReachable || !requestQueueOk;
}

platform::core::NetworkReachability NetworkState::Reachability()
{
	if (reachabilityOutdated)
	{
		// Without a probe the device counts as not reachable, which keeps OfflineMode true.
		reachability = probe ? probe() : platform::core::NetworkReachability::NotReachable;
		reachabilityOutdated = false;
	}
	return reachability;
}

void NetworkState::Update(float deltaTime)
{
	currentTime += deltaTime;
	if (currentTime < WaitTime)
	{
		return;
	}
	if (requestQueueOk && Reachability() == platform::core::NetworkReachability::NotReachable)
	{
		OnConnectionProblem(nullptr, std::runtime_error("Not reachable"));
	}
	// The excess is dropped, not carried over: frames of 0.75 s reach 2.25 s on the third one, and
	// counting restarts from 0.
	currentTime = 0.0f;
}

void NetworkState::OnResume()
{
	if (!OfflineMode() && queue != nullptr)
	{
		OnTimeToSaveStateOnServer.Raise();
	}
}

void NetworkState::OnConnectionProblem(const S::Response*, const std::exception&)
{
	if (!requestQueueOk)
	{
		return;
	}
	// The flag changes before the event, so a subscriber that asks OfflineMode already gets the
	// new state.
	requestQueueOk = false;
	OnOffline.Raise();
}

void NetworkState::OnConnectionRestored(const S::Response&, const S::DataCollection&)
{
	if (requestQueueOk)
	{
		return;
	}
	requestQueueOk = true;
	OnTimeToReplaceStateOnServer.Raise();
}

} // namespace TavrikLib::Backend
