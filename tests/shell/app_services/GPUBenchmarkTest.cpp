/*
 * Checks the GPU benchmark against known costs. TimingBackend stands in for the GPU, moves a
 * manual clock on each draw and finish and logs their order, so the reported time can be computed
 * by hand. A fixture builds the benchmark in code or from the shipped template; one app.Step()
 * then drains the GPU, runs the workload 1000 times, waits again, sends one event and destroys the
 * object. Clock, camera, renderers and services therefore have to be in place before that step.
 * Further tests cover the device table that decides whether to run, and the OpenGL renderer.
 */
#include "shell/app_services/GPUBenchmark.h"

#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Window.h"
#include "platform/services/Analytics.h"
#include "shell/app_services/GPUBenchmarkResults.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace platform;
using platform::runtime::TimeSpan;

constexpr std::string_view TestDevice = "Test GPU 9000";

/// A GPU stand-in that logs finishes ('f') and draws ('d') and lets the clock run while it "works": each draw
/// costs 2 microseconds, the first finish 100 ms (work queued before the benchmark), later finishes 7 ms.
class TimingBackend final : public render::IRenderBackend
{
public:
	explicit TimingBackend(runtime::ManualClock& testClock) : clock(testClock) {}

	std::string DeviceName() const override { return std::string(TestDevice); }
	void BeginFrame(int, int) override {}
	void SetRenderTarget(render::RenderTexture* target) override
	{
		// Copies the descriptor rather than the pointer, because a temporary target may be
		// released before the test looks. A null target is kept as nullopt.
		targets.push_back(target != nullptr ? std::optional(target->Descriptor()) : std::nullopt);
	}
	void Clear(bool, bool, math::Color) override {}
	void SetViewport(render::PixelRect) override {}
	// Keeps one view matrix per call, which lets a test count the executions of the workload as
	// well as check the view.
	void SetViewProjection(const math::Matrix4x4& view, const math::Matrix4x4&) override { views.push_back(view); }
	void Draw(const render::DrawCall&) override
	{
		calls += 'd';
		// A tick is 100 ns, so 20 ticks are 2 microseconds.
		clock.Advance(TimeSpan::FromTicks(20));
	}
	void Blit(const render::BlitCall&) override {}
	std::vector<math::Color32> ReadPixels(render::RenderTexture*, render::PixelRect) override { return {}; }
	void EndFrame() override {}
	void Finish() override
	{
		// The log is tested before 'f' is added, so the 100 ms apply only if nothing was logged
		// yet; a draw ahead of the first finish would make that one cost 7 ms too.
		clock.Advance(TimeSpan::FromWholeMilliseconds(calls.empty() ? 100 : 7));
		calls += 'f';
	}

	std::string calls;
	std::vector<math::Matrix4x4> views;
	std::vector<std::optional<render::RenderTextureDescriptor>> targets;

private:
	runtime::ManualClock& clock;
};

class GPUBenchmarkFixture : public ::testing::Test
{
protected:
	// Clears the static current application on both sides of a test, so none is carried from one
	// test to the next.
	GPUBenchmarkFixture() { core::Application::SetCurrent(nullptr); }
	~GPUBenchmarkFixture() override { core::Application::SetCurrent(nullptr); }

	/// The benchmark object with a disabled camera (so frames do not draw the workload) and count boxes.
	Zarnok::GPUBenchmark& CreateBenchmark(int count)
	{
		// Camera and boxes become children, so destroying this object removes the whole set-up.
		core::SceneObject& object = core::SceneObject::Create("GPUBenchmark");
		benchmarkObject = &object;
		core::SceneObject& cameraObject = core::SceneObject::Create("Camera", &object);
		// An off-centre, turned camera makes a wrong view matrix show up; at the origin without
		// rotation some mistakes would go unnoticed.
		cameraObject.GetTransform().SetPosition({1, 2, -10});
		cameraObject.GetTransform().SetEulerAngles({10, 30, 0});
		render::Camera& camera = cameraObject.AddComponent<render::Camera>();
		camera.SetEnabled(false);
		cameraPointer = &camera;

		// The boxes share one material, and each adds one draw per execution: 3 boxes give 3000
		// draws in 1000 runs.
		auto material = std::make_shared<render::Material>(*render::Shader::Find("Zarnok/Unlit"));
		std::vector<render::Renderer*> renderers;
		for (int index = 0; index < count; ++index)
		{
			core::SceneObject& box = core::SceneObject::Create("Box", &object);
			box.GetTransform().SetPosition({static_cast<float>(index) * 1.5f, 0, 0});
			box.AddComponent<render::MeshFilter>().SetSharedMesh(render::MeshPrimitives::Box());
			render::MeshRenderer& renderer = box.AddComponent<render::MeshRenderer>();
			renderer.SetSharedMaterial(material);
			renderers.push_back(&renderer);
		}
		// benchmarkClock is read here, so a test that wants another clock sets it before this
		// call. Camera and renderers may follow the component's creation because the measuring
		// waits for the first frame.
		Zarnok::GPUBenchmark& benchmark = object.AddComponent<Zarnok::GPUBenchmark>(
			Zarnok::GPUBenchmarkServices{analytics, *benchmarkClock});
		benchmark.SetCamera(camera);
		benchmark.SetRenderers(renderers);
		return benchmark;
	}

	/// The benchmark of the shipped template "Singleton/GPUBenchmark", without services; nullptr when the
	/// template does not load or holds none.
	static Zarnok::GPUBenchmark* InstantiateShippedTemplate()
	{
		Zarnok::GPUBenchmark::RegisterTypes();
		// The root has to be set before Load can find TemplatePath under it.
		core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
		const auto source = core::Resources::Load<core::ObjectTemplate>(Zarnok::GPUBenchmark::TemplatePath);
		return source != nullptr ? core::InstantiateWith<Zarnok::GPUBenchmark>(*source, nullptr, false) : nullptr;
	}

	core::HeadlessApp app;
	runtime::ManualClock clock{runtime::DateTime()};
	/// The clock the benchmark measures on.
	const runtime::IClock* benchmarkClock = &clock;
	services::Analytics analytics{{}};
	core::SceneObject* benchmarkObject = nullptr;
	render::Camera* cameraPointer = nullptr;
};

class GPUBenchmarkTest : public GPUBenchmarkFixture
{
protected:
	GPUBenchmarkTest()
	{
		auto owned = std::make_unique<TimingBackend>(clock);
		// Kept for the checks; the render system takes ownership. As members of the derived
		// fixture, both go before the base fixture's clock, which the backend refers to.
		backend = owned.get();
		system = std::make_unique<render::RenderSystem>(std::move(owned));
	}

	TimingBackend* backend = nullptr;
	std::unique_ptr<render::RenderSystem> system;
};

TEST_F(GPUBenchmarkTest, TimesTheDrainedWorkloadThroughTheCameraViewAndReportsOnce)
{
	CreateBenchmark(3);
	// The handle can still be asked after the step whether the object lives; benchmarkObject
	// dangles by then.
	const core::Handle<core::SceneObject> object(benchmarkObject);
	const math::Matrix4x4 worldToCamera = cameraPointer->WorldToCameraMatrix();
	const auto storedBefore = core::Preferences::Current().Entries();
	// Read before the step: the benchmark destroys its object, camera included, once it reported.
	const math::Vector3 position = cameraPointer->GetTransform().Position();
	const math::Vector3 ahead = position + cameraPointer->GetTransform().Forward() * 5.0f;
	app.Step();

	// Only the final finish and the draws count: 3000 draws of 2 us and 7 ms of waiting for the GPU.
	const std::vector<services::AnalyticsRecord> events = analytics.Events();
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].Name, "GPU_Bechmark");
	ASSERT_EQ(events[0].Parameters.size(), 2u);
	EXPECT_EQ(events[0].Parameters[0], (services::AnalyticsParameter{"gpu", std::string(TestDevice)}));
	EXPECT_EQ(events[0].Parameters[1].Name, "benchmark");
	// The value is in milliseconds: 3000 x 0.002 + 7 = 13. Counting the first finish would give
	// 113.
	EXPECT_NEAR(std::get<double>(events[0].Parameters[1].Value), 13.0, 1e-4);
	EXPECT_EQ(core::Preferences::Current().Entries(), storedBefore) << "nothing is stored";

	// The first finish drains older work before timing begins, and the last waits until the draws
	// are done.
	EXPECT_EQ(backend->calls, "f" + std::string(3000, 'd') + "f");
	ASSERT_EQ(backend->views.size(), 1000u);
	// World to camera: the camera sits at the view-space origin and looks down -z.
	for (const math::Matrix4x4& view : backend->views)
	{
		const math::Vector3 eye = view.MultiplyPoint3x4(position);
		const math::Vector3 seen = view.MultiplyPoint3x4(ahead);
		ASSERT_NEAR(eye.Magnitude(), 0.0f, 1e-4f);
		ASSERT_NEAR(seen.x, 0.0f, 1e-4f);
		ASSERT_NEAR(seen.y, 0.0f, 1e-4f);
		ASSERT_NEAR(seen.z, -5.0f, 1e-4f);
		// The camera position and a point straight ahead leave the roll open; this point off the
		// axis settles it.
		const math::Vector3 other = view.MultiplyPoint3x4({3, -1, 2});
		const math::Vector3 expected = worldToCamera.MultiplyPoint3x4({3, -1, 2});
		ASSERT_NEAR((other - expected).Magnitude(), 0.0f, 1e-4f);
	}
	const render::RenderTextureDescriptor target{1024, 1024, render::RenderTextureFormat::ARGB32, 0, 1};
	ASSERT_FALSE(backend->targets.empty());
	EXPECT_EQ(backend->targets.front(), target);
	// No temporary target is left on loan after the run.
	EXPECT_EQ(system->TemporariesInUse(), 0u);
	EXPECT_FALSE(object.IsAlive()) << "the benchmark destroys its object after reporting";

	app.StepFor(0.5);
	EXPECT_EQ(analytics.Events().size(), 1u);
}

TEST_F(GPUBenchmarkTest, EmptyWorkloadStillExecutesTheBufferAThousandTimes)
{
	CreateBenchmark(0);
	// The counter may already hold earlier executions, so the difference is compared.
	const std::uint64_t executedBefore = system->Stats().commandBuffersExecuted;
	app.Step();
	EXPECT_EQ(system->Stats().commandBuffersExecuted - executedBefore, 1000u);
	// With no renderer there is nothing to draw, but both finishes still happen, leaving the 7 ms
	// of the last one as the result.
	EXPECT_EQ(backend->calls, "ff");
	ASSERT_EQ(analytics.Events().size(), 1u);
	EXPECT_NEAR(std::get<double>(analytics.Events()[0].Parameters[1].Value), 7.0, 1e-4);
}

TEST_F(GPUBenchmarkTest, TheShippedTemplateDrawsItsRenderersThroughItsDisabledCamera)
{
	Zarnok::GPUBenchmark* benchmark = InstantiateShippedTemplate();
	ASSERT_NE(benchmark, nullptr);
	const core::Handle<core::SceneObject> object(&benchmark->Object());
	const render::Camera* camera = benchmark->Object().GetComponentInChildren<render::Camera>(true);
	ASSERT_NE(camera, nullptr);
	EXPECT_FALSE(camera->Enabled()) << "frames must not draw the workload";
	const math::Matrix4x4 worldToCamera = camera->WorldToCameraMatrix();
	// The template comes without services, so they have to be given before the first frame.
	benchmark->SetServices({analytics, clock});
	app.Step();

	// Four renderers of one lit pass each: 4000 draws of 2 us and 7 ms of waiting for the GPU.
	EXPECT_EQ(backend->calls, "f" + std::string(4000, 'd') + "f");
	ASSERT_EQ(analytics.Events().size(), 1u);
	EXPECT_NEAR(std::get<double>(analytics.Events()[0].Parameters[1].Value), 15.0, 1e-4);
	ASSERT_FALSE(backend->views.empty());
	EXPECT_NEAR(
		(backend->views.front().MultiplyPoint3x4({1, 2, 3}) - worldToCamera.MultiplyPoint3x4({1, 2, 3})).Magnitude(),
		0.0f, 1e-4f);
	EXPECT_FALSE(object.IsAlive());
}

// Without SetServices the first frame logs an error and removes the object, and no finish or draw
// reaches the backend.
TEST_F(GPUBenchmarkTest, WithoutServicesNothingIsMeasuredAndTheObjectGoes)
{
	const core::LogCapture log;
	Zarnok::GPUBenchmark* benchmark = InstantiateShippedTemplate();
	ASSERT_NE(benchmark, nullptr);
	const core::Handle<core::SceneObject> object(&benchmark->Object());
	app.Step();
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "GPUBenchmark: started without services"));
	EXPECT_EQ(backend->calls, "");
	EXPECT_TRUE(analytics.Events().empty());
	EXPECT_FALSE(object.IsAlive());
}

TEST(GPUBenchmarkGate, RunsOnDevicesTheTableDoesNotList)
{
	Zarnok::GPUBenchmarkResults results;
	// Lookup takes the full name with its case: "mali-g78" and "Adreno" find nothing. A device
	// that is found is skipped, here with scores as different as 41.5 and 18, and a null table
	// means that the benchmark runs.
	results.benchmarks = {{"Mali-G78", 41.5f}, {"Adreno (TM) 650", 18.0f}};
	struct Case
	{
		const Zarnok::GPUBenchmarkResults* Results;
		std::string_view Gpu;
		bool Runs;
	};
	const std::vector<Case> cases = {
		{&results, "Mali-G78", false}, {&results, "mali-g78", true}, {&results, "Adreno (TM) 650", false},
		{&results, "llvmpipe", true},  {&results, "PowerVR", true},  {nullptr, "PowerVR", true},
	};
	for (const Case& entry : cases)
	{
		EXPECT_EQ(Zarnok::GPUBenchmark::ShouldRun(entry.Results, entry.Gpu), entry.Runs) << entry.Gpu;
	}
	EXPECT_EQ(results.Get("Adreno (TM) 650"), std::optional<float>(18.0f));
	EXPECT_EQ(results.Get("Adreno"), std::nullopt);
}

/// The benchmark on the OpenGL renderer; skips without a display (the test script runs it under xvfb-run).
class GPUBenchmarkOnOpenGl : public Fixture::GlRenderFixture<GPUBenchmarkFixture>
{
protected:
	GPUBenchmarkOnOpenGl() : GlRenderFixture({"zarnok benchmark test", 64, 64, false, true, false}) {}
};

TEST_F(GPUBenchmarkOnOpenGl, MeasuresOnTheRealRendererAndStoresNothing)
{
	const std::string gpu = core::Application::Current().GraphicsDeviceName();
	EXPECT_EQ(gpu, window->RendererName());
	// An empty table lists no device, so the gate opens for whatever GPU the machine has.
	const Zarnok::GPUBenchmarkResults results;
	const auto storedBefore = core::Preferences::Current().Entries();
	ASSERT_TRUE(Zarnok::GPUBenchmark::ShouldRun(&results, gpu));

	const runtime::SystemClock systemClock;
	// Set before CreateBenchmark, which passes the clock on to the services. The manual clock
	// would stand still here, as nothing moves it on.
	benchmarkClock = &systemClock;
	CreateBenchmark(4);
	app.Step();
	const std::vector<services::AnalyticsRecord> events = analytics.Events();
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].Parameters[0], (services::AnalyticsParameter{"gpu", gpu}));
	// Real timing varies by machine, so just a positive value can be expected.
	EXPECT_GT(std::get<double>(events[0].Parameters[1].Value), 0.0);
	EXPECT_EQ(core::Preferences::Current().Entries(), storedBefore) << "nothing is stored";
	EXPECT_TRUE(Zarnok::GPUBenchmark::ShouldRun(&results, gpu)) << "the next start measures again";
	app.StepFor(0.2);
	EXPECT_EQ(analytics.Events().size(), 1u) << "once per start";
}

TEST_F(GPUBenchmarkOnOpenGl, TheShippedTemplateIsMeasuredOnTheRealRenderer)
{
	Zarnok::GPUBenchmark* benchmark = InstantiateShippedTemplate();
	ASSERT_NE(benchmark, nullptr);
	const runtime::SystemClock systemClock;
	// The clock is a local, so it has to live until the step below has finished measuring.
	benchmark->SetServices({analytics, systemClock});
	app.Step();
	const std::vector<services::AnalyticsRecord> events = analytics.Events();
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].Parameters[0], (services::AnalyticsParameter{"gpu", window->RendererName()}));
	EXPECT_GT(std::get<double>(events[0].Parameters[1].Value), 0.0);
}

} // namespace
