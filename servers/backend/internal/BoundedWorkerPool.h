#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace servers::backend::internal
{

/// A fixed set of worker threads over a bounded queue of jobs. Enqueue blocks while the queue is full, so a
/// producer (the server's accept loop) stops taking more work than the workers and the queue hold.
class BoundedWorkerPool
{
public:
	/// workers >= 1; maxWaiting >= 1 jobs may wait for a worker.
	BoundedWorkerPool(std::size_t workers, std::size_t maxWaiting);
	/// Shuts down first.
	~BoundedWorkerPool();
	BoundedWorkerPool(const BoundedWorkerPool&) = delete;
	BoundedWorkerPool& operator=(const BoundedWorkerPool&) = delete;

	/// Queues job, waiting while maxWaiting jobs wait already. After Shutdown the job runs on the caller.
	void Enqueue(std::function<void()> job);
	/// Runs every queued job, then joins the workers. Safe to call twice.
	void Shutdown();

private:
	void Work();

	const std::size_t maxWaiting;
	std::mutex mutex;
	std::condition_variable jobReady;
	std::condition_variable roomFreed;
	std::deque<std::function<void()>> jobs;
	bool stopping = false;
	std::vector<std::thread> threads;
};

} // namespace servers::backend::internal
