/*
 * Checks that a bounded pool holds back its callers: with the one worker stuck inside a task and
 * two more tasks queued, a further Enqueue must block until the worker is let go, and Shutdown
 * must still run what is queued.
 */
#include "servers/backend/internal/BoundedWorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace servers::backend::internal
{
namespace
{

TEST(BoundedWorkerPool, AFullQueueHoldsTheProducerUntilAWorkerIsFree)
{
	BoundedWorkerPool pool(1, 2);
	std::promise<void> release;
	const std::shared_future<void> released = release.get_future().share();
	std::promise<void> firstStarted;
	std::atomic<int> done = 0;
	pool.Enqueue(
		[&firstStarted, released, &done]
		{
			firstStarted.set_value();
			released.wait();
			++done;
		});
	firstStarted.get_future().wait(); // the only worker is busy
	const auto blocked = [released, &done]
	{
		released.wait();
		++done;
	};
	pool.Enqueue(blocked);
	pool.Enqueue(blocked); // the queue of two is full now
	std::atomic<bool> thirdQueued = false;
	// This Enqueue is expected to block, so it needs a thread of its own: the test thread has to
	// stay free to fulfil the promise that releases the worker.
	std::thread producer(
		[&]
		{
			pool.Enqueue(blocked);
			thirdQueued = true;
		});
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	EXPECT_FALSE(thirdQueued);
	release.set_value();
	producer.join();
	EXPECT_TRUE(thirdQueued);
	pool.Shutdown();
	EXPECT_EQ(done, 4); // shutting down runs what was queued
}

} // namespace
} // namespace servers::backend::internal
