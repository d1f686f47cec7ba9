#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace platform::jobs
{

/// One background thread running one task at a time, with cooperative cancellation (the work polls its
/// stop token; nothing is aborted). Each start gets a new generation, so results of abandoned work can be told
/// apart and dropped. Start, Cancel and Join are main-thread calls; IsCurrent and PostResult may be called from any
/// thread. An exception escaping the work is logged and ends it.
class BackgroundWorker
{
public:
	/// The work; it should return soon after stop.stop_requested() turns true. generation tags its results.
	using Work = std::function<void(std::stop_token stop, std::uint64_t generation)>;

	BackgroundWorker();
	/// Requests a stop and joins.
	~BackgroundWorker();
	BackgroundWorker(const BackgroundWorker&) = delete;
	BackgroundWorker& operator=(const BackgroundWorker&) = delete;

	/// Asks running work to stop, joins it, then starts work on a new thread. Returns the new generation (>= 1).
	std::uint64_t Start(Work work);
	/// Asks running work to stop and makes its generation stale; returns without waiting.
	void Cancel();
	/// Waits until running work has returned; returns at once when none runs.
	void Join();
	/// True while started work has not returned yet.
	bool IsRunning() const;
	/// True when generation belongs to the newest started work and that was not cancelled. Thread-safe.
	bool IsCurrent(std::uint64_t generation) const;
	/// A thread-safe IsCurrent that stays valid after this worker is gone (for callbacks queued to the main thread).
	std::function<bool(std::uint64_t)> CurrentGenerationCheck() const;
	/// Any thread (usually the work itself): runs onMain on the main thread in the next frame, unless by then
	/// generation is no longer current (the work was cancelled or restarted, or this worker is gone). False when
	/// the call could not be posted (no engine).
	bool PostResult(std::uint64_t generation, std::function<void()> onMain) const;

private:
	struct Shared
	{
		std::atomic<std::uint64_t> current = 0;
		std::atomic<bool> isRunning = false;
	};
	std::shared_ptr<Shared> shared;
	std::uint64_t lastGeneration = 0;
	std::jthread thread;
};

} // namespace platform::jobs
