/*
 * Drives SharedTime through a scripted transport, a real RequestQueue and two hand-moved clocks,
 * so that no test waits for real time. A reply is scripted first. Frame then advances the clock,
 * lets the transport and the queue exchange messages, and updates SharedTime last. Elapsed time
 * comes from the inherited clock, while the device clock supplies the wall time reported before
 * any sync. The last tests tie SharedTime to local state, suspension, pause and the offline mode
 * of NetworkState.
 */
#include "backend/client/SharedTime.h"

#include "QueueTestSupport.h"
#include "backend/client/NetworkState.h"
#include "platform/runtime/Clock.h"

#include <gtest/gtest.h>

namespace TavrikLib::Backend
{
namespace
{

using platform::http::FakeReply;

constexpr int64_t ServerTicks = 638'000'000'000'000'000; // a date in 2022

class SharedTimeTest : public QueueTests::QueueEnvironment
{
protected:
	void SetUp() override
	{
		QueueEnvironment::SetUp();
		// Built after the base SetUp, because the queue takes the raw storage pointer.
		queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), nullptr, nullptr);
	}
	void TearDown() override
	{
		// Goes before the base teardown, while the storage handed to the queue still exists.
		queue.reset();
		QueueEnvironment::TearDown();
	}
	// Two passes let one call send a queued request and bring its scripted reply back. A sync that
	// time.Update starts at the end of a Frame has to wait for the next Frame to go out.
	void Frame(SharedTime& time, double seconds)
	{
		clock.AdvanceSeconds(seconds);
		for (int pass = 0; pass < 2; ++pass)
		{
			transport.Poll();
			queue->Update();
		}
		time.Update();
	}
	// Call this before the Frame that is to receive the reply.
	void ReplyAt(int64_t ticks)
	{
		S::Response response = OkResponse();
		response.Timestamp = ticks;
		transport.Script(FakeReply::Ok(ReplyBody(response)));
	}
	std::size_t SyncCalls() const
	{
		std::size_t count = 0;
		for (const auto& sent : transport.Sent())
		{
			// Matching the URL suffix leaves other calls out of the count.
			count += sent.Url.ends_with("/SyncTime") ? 1 : 0;
		}
		return count;
	}

	platform::http::FakeTransport transport;
	// Set 500 seconds behind the server, so an answer taken from the device clock cannot pass for
	// server time.
	platform::runtime::ManualClock device{platform::runtime::DateTime::FromTicks(ServerTicks - 5'000'000'000).value()};
	std::unique_ptr<RequestQueue> queue;
};

TEST_F(SharedTimeTest, FollowsTheServerClockAndGoesStaleAfterThirtyMinutes)
{
	SharedTime time(queue.get(), nullptr, false, clock, device);
	int desyncs = 0;
	int syncs = 0;
	time.OnTimeDesync.AddCallable([&] { ++desyncs; });
	time.OnTimeSync.AddCallable([&] { ++syncs; });
	EXPECT_FALSE(time.IsSynced());
	EXPECT_EQ(time.Now(), device.UtcNow()); // before any reply

	ReplyAt(ServerTicks);
	Frame(time, 0.0);
	EXPECT_TRUE(time.IsSynced());
	EXPECT_EQ(syncs, 1);
	Frame(time, 5.0);
	// Ticks are 100 ns, so 5 s adds 50'000'000.
	EXPECT_EQ(time.Now().Ticks(), ServerTicks + 50'000'000);

	// Thirty-one minutes without a reply (the queue is kept busy so no sync lands).
	queue->Freeze();
	// Moves the clock without Frame, so nothing polls the transport or the queue.
	clock.AdvanceSeconds(31 * 60);
	time.Update();
	// Once stale, Now drops back to the last server stamp: neither the 5 s nor the 31 minutes are
	// added.
	EXPECT_EQ(time.Now().Ticks(), ServerTicks);
	EXPECT_EQ(time.Now().Ticks(), ServerTicks); // stands still; the event is raised once
	EXPECT_EQ(desyncs, 1);
	EXPECT_FALSE(time.IsSynced());
}

TEST_F(SharedTimeTest, LongSessionsDoNotDrift)
{
	SharedTime time(queue.get(), nullptr, false, clock, device);
	ReplyAt(ServerTicks);
	Frame(time, 0.0);
	queue->Freeze();
	// 20 minutes of 60 Hz frames: a float accumulator would be off by many milliseconds.
	for (int frame = 0; frame < 72'000; ++frame)
	{
		// The step is in nanoseconds and is no whole number of ticks. Cutting each frame to
		// 166'666 ticks would lose 48'240 ticks, about 4.8 ms, over the run, so the remainder has
		// to be kept.
		clock.Advance(16'666'667);
		time.Update();
	}
	EXPECT_EQ(time.Now().Ticks(), ServerTicks + (72'000LL * 16'666'667LL) / 100);
}

TEST_F(SharedTimeTest, ResyncsSixtySecondsAfterEveryReplyWithoutOverlap)
{
	SharedTime time(queue.get(), nullptr, false, clock, device);
	// The constructor starts the first sync itself.
	EXPECT_TRUE(time.SyncInProgress());
	time.RequestSync(); // one already under way
	ReplyAt(ServerTicks);
	Frame(time, 0.0);
	EXPECT_EQ(SyncCalls(), 1u);
	EXPECT_FALSE(time.SyncInProgress());
	Frame(time, 59.0);
	EXPECT_EQ(SyncCalls(), 1u);
	ReplyAt(ServerTicks + 600'000'000);
	// 59 + 1.01 s passes the 60 s mark. The Update ending this Frame asks for the sync, and the
	// zero-second Frame below carries it out.
	Frame(time, 1.01);
	Frame(time, 0.0);
	EXPECT_EQ(SyncCalls(), 2u);
	EXPECT_EQ(time.LastSyncDateTime().Ticks(), ServerTicks + 600'000'000);
}

TEST_F(SharedTimeTest, AFailedSyncReplyDoesNotBlockLaterSyncs)
{
	SharedTime time(queue.get(), nullptr, false, clock, device);
	S::Response failed;
	failed.ResponseCode = S::ResponseCode::SERVER_EXCEPTION;
	transport.Script(FakeReply::Ok(ReplyBody(failed)));
	Frame(time, 0.0);
	EXPECT_FALSE(time.SyncInProgress());
	// The retry does not wait for the 60 s interval. No reply is scripted for it, since the test
	// counts calls sent.
	time.RequestSync();
	Frame(time, 0.0);
	EXPECT_EQ(SyncCalls(), 2u);
}

TEST_F(SharedTimeTest, SuspendLocalStateAndPause)
{
	{
		SharedTime time(queue.get(), nullptr, false, clock, device);
		ReplyAt(ServerTicks);
		Frame(time, 0.0);
		time.SetSuspend(true);
		time.RequestSync();
		queue->Freeze();
		clock.AdvanceSeconds(31 * 60);
		time.Update();
		EXPECT_EQ(time.Now().Ticks(), ServerTicks + 31LL * 60 * 10'000'000); // no 30-minute rule while suspended
		EXPECT_TRUE(time.IsSynced());
		// Pausing drops the sync even while suspended.
		time.OnApplicationPause(true);
		EXPECT_FALSE(time.IsSynced());
	}
	RequestQueueSettings local = Settings();
	local.UseLocalState = true;
	RequestQueue localQueue(local, transport, clock, storage.get(), nullptr, nullptr);
	// The local queue shares the transport with the fixture's queue, so earlier calls must be
	// discounted.
	const std::size_t before = transport.Sent().size();
	SharedTime localTime(&localQueue, nullptr, true, clock, device);
	EXPECT_FALSE(localTime.SyncInProgress()); // nothing was queued, so nothing is in progress
	EXPECT_EQ(localTime.Now(), device.UtcNow());
	EXPECT_EQ(transport.Sent().size(), before);
}

TEST_F(SharedTimeTest, NetworkStateIsOfflineUntilTheFirstOkReply)
{
	auto reachability = platform::core::NetworkReachability::ReachableViaLocalAreaNetwork;
	// The lambda captures reachability by reference, so the later assignment changes what state
	// sees.
	NetworkState state(false, queue.get(), [&] { return reachability; });
	int offline = 0;
	int replace = 0;
	state.OnOffline.AddCallable([&] { ++offline; });
	state.OnTimeToReplaceStateOnServer.AddCallable([&] { ++replace; });
	SharedTime time(queue.get(), &state, false, clock, device);
	EXPECT_TRUE(state.OfflineMode());
	EXPECT_EQ(time.Now(), device.UtcNow()); // offline and never synced

	ReplyAt(ServerTicks);
	Frame(time, 0.0);
	state.LateUpdate();
	EXPECT_FALSE(state.OfflineMode());
	EXPECT_EQ(replace, 1);

	reachability = platform::core::NetworkReachability::NotReachable;
	state.LateUpdate();
	state.Update(2.0f);
	EXPECT_EQ(offline, 1);
	EXPECT_TRUE(state.OfflineMode());
	clock.AdvanceSeconds(3.0);
	time.Update();
	// Having synced once, offline time runs on from the server stamp: 3 s is 30'000'000 ticks.
	// Before the first sync it came from the device clock.
	EXPECT_EQ(time.Now().Ticks(), ServerTicks + 30'000'000); // offline: last server time plus elapsed
}

} // namespace
} // namespace TavrikLib::Backend
