/*
 * Times three UI operations separately on the shared widget screen: a layout rebuild from the
 * canvas root, a whole application step and a raycast at one point.
 */
#include "UiBenchScreen.h"
#include "platform/ui/LayoutRebuilder.h"

#include <benchmark/benchmark.h>

namespace
{

using bench_ui::Screen;
using namespace platform;

void LayoutOf500Widgets(benchmark::State& state)
{
	Screen screen;
	for (auto _ : state)
	{
		ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*screen.canvasRect);
		benchmark::ClobberMemory();
	}
}
BENCHMARK(LayoutOf500Widgets)->Unit(benchmark::kMicrosecond);

void UiFrameOf500Widgets(benchmark::State& state)
{
	Screen screen;
	for (auto _ : state)
	{
		screen.app.Step();
	}
}
BENCHMARK(UiFrameOf500Widgets)->Unit(benchmark::kMicrosecond);

void RaycastOver500Widgets(benchmark::State& state)
{
	Screen screen;
	// Lays the screen out before timing, so the rays meet widgets already in place.
	screen.app.Step();
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(screen.events->RaycastAll({700, 540}));
	}
}
BENCHMARK(RaycastOver500Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
