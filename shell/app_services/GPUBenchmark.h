#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/runtime/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render
{
class Camera;
class Renderer;
} // namespace platform::render
namespace platform::services
{
class Analytics;
}

namespace Zarnok
{

class GPUBenchmarkResults;

/// What the benchmark reports to; borrowed, they must outlive the component.
struct GPUBenchmarkServices
{
	platform::services::Analytics& Analytics;
	/// Monotonic time of the measurement.
	const platform::runtime::IClock& Clock;
};

/// Times a fixed drawing workload on the GPU and reports it as the analytics event "GPU_Bechmark" ("gpu" text,
/// "benchmark" real milliseconds). On its first frame it measures, sends the event and destroys its object. The
/// result is stored nowhere: the start-up creates it at every start on a device the design table does not list
/// (ShouldRun). The view is the camera's world-to-camera matrix, so the workload is drawn in view. Made from the
/// template TemplatePath (fields "cam" and "renderers"), whose creator hands it its services before its first frame.
/// Needs a current render system. Main thread only.
class GPUBenchmark final : public platform::core::Component
{
public:
	static constexpr std::string_view EventName = "GPU_Bechmark";
	/// Executions of the command buffer per measurement.
	static constexpr int ExecutionCount = 1000;
	/// Side in pixels of the square render target.
	static constexpr int TargetSize = 1024;
	/// The benchmark object's template: a camera and the renderers it draws.
	static constexpr std::string_view TemplatePath = "Singleton/GPUBenchmark";

	/// True when the device gpu needs a run: the design table (results may be null: empty) does not list it.
	static bool ShouldRun(const GPUBenchmarkResults* results, std::string_view gpu);

	/// Registers the component for documents ("GPUBenchmark": "cam" a camera reference, "renderers" renderer
	/// references), with the render types it refers to. Once per process: later calls do nothing.
	static void RegisterTypes();

	/// A benchmark without services, as a template makes it: SetServices must come before its first frame.
	GPUBenchmark() = default;
	explicit GPUBenchmark(GPUBenchmarkServices services);

	void SetServices(GPUBenchmarkServices value) { services.emplace(value); }

	/// The camera whose view and projection the workload uses.
	void SetCamera(platform::render::Camera& camera);
	/// The renderers drawn, in order (sub-mesh 0, pass 0, their shared material); renderers destroyed before the
	/// run are skipped.
	void SetRenderers(const std::vector<platform::render::Renderer*>& renderers);

	/// Milliseconds for ExecutionCount executions of the workload into a TargetSize square ARGB32 target without
	/// depth, from a drained GPU to a drained GPU (the GPU is made to finish before and after). [Limit: a camera
	/// is set and alive, and a render system is current; asserts otherwise]
	float GetBenchmarkTime();

protected:
	void Start() override;

private:
	std::optional<GPUBenchmarkServices> services;
	platform::core::Handle<platform::render::Camera> cam;
	std::vector<platform::core::Handle<platform::render::Renderer>> renderers;
};

} // namespace Zarnok
