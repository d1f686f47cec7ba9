/*
 * Provides server time by adding locally measured real time to the timestamp of the last reply.
 * Replies reach SyncTime through the queue's OnComplete event, which resets the base and schedules
 * the next sync; Update advances the elapsed ticks and sends the syncs that are due. Now only
 * combines these stored values, so between two Update calls it returns the same synchronised time.
 */
#include "backend/client/SharedTime.h"

#include "backend/client/NetworkState.h"
#include "backend/client/RequestQueue.h"
#include "platform/core/Clock.h"
#include "platform/runtime/Clock.h"

#include <algorithm>

namespace TavrikLib::Backend
{

SharedTime::SharedTime(RequestQueue* requestQueue, NetworkState* state, bool localState,
                       const platform::core::IClock& realTimeClock, const platform::runtime::IClock& deviceClock)
	: queue(requestQueue)
	, networkState(state)
	, useLocalState(localState)
	, realTime(realTimeClock)
	, device(deviceClock)
{
	if (queue != nullptr)
	{
		// Subscribed before the first request, so that its reply already sets the time.
		queue->OnComplete += platform::runtime::BindMethod<&SharedTime::SyncTime>(this);
		RequestSync();
	}
}

SharedTime::~SharedTime()
{
	if (queue != nullptr)
	{
		queue->OnComplete -= platform::runtime::BindMethod<&SharedTime::SyncTime>(this);
	}
}

platform::runtime::DateTime SharedTime::FromTicks(int64_t ticks)
{
	// Ticks outside the DateTime range are clamped to the nearest end instead of failing.
	return platform::runtime::DateTime::FromTicks(ticks).value_or(ticks < 0 ? platform::runtime::DateTime::MinValue()
	                                                                        : platform::runtime::DateTime::MaxValue());
}

platform::runtime::DateTime SharedTime::DeviceNow() const
{
	return device.UtcNow();
}

double SharedTime::RealSeconds() const
{
	return platform::core::NanosecondsToSeconds(realTime.Nanoseconds());
}

platform::runtime::DateTime SharedTime::LastSyncDateTime() const
{
	return FromTicks(lastSyncTimeStamp);
}

platform::runtime::DateTime SharedTime::Now()
{
	// Tested first, so in offline mode the time keeps running past the threshold and no desync is
	// raised.
	if (networkState != nullptr && networkState->OfflineMode())
	{
		return lastSyncTimeStamp != 0 ? FromTicks(lastSyncTimeStamp + timeSinceLastSync) : DeviceNow();
	}
	if (useLocalState)
	{
		return DeviceNow();
	}
	// Exactly 30 minutes still counts as fresh. Before the first reply the elapsed ticks stay 0,
	// so this branch is not taken.
	if (timeSinceLastSync > TimeSinceLastSyncThreshold && !suspended)
	{
		if (!isDesynced)
		{
			isDesynced = true;
			OnTimeDesync.Raise();
		}
		return FromTicks(lastSyncTimeStamp);
	}
	return lastSyncTimeStamp != 0 ? FromTicks(lastSyncTimeStamp + timeSinceLastSync) : DeviceNow();
}

void SharedTime::RequestSync()
{
	if (suspended || syncInProgress || queue == nullptr)
	{
		return;
	}
	S::Request header;
	header.SyncTime = S::SyncTime{};
	syncItem = queue->SendRequest(
		"SyncTime", std::move(header),
		[this](const S::Response& response, const S::DataCollection& envelope) { OnSyncComplete(response, envelope); },
		std::nullopt, std::nullopt, false);
	// In local-state mode nothing is queued; the flag must not stay set for good.
	syncInProgress = syncItem != nullptr;
}

void SharedTime::OnSyncComplete(const S::Response&, const S::DataCollection&)
{
	syncInProgress = false;
	syncItem.reset();
}

void SharedTime::SyncTime(const S::Response& response, const S::DataCollection&)
{
	lastSyncTimeStamp = response.Timestamp;
	timeSinceLastSync = 0;
	scheduledSyncs.push_back(RealSeconds() + SyncDelay);
	syncNanoseconds = realTime.Nanoseconds();
	inited = true;
	// The flag starts as true, so the first reply also raises OnTimeSync. The new time is stored
	// before that, so listeners can already read it through Now.
	if (isDesynced)
	{
		isDesynced = false;
		OnTimeSync.Raise();
	}
}

void SharedTime::OnApplicationPause(bool paused)
{
	if (paused)
	{
		// Raised on every pause, even when already out of sync; the flag stays set until the next
		// OK reply.
		isDesynced = true;
		OnTimeDesync.Raise();
	}
	else
	{
		RequestSync();
	}
}

void SharedTime::Update()
{
	// A sync call that ended without an OK reply (final error code, cancelled) never runs its callback.
	if (syncItem && syncItem->Finished)
	{
		syncInProgress = false;
		syncItem.reset();
	}
	if (!inited)
	{
		return;
	}
	// Measured from the reply each time, so truncation to ticks never accumulates.
	timeSinceLastSync = (realTime.Nanoseconds() - syncNanoseconds) / 100;
	// Due entries are removed even when RequestSync sends nothing. If several are due at once, the
	// first call that gets under way makes the others return early, so one request goes out.
	const double now = RealSeconds();
	const auto due =
		std::count_if(scheduledSyncs.begin(), scheduledSyncs.end(), [now](double at) { return at <= now; });
	std::erase_if(scheduledSyncs, [now](double at) { return at <= now; });
	for (std::ptrdiff_t index = 0; index < due; ++index)
	{
		RequestSync();
	}
}

} // namespace TavrikLib::Backend
