/*
 * Checks work that runs on another thread and can be cancelled, restarted or abandoned, and a
 * timer that ticks on its own thread. Start gives every run a generation number, and results
 * posted under that number are delivered in a later frame only if it is still current. The tests
 * call Join before reading what a run left behind, and shared values are atomic or guarded by a
 * mutex where both threads touch them at once.
 */
#include "platform/jobs/BackgroundWorker.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/jobs/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using platform::jobs::BackgroundWorker;
using platform::jobs::PeriodicTimer;

/// Work that spins until asked to stop and records that it saw the request.
struct StoppableWork
{
	std::atomic<bool> started = false;
	std::atomic<bool> sawStop = false;

	// The returned work keeps a pointer to this object, so the object must stay alive until the
	// run has been joined.
	BackgroundWorker::Work Make()
	{
		return [this](std::stop_token stop, std::uint64_t)
		{
			started = true;
			while (!stop.stop_requested())
			{
				std::this_thread::yield();
			}
			sawStop = true;
		};
	}
};

TEST(BackgroundWorker, CancelStopsTheWorkCooperatively)
{
	BackgroundWorker worker;
	StoppableWork work;
	const std::uint64_t generation = worker.Start(work.Make());
	EXPECT_TRUE(worker.IsCurrent(generation));
	// The work spins until it is stopped, so it cannot have finished before this check.
	EXPECT_TRUE(worker.IsRunning());

	// Cancel only makes the request; the work may still be spinning until Join returns.
	worker.Cancel();
	EXPECT_FALSE(worker.IsCurrent(generation)) << "a cancelled generation is stale at once";
	worker.Join();
	EXPECT_FALSE(worker.IsRunning());
	EXPECT_TRUE(work.sawStop);
}

TEST(BackgroundWorker, RestartAbandonsThePreviousGeneration)
{
	BackgroundWorker worker;
	StoppableWork first;
	const std::uint64_t firstGeneration = worker.Start(first.Make());
	std::atomic<std::uint64_t> secondSeen = 0;
	const std::uint64_t secondGeneration =
		worker.Start([&](std::stop_token, std::uint64_t generation) { secondSeen = generation; });

	EXPECT_TRUE(first.sawStop) << "Start joins the running work first";
	EXPECT_NE(firstGeneration, secondGeneration);
	EXPECT_FALSE(worker.IsCurrent(firstGeneration));
	EXPECT_TRUE(worker.IsCurrent(secondGeneration));
	// Generation 0 names no run, so it can serve as a starting value.
	EXPECT_FALSE(worker.IsCurrent(0));
	worker.Join();
	EXPECT_EQ(secondSeen, secondGeneration);
}

TEST(BackgroundWorker, GenerationCheckOutlivesTheWorker)
{
	std::function<bool(std::uint64_t)> isCurrent;
	std::uint64_t generation = 0;
	{
		BackgroundWorker worker;
		generation = worker.Start([](std::stop_token, std::uint64_t) {});
		isCurrent = worker.CurrentGenerationCheck();
		worker.Join();
		// Finishing does not make a generation stale; only a cancel, a restart or the worker's
		// destruction does.
		EXPECT_TRUE(isCurrent(generation));
	}
	EXPECT_FALSE(isCurrent(generation)) << "destroying the worker abandons its work";
}

TEST(BackgroundWorker, ResultsOfAbandonedWorkAreDropped)
{
	platform::core::HeadlessApp app;
	BackgroundWorker worker;
	std::vector<std::string> delivered;
	auto postName = [&](std::string name)
	{
		// The name is copied into both lambdas, since they run after postName has returned.
		// Posting succeeds in all three runs because each generation is still current at that
		// moment.
		return [&worker, &delivered, name](std::stop_token, std::uint64_t generation)
		{ EXPECT_TRUE(worker.PostResult(generation, [&delivered, name] { delivered.push_back(name); })); };
	};
	worker.Start(postName("first"));
	worker.Join();
	worker.Start(postName("second")); // abandons the first, whose result is already queued
	worker.Join();
	EXPECT_TRUE(delivered.empty()) << "results wait for the main-thread phase";
	app.Step();
	// The first result was accepted when posted, so the generation has to be checked again at
	// delivery.
	EXPECT_EQ(delivered, std::vector<std::string>{"second"});

	worker.Start(postName("third"));
	worker.Join();
	worker.Cancel();
	app.Step();
	EXPECT_EQ(delivered, std::vector<std::string>{"second"}) << "cancelled after posting";
}

TEST(BackgroundWorker, ThrowingWorkIsLoggedAndEnds)
{
	platform::core::LogCapture log;
	BackgroundWorker worker;
	worker.Start([](std::stop_token, std::uint64_t) { throw std::runtime_error("disk gone"); });
	worker.Join();
	EXPECT_FALSE(worker.IsRunning());
	// The exception must be caught on the worker's thread, since one that leaves a thread's
	// function ends the whole program.
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Exception, "disk gone"));
}

TEST(PeriodicTimer, TicksRepeatedlyUntilStopped)
{
	std::mutex mutex;
	std::condition_variable ticked;
	int ticks = 0;
	PeriodicTimer timer(std::chrono::milliseconds(1),
	                    [&]
	                    {
							std::lock_guard lock(mutex);
							++ticks;
							ticked.notify_all();
						});
	{
		std::unique_lock lock(mutex);
		// The predicate also covers ticks that came before the wait began.
		ticked.wait(lock, [&] { return ticks >= 3; });
	}
	// The lock is released by now: a tick needs the mutex, so holding it here could deadlock if
	// Stop waits for a running tick.
	timer.Stop();
	std::lock_guard lock(mutex);
	const int afterStop = ticks;
	EXPECT_GE(afterStop, 3);
}

TEST(PeriodicTimer, StopWakesALongInterval)
{
	bool ticked = false;
	// With a one-hour interval, the test ends promptly only if Stop interrupts the wait. It also
	// shows that no tick fires at the start.
	PeriodicTimer timer(std::chrono::hours(1), [&] { ticked = true; });
	timer.Stop();
	EXPECT_FALSE(ticked);
}

} // namespace
