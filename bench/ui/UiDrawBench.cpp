#include "UiBenchScreen.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiRenderer.h"

#include <benchmark/benchmark.h>

namespace
{

using bench_ui::Screen;
using namespace platform;

/// The 500-widget screen drawn by a renderer on backend. Each frame lays the screen out (the UI pass does every
/// frame; UiFrameOf500Widgets times that alone), builds the draw list and the UI mesh and draws it.
struct DrawnScreen
{
	explicit DrawnScreen(std::unique_ptr<render::IRenderBackend> backend) : renderSystem(std::move(backend)) {}

	Screen screen;
	render::RenderSystem renderSystem;
	ui::UiRenderer renderer;
};

void Run(benchmark::State& state, DrawnScreen& drawn)
{
	for (auto _ : state)
	{
		drawn.screen.app.Step();
		drawn.renderSystem.Finish();
	}
	state.counters["quads"] = drawn.renderer.LastQuadCount();
}

/// Layout, draw list and UI mesh of the screen, recorded by the null renderer.
void UiNullDrawOf500Widgets(benchmark::State& state)
{
	DrawnScreen drawn(std::make_unique<render::NullRenderBackend>());
	Run(state, drawn);
}
BENCHMARK(UiNullDrawOf500Widgets)->Unit(benchmark::kMicrosecond);

/// The same frame drawn by OpenGL into a hidden 1920x1080 window, waiting for the GPU (run under Xvfb).
void UiGlDrawOf500Widgets(benchmark::State& state)
{
	core::Application::SetCurrent(nullptr);
	std::string error;
	std::unique_ptr<render::Window> window =
		render::Window::Open({"zarnok bench", 1920, 1080, false, true, false}, error);
	if (!window)
	{
		state.SkipWithError(("no display or OpenGL context: " + error).c_str());
		return;
	}
	{
		DrawnScreen drawn(window->CreateRenderBackend());
		Run(state, drawn);
	}
	core::Application::SetCurrent(nullptr);
}
BENCHMARK(UiGlDrawOf500Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
