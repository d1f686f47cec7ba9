#pragma once

#include "backend/client/ITimeProvider.h"
#include "backend/client/RequestQueueItem.h"
#include "libs/utils/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::core
{
class IClock;
}
namespace platform::runtime
{
class IClock;
}

namespace TavrikLib::Backend
{

class NetworkState;
class RequestQueue;

/// The backend's clock: the server time of the last OK reply plus the real time since. Re-synchronises with a
/// "SyncTime" call 60 s after every reply. With no reply for 30 minutes (not suspended) the time stands still at
/// the last reply and counts as out of sync. Elapsed time is kept in whole 100 ns ticks from the nanosecond
/// real-time clock, so it does not drift. Main thread only.
class SharedTime final : public ITimeProvider
{
public:
	/// 30 minutes in ticks.
	static constexpr int64_t TimeSinceLastSyncThreshold = 18'000'000'000;
	/// Seconds from a reply to the next explicit synchronisation.
	static constexpr double SyncDelay = 60.0;

	/// `queue`, `networkState` optional and borrowed; `realTime` is the unscaled real-time clock, `device` the
	/// device's UTC clock. Subscribes to the queue and sends the first "SyncTime" at once (unless local state).
	SharedTime(RequestQueue* queue, NetworkState* networkState, bool useLocalState,
	           const platform::core::IClock& realTime, const platform::runtime::IClock& device);
	~SharedTime() override;
	SharedTime(const SharedTime&) = delete;
	SharedTime& operator=(const SharedTime&) = delete;

	Event<> OnTimeDesync;
	Event<> OnTimeSync;

	bool IsSynced() const override { return !isDesynced; }
	/// The synchronised time; the device's UTC time before the first reply. A stale read raises OnTimeDesync once.
	platform::runtime::DateTime Now() override;
	bool Inited() const { return inited; }
	int64_t TicksSinceLastSync() const { return timeSinceLastSync; }
	platform::runtime::DateTime LastSyncDateTime() const;
	bool SyncInProgress() const { return syncInProgress; }

	/// While suspended no explicit synchronisation is sent and the 30-minute rule does not apply.
	void SetSuspend(bool isSuspended) { suspended = isSuspended; }
	/// Sends one "SyncTime" unless suspended or one is under way.
	void RequestSync();
	/// Application pause (true) or resume (false).
	void OnApplicationPause(bool paused);
	/// Frame update: advances the elapsed time and runs due synchronisations.
	void Update();

	/// Handler of every OK reply.
	void SyncTime(const S::Response& response, const S::DataCollection& envelope);

private:
	void OnSyncComplete(const S::Response& response, const S::DataCollection& envelope);
	double RealSeconds() const;
	platform::runtime::DateTime DeviceNow() const;
	static platform::runtime::DateTime FromTicks(int64_t ticks);

	RequestQueue* queue;
	NetworkState* networkState;
	bool useLocalState;
	const platform::core::IClock& realTime;
	const platform::runtime::IClock& device;
	bool inited = false;
	int64_t lastSyncTimeStamp = 0;
	int64_t timeSinceLastSync = 0;
	int64_t syncNanoseconds = 0;
	bool isDesynced = true;
	bool suspended = false;
	bool syncInProgress = false;
	std::shared_ptr<RequestQueueItem> syncItem;
	std::vector<double> scheduledSyncs;
};

} // namespace TavrikLib::Backend
