/*
 * Measures how long the GPU takes to draw a set of renderers many times into an offscreen target,
 * and sends the time with the device name to analytics. RegisterTypes lets a document fill in the
 * camera and renderers, and SetServices or the constructor supplies the clock and analytics. Start
 * then runs GetBenchmarkTime once and destroys the object.
 */
#include "shell/app_services/GPUBenchmark.h"

#include "libs/utils/D.h"
#include "platform/core/Application.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Stopwatch.h"
#include "platform/services/Analytics.h"
#include "shell/app_services/GPUBenchmarkResults.h"

namespace Zarnok
{

bool GPUBenchmark::ShouldRun(const GPUBenchmarkResults* results, std::string_view gpu)
{
	// Being listed is what counts, not the value: an entry with a result of 0 still prevents a
	// run.
	return results == nullptr || !results->Get(gpu).has_value();
}

void GPUBenchmark::RegisterTypes()
{
	// The initialiser of a function-local static runs once, which makes repeated calls harmless.
	// The render types come first because both fields refer to them.
	static const bool registered = []
	{
		platform::render::RegisterRenderComponentTypes();
		platform::core::DocumentTypes::RegisterComponent<GPUBenchmark>("GPUBenchmark", "Zarnok.GPUBenchmark")
			.Field("cam", &GPUBenchmark::cam)
			.Field("renderers", &GPUBenchmark::renderers);
		return true;
	}();
	(void)registered;
}

GPUBenchmark::GPUBenchmark(GPUBenchmarkServices benchmarkServices) : services(benchmarkServices) {}

void GPUBenchmark::SetCamera(platform::render::Camera& camera)
{
	cam = platform::core::Handle<platform::render::Camera>(&camera);
}

void GPUBenchmark::SetRenderers(const std::vector<platform::render::Renderer*>& values)
{
	// Replaces the earlier list rather than adding to it.
	renderers.clear();
	for (platform::render::Renderer* renderer : values)
	{
		renderers.emplace_back(renderer);
	}
}

float GPUBenchmark::GetBenchmarkTime()
{
	using namespace platform::render;
	D::Assert(services.has_value(), "GPUBenchmark: no services");
	D::Assert(cam.IsAlive(), "GPUBenchmark: no camera");
	RenderSystem& system = RenderSystem::Require();

	// The commands are recorded once and replayed in the loop below, so recording is not part of
	// the measured time.
	std::unique_ptr<CommandBuffer> buffer = CommandBufferPool::Get("bench");
	const std::shared_ptr<RenderTexture> target =
		RenderTexture::GetTemporary(TargetSize, TargetSize, 0, RenderTextureFormat::ARGB32);
	buffer->SetRenderTarget(RenderTargetIdentifier::FromTexture(target));
	// World to camera: the view matrix is the inverse of the camera's pose.
	buffer->SetViewProjectionMatrices(cam->WorldToCameraMatrix(), cam->ProjectionMatrix());
	for (const platform::core::Handle<Renderer>& renderer : renderers)
	{
		// The handle yields null for a destroyed renderer, which is then left out of the workload.
		if (Renderer* alive = renderer.Get())
		{
			buffer->DrawRenderer(*alive, alive->SharedMaterial(), 0, 0);
		}
	}

	// Commands are only queued by the driver: drain earlier work first and wait for this work at the end, so
	// the time is the GPU's and not the time of handing commands over.
	system.Finish();
	const platform::runtime::Stopwatch stopwatch = platform::runtime::Stopwatch::StartNew(services->Clock);
	for (int execution = 0; execution < ExecutionCount; ++execution)
	{
		system.ExecuteCommandBuffer(*buffer);
	}
	system.Finish();
	// Read before the target and buffer are released, so their clean-up is not counted.
	const int64_t elapsedTicks = stopwatch.Elapsed().Ticks();

	RenderTexture::ReleaseTemporary(target);
	CommandBufferPool::Release(std::move(buffer));
	// Converting to double first keeps the fraction of a millisecond. The result covers the whole
	// loop: 2500 ms means 2.5 ms per execution.
	return static_cast<float>(static_cast<double>(elapsedTicks) / platform::runtime::TicksPerMillisecond);
}

void GPUBenchmark::Start()
{
	// Checked here so that a missing SetServices call ends in a logged error and not in the
	// assertion of GetBenchmarkTime.
	if (!services)
	{
		platform::core::Log::Error("GPUBenchmark: started without services; nothing is measured");
		platform::core::EngineObject::Destroy(Object());
		return;
	}
	const std::string gpu = platform::core::Application::Current().GraphicsDeviceName();
	const float milliseconds = GetBenchmarkTime();
	services->Analytics.LogEvent(EventName, {{"gpu", gpu}, {"benchmark", static_cast<double>(milliseconds)}});
	platform::core::EngineObject::Destroy(Object());
}

} // namespace Zarnok
