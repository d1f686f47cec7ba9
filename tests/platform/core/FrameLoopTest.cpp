/*
 * Drives the frame loop on a headless application with a controlled clock, so pacing can be
 * checked to the nanosecond. The tests cover how a run ends, when work posted from other threads
 * is carried out, how phase hooks behave while the hook list changes, and the refusal of nested
 * steps. Components and hooks record what ran, and failures inside callbacks are looked for in the
 * captured log.
 */
#include "platform/core/FrameLoop.h"

#include "CoreTestSupport.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

namespace platform::core::testing
{
namespace
{

using ::testing::ElementsAre;

class FrameLoops : public CoreTest
{
};

class QuitsAtFrame : public Component
{
public:
	explicit QuitsAtFrame(int quitFrame) : frame(quitFrame) {}

protected:
	void Update() override
	{
		// Update sees the number of frames completed before this one, so a value of 2 matches
		// during the third frame.
		if (Time::FrameCount() == frame)
		{
			// The argument becomes the return value of FrameLoop::Run.
			FrameLoop::RequestQuit(7);
		}
	}

private:
	int frame;
};

TEST_F(FrameLoops, RunPacesToTheTargetFrameRateAndStopsAtTheFrameLimit)
{
	SceneObject::Create("Object").AddComponent<Recorder>(log, "r");
	Time::SetTargetFrameRate(50);
	EXPECT_EQ(FrameLoop::Run(RunOptions{5}), 0);
	EXPECT_EQ(Time::FrameCount(), 5);
	// 50 frames per second give 20 ms a frame, and 5 frames give 100 ms.
	EXPECT_EQ(app.Clock().Nanoseconds(), 100'000'000) << "each frame sleeps until 20 ms after its start";
	// Four deltas of 20 ms add up to 0.08 s, one frame less than the clock has advanced.
	EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.08f) << "the first frame's delta is 0, the others 20 ms";
	EXPECT_EQ(log.Entries.back(), "r.OnApplicationQuit") << "the frame limit ends the run like a quit";
	EXPECT_TRUE(app.GetEngine().HasQuit());
}

TEST_F(FrameLoops, RunEndsAfterTheFrameThatRequestedQuit)
{
	SceneObject::Create("Quitter").AddComponent<QuitsAtFrame>(2);
	SceneObject::Create("Object").AddComponent<Recorder>(log, "r");
	// A rate of 0 turns pacing off.
	Time::SetTargetFrameRate(0);
	EXPECT_EQ(FrameLoop::Run(RunOptions{}), 7);
	// Frames 0, 1 and 2 ran, and the count moves on once more after the frame that asked to quit.
	EXPECT_EQ(Time::FrameCount(), 3);
	EXPECT_EQ(app.Clock().Nanoseconds(), 0) << "an unpaced loop does not sleep";
	const auto quitCallbacks = std::count(log.Entries.begin(), log.Entries.end(), "r.OnApplicationQuit");
	EXPECT_EQ(quitCallbacks, 1);
	EXPECT_EQ(log.Entries[log.Entries.size() - 2], "r.LateUpdate") << "the frame finishes before the quit callbacks";
}

TEST_F(FrameLoops, CallsPostedFromWorkerThreadsRunInPostingOrderInTheNextFrame)
{
	constexpr int threadCount = 4;
	constexpr int postsPerThread = 200;
	// One list per worker, sized before any reference is captured. The posted calls append during
	// the step on this thread, so the lists need no lock.
	std::vector<std::vector<int>> received(threadCount);
	std::vector<std::thread> workers;
	workers.reserve(threadCount);
	for (int thread = 0; thread < threadCount; ++thread)
	{
		workers.emplace_back(
			[thread, &received]
			{
				for (int post = 0; post < postsPerThread; ++post)
				{
					MainThreadQueue::Post([thread, post, &received] { received[thread].push_back(post); });
				}
			});
	}
	for (std::thread& worker : workers)
	{
		// All posts are in the queue once the workers have joined, so the step below has to
		// deliver every one of them.
		worker.join();
	}
	for (const std::vector<int>& calls : received)
	{
		EXPECT_TRUE(calls.empty()) << "nothing runs before the frame";
	}
	// Queued behind the workers' calls; its exception must end up in the log and not escape from
	// Step.
	MainThreadQueue::Post([] { throw std::runtime_error("posted failure"); });
	app.Step();
	for (const std::vector<int>& calls : received)
	{
		ASSERT_EQ(calls.size(), static_cast<std::size_t>(postsPerThread));
		// Each worker posted 0 to 199 in rising order, so a sorted list means its order was kept.
		// How the workers interleave is left open.
		EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
	}
	EXPECT_TRUE(logs.Contains(LogLevel::Exception, "posted failure"));

	// The replaced engine is returned, and it is put back below so that later code finds it
	// current again.
	Engine* current = Engine::SetCurrent(nullptr);
	EXPECT_FALSE(MainThreadQueue::Post([] {})) << "no engine: refused";
	Engine::SetCurrent(current);
}

TEST_F(FrameLoops, HooksRunInOrderCanBeRemovedAndAreGuarded)
{
	std::vector<std::string> calls;
	// Captured by reference, because the first hook is registered before the id of the second is
	// known.
	PhaseHookId second = 0;
	FrameLoop::AddPhaseHook(FramePhase::Render,
	                        [&]
	                        {
								calls.push_back("first");
								FrameLoop::RemovePhaseHook(second);
								FrameLoop::AddPhaseHook(FramePhase::Render, [&] { calls.push_back("added"); });
							});
	second = FrameLoop::AddPhaseHook(FramePhase::Render, [&] { calls.push_back("second"); });
	FrameLoop::AddPhaseHook(FramePhase::Render, [] { throw std::runtime_error("hook failure"); });
	const PhaseHookId last = FrameLoop::AddPhaseHook(FramePhase::Render, [&] { calls.push_back("last"); });

	app.Step();
	// A hook removed before its turn is skipped in the same phase, one added during the phase
	// waits for the next frame, and the throwing hook does not stop the one after it.
	EXPECT_THAT(calls, ElementsAre("first", "last"));
	EXPECT_TRUE(logs.Contains(LogLevel::Exception, "Render phase hook"));
	EXPECT_TRUE(FrameLoop::RemovePhaseHook(last));
	EXPECT_FALSE(FrameLoop::RemovePhaseHook(last));
	calls.clear();
	app.Step();
	// The hook added in the first frame runs now. This frame adds another one, which would first
	// run in a third frame.
	EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST_F(FrameLoops, SteppingFromInsideAFrameIsRefused)
{
	int frames = 0;
	FrameLoop::AddPhaseHook(FramePhase::Update,
	                        [&]
	                        {
								++frames;
								// Were this call carried out, it would run this hook again and
								// recurse without end.
								FrameLoop::Step();
							});
	app.Step();
	EXPECT_EQ(frames, 1);
	EXPECT_EQ(Time::FrameCount(), 1);
	EXPECT_TRUE(logs.Contains(LogLevel::Error, "inside a frame"));
}

} // namespace
} // namespace platform::core::testing
