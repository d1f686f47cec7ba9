/*
 * Runs jobs on threads that take them from the front of one queue, in the order they were added. A
 * single mutex guards the queue and the stop flag, while one condition variable announces work and
 * the other announces room.
 */
#include "servers/backend/internal/BoundedWorkerPool.h"

#include <algorithm>

namespace servers::backend::internal
{

BoundedWorkerPool::BoundedWorkerPool(std::size_t workers, std::size_t waiting) : maxWaiting(std::max<std::size_t>(waiting, 1))
{
	const std::size_t count = std::max<std::size_t>(workers, 1);
	threads.reserve(count);
	for (std::size_t index = 0; index < count; ++index)
	{
		threads.emplace_back([this] { Work(); });
	}
}

BoundedWorkerPool::~BoundedWorkerPool()
{
	Shutdown();
}

void BoundedWorkerPool::Enqueue(std::function<void()> job)
{
	{
		std::unique_lock lock(mutex);
		roomFreed.wait(lock, [this] { return stopping || jobs.size() < maxWaiting; });
		if (!stopping)
		{
			jobs.push_back(std::move(job));
			jobReady.notify_one();
			return;
		}
	}
	job();
}

void BoundedWorkerPool::Shutdown()
{
	{
		std::lock_guard lock(mutex);
		stopping = true;
	}
	jobReady.notify_all();
	roomFreed.notify_all();
	for (std::thread& thread : threads)
	{
		// A joined thread is no longer joinable, so a second call passes over it.
		if (thread.joinable())
		{
			thread.join();
		}
	}
}

void BoundedWorkerPool::Work()
{
	for (;;)
	{
		std::function<void()> job;
		{
			std::unique_lock lock(mutex);
			jobReady.wait(lock, [this] { return stopping || !jobs.empty(); });
			// Testing the queue and not the stop flag makes workers finish the waiting jobs before
			// they leave.
			if (jobs.empty())
			{
				return;
			}
			job = std::move(jobs.front());
			jobs.pop_front();
		}
		roomFreed.notify_one();
		job();
	}
}

} // namespace servers::backend::internal
