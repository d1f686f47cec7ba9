// Frame-loop overhead per component and routine resumption cost, with a count of heap allocations per frame.
#include "platform/core/Component.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

// Only the total matters and no other data is published through it, so relaxed increments are
// enough.
std::atomic<std::uint64_t> allocations{0};

void* CountedAllocate(std::size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	// malloc(0) may return null, which would look like a failure here, while operator new must
	// give a non-null pointer even for size 0.
	if (void* memory = std::malloc(size == 0 ? 1 : size))
	{
		return memory;
	}
	throw std::bad_alloc();
}

} // namespace

// These replacements hold for the whole program, so allocations inside the engine and the
// benchmark library are counted as well. New and delete must be replaced together, since memory
// from malloc has to go back through free.
void* operator new(std::size_t size)
{
	return CountedAllocate(size);
}
void* operator new[](std::size_t size)
{
	return CountedAllocate(size);
}
void operator delete(void* memory) noexcept
{
	std::free(memory);
}
void operator delete[](void* memory) noexcept
{
	std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
	std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
	std::free(memory);
}

namespace
{

using platform::core::Component;
using platform::core::HeadlessApp;
using platform::core::Routine;
using platform::core::SceneObject;

constexpr int ComponentCount = 10'000;
constexpr int WarmFrames = 5;

class EmptyUpdate : public Component
{
protected:
	// The barrier gives the otherwise empty body something the compiler may not remove.
	void Update() override { benchmark::ClobberMemory(); }
};

class NoCallbacks : public Component
{
};

class Host : public Component
{
};

// The counter is held by reference, so it must outlive every resumption. The loop has no end; the
// routine stays suspended between frames until its owner drops it.
Routine EveryFrame(int& resumptions)
{
	for (;;)
	{
		// The wait comes first, so merely starting the routine counts nothing.
		co_await platform::core::WaitFrame{};
		++resumptions;
	}
}

// Runs frames in the timed loop and reports time per item per frame and heap allocations per frame.
void RunFrames(benchmark::State& state, HeadlessApp& app, int items)
{
	// The warm-up frames take first-frame work and the growth of containers out of both the time
	// and the allocation count.
	for (int frame = 0; frame < WarmFrames; ++frame)
	{
		app.Step();
	}
	// Taking the difference leaves out everything allocated while the scene was set up.
	const std::uint64_t before = allocations.load();
	for (auto _ : state)
	{
		app.Step();
	}
	const std::uint64_t allocated = allocations.load() - before;
	state.counters["allocs_per_frame"] =
		benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
	// The rate is items times iterations over elapsed time, and inverting it gives seconds per
	// item per frame. With 10,000 items and a frame of 1 ms that is 100 ns.
	state.counters["per_item"] =
		benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FrameLoopEmptyUpdates(benchmark::State& state)
{
	platform::core::Log::SetConsoleEnabled(false);
	HeadlessApp app;
	for (int i = 0; i < ComponentCount; ++i)
	{
		SceneObject::Create("Object").AddComponent<EmptyUpdate>();
	}
	RunFrames(state, app, ComponentCount);
}
BENCHMARK(FrameLoopEmptyUpdates)->Unit(benchmark::kMicrosecond);

void FrameLoopComponentsWithoutCallbacks(benchmark::State& state)
{
	platform::core::Log::SetConsoleEnabled(false);
	HeadlessApp app;
	for (int i = 0; i < ComponentCount; ++i)
	{
		// The same number of objects as in the test above, but with no Update override, so the gap
		// between the two results is the price of the update calls.
		SceneObject::Create("Object").AddComponent<NoCallbacks>();
	}
	RunFrames(state, app, ComponentCount);
}
BENCHMARK(FrameLoopComponentsWithoutCallbacks)->Unit(benchmark::kMicrosecond);

void RoutineResumeEveryFrame(benchmark::State& state)
{
	platform::core::Log::SetConsoleEnabled(false);
	HeadlessApp app;
	int resumptions = 0;
	// One host carries all 10,000 routines, so per_item here is the cost of a routine and not of a
	// component.
	Host& host = SceneObject::Create("Host").AddComponent<Host>();
	for (int i = 0; i < ComponentCount; ++i)
	{
		host.StartRoutine(EveryFrame(resumptions));
	}
	RunFrames(state, app, ComponentCount);
	benchmark::DoNotOptimize(resumptions);
}
BENCHMARK(RoutineResumeEveryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
