/*
 * Runs whole frames against a null backend and compares what was recorded. Two records are used:
 * the frame's command list as text, which shows order and arguments, and the backend's calls,
 * which show the textures actually used. A test usually builds a small scene, steps the app once
 * and then compares the lines. Renderer features, overlays and on-demand camera renders add to the
 * same list, so their place in the frame can be checked in the same way.
 */
#include "RenderTestSupport.h"
#include "platform/core/EngineObject.h"
#include "platform/core/LayerMask.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderPass.h"

#include <algorithm>

namespace platform::render::testing
{
namespace
{

using math::Vector3;

class RenderFrameTest : public RenderFixture
{
protected:
	std::vector<std::string> DrawsOfLastFrame() const { return Filter(LastFrame(), "DrawMesh"); }
};

TEST_F(RenderFrameTest, FrameDrawsOpaqueByQueueThenTransparentBackToFrontThenCopiesToTheScreen)
{
	MakeCamera("Camera", {0, 0, -10});
	// The creation order is deliberately not the draw order. Queue 1000 puts the second box first.
	// Of the transparent ones the far box, 30 units from the camera, is drawn before the near one
	// at 12.
	MakeBox("OpaqueFirst", {0, 0, 0}, MakeMaterial("Zarnok/Unlit", "Unlit"));
	auto early = MakeMaterial("Zarnok/Unlit", "Early");
	early->SetRenderQueue(1000);
	MakeBox("OpaqueEarlyQueue", {1, 0, 0}, early);
	MakeBox("TransparentNear", {0, 0, 2}, MakeMaterial("Zarnok/Transparent", "Glass"));
	MakeBox("TransparentFar", {0, 0, 20}, MakeMaterial("Zarnok/Transparent", "Glass"));

	app.Step();

	const std::vector<std::string> expected = {
		"SetRenderTarget CameraTarget",
		"SetViewport 0,0 320x240",
		"SetViewProjection",
		"Clear depth=1 color=1 #314D7900",
		"DrawMesh OpaqueEarlyQueue Early submesh 0 pass 0",
		"DrawMesh OpaqueFirst Unlit submesh 0 pass 0",
		"DrawMesh TransparentFar Glass submesh 0 pass 0",
		"DrawMesh TransparentNear Glass submesh 0 pass 0",
		"Blit Texture(_CameraColorTexture 320x240) -> CameraTarget none pass -1",
	};
	EXPECT_EQ(LastFrame(), expected);
	EXPECT_EQ(system->Stats().frames, 1u);
	// The four boxes are counted; the final blit is not a draw call.
	EXPECT_EQ(system->Stats().drawCalls, 4u);
	// The backend drew the boxes into the camera colour texture, then copied it to the screen (target 0).
	const auto& calls = backend->Calls();
	ASSERT_FALSE(calls.empty());
	EXPECT_EQ(calls.front().kind, NullBackendCall::Kind::BeginFrame);
	EXPECT_EQ(calls.back().kind, NullBackendCall::Kind::EndFrame);
	const auto blit =
		std::find_if(calls.begin(), calls.end(),
	                 [](const NullBackendCall& call) { return call.kind == NullBackendCall::Kind::Blit; });
	ASSERT_NE(blit, calls.end());
	EXPECT_EQ(blit->targetId, 0u);
	// For a blit the detail is the source texture's id as text, here the camera colour texture.
	EXPECT_EQ(blit->detail, std::to_string(system->ScreenColorTexture()->Id()));
}

TEST_F(RenderFrameTest, CullingDropsOtherLayersHiddenObjectsAndWhatLiesOutsideTheFrustum)
{
	Camera& camera = MakeCamera("Camera", {0, 0, -10});
	// The complement keeps every layer except 5.
	camera.SetCullingMask(~core::LayerMask::MaskOf(5));
	auto material = MakeMaterial("Zarnok/Unlit", "Unlit");
	MeshRenderer& visible = MakeBox("Visible", {0, 0, 0}, material);
	MakeBox("OtherLayer", {0, 0, 0}, material).Object().SetLayer(5);
	// The camera is at z = -10 and looks along +z, so a box at -30 is 20 units behind it.
	MakeBox("Behind", {0, 0, -30}, material);
	MakeBox("FarLeft", {-500, 0, 0}, material);
	MakeBox("Disabled", {0, 0, 0}, material).SetEnabled(false);
	MakeBox("Inactive", {0, 0, 0}, material).Object().SetActive(false);
	MeshRenderer& noMaterial = MakeBox("NoMaterial", {0, 0, 0}, nullptr);
	MeshRenderer& behind = *core::SceneObject::Find("Behind")->GetComponent<MeshRenderer>();

	app.Step();

	EXPECT_EQ(DrawsOfLastFrame(), std::vector<std::string>{"DrawMesh Visible Unlit submesh 0 pass 0"});
	EXPECT_TRUE(visible.IsVisible());
	EXPECT_FALSE(behind.IsVisible());
	EXPECT_FALSE(noMaterial.IsVisible());
	// Six boxes are not drawn, but the counter takes in only three of them.
	EXPECT_EQ(system->Stats().culled, 3u);

	// Turning the camera round brings the box behind it into view.
	camera.GetTransform().SetEulerAngles({0, 180, 0});
	app.Step();
	EXPECT_EQ(DrawsOfLastFrame(), std::vector<std::string>{"DrawMesh Behind Unlit submesh 0 pass 0"});
	EXPECT_FALSE(visible.IsVisible());
}

TEST_F(RenderFrameTest, CamerasRenderInDepthOrderIntoTheirTargets)
{
	// Created first but given the higher depth, so the expected order can come only from the depth
	// values and not from creation.
	Camera& late = MakeCamera("Late", {0, 0, -10});
	late.SetDepth(1.0f);
	late.SetTargetTexture(std::make_shared<RenderTexture>(64, 32, 24, RenderTextureFormat::ARGB32));
	late.TargetTexture()->SetName("LateTarget");
	Camera& early = MakeCamera("Early", {0, 0, -10});
	early.SetDepth(-1.0f);
	// Clears depth alone, which is why the first Clear line has color=0 and no colour value.
	early.SetClearFlags(CameraClearFlags::Depth);

	app.Step();

	const std::vector<std::string> expected = {
		"SetRenderTarget CameraTarget",
		"SetViewport 0,0 320x240",
		"SetViewProjection",
		"Clear depth=1 color=0",
		"SetRenderTarget CameraTarget",
		"SetViewport 0,0 64x32",
		"SetViewProjection",
		"Clear depth=1 color=1 #314D7900",
		"Blit Texture(_CameraColorTexture 320x240) -> CameraTarget none pass -1",
	};
	EXPECT_EQ(LastFrame(), expected);
	// The command list calls both targets CameraTarget, so only the ids in the backend's calls can
	// tell the screen's colour texture from the render texture. The lambda is called on the spot
	// and yields the ids in call order.
	const auto targets = [this]
	{
		std::vector<std::uint64_t> ids;
		for (const NullBackendCall& call : backend->Calls())
		{
			if (call.kind == NullBackendCall::Kind::Clear)
			{
				ids.push_back(call.targetId);
			}
		}
		return ids;
	}();
	EXPECT_EQ(targets, (std::vector<std::uint64_t>{system->ScreenColorTexture()->Id(), late.TargetTexture()->Id()}));
}

TEST_F(RenderFrameTest, LowQualityRendersScreenCamerasAtThreeQuarterScale)
{
	// Set before the step so that the frame picks it up: 320 x 0.75 = 240 and 240 x 0.75 = 180.
	core::Application::Current().SetQualityLevel(0);
	MakeCamera("Camera", {0, 0, -10});
	app.Step();
	const std::vector<std::string> lines = LastFrame();
	EXPECT_EQ(lines[1], "SetViewport 0,0 240x180");
	EXPECT_EQ(lines.back(), "Blit Texture(_CameraColorTexture 240x180) -> CameraTarget none pass -1");
}

TEST_F(RenderFrameTest, WithoutScreenCamerasTheScreenIsClearedToBlack)
{
	// With no camera there is no viewport, no matrices and no blit, but the screen is still
	// cleared so that it does not keep old contents.
	app.Step();
	EXPECT_EQ(LastFrame(),
	          (std::vector<std::string>{"SetRenderTarget CameraTarget", "Clear depth=1 color=1 #000000FF"}));
}

/// A pass that records its steps and marks its place in the draw list with a global value named after it.
class MarkerPass : public ScriptableRenderPass
{
public:
	// The step log is held by reference and shared by all the passes, which is what puts their
	// steps into one sequence. It has to outlive the frames in which the pass runs.
	MarkerPass(std::string passName, RenderPassEvent event, std::vector<std::string>& stepLog)
		: name(std::move(passName))
		, steps(stepLog)
	{
		SetRenderPassEvent(event);
	}

	void OnCameraSetup(CommandBuffer& /*buffer*/, const RenderingData& data) override
	{
		// Logs the width to show that the camera's descriptor is already filled in when setup
		// runs.
		steps.push_back(name + ".Setup " + std::to_string(data.cameraData.cameraTargetDescriptor.width));
	}
	void Configure(CommandBuffer& /*buffer*/, const RenderTextureDescriptor& /*descriptor*/) override
	{
		steps.push_back(name + ".Configure");
	}
	void Execute(ScriptableRenderContext& context, RenderingData& /*data*/) override
	{
		steps.push_back(name + ".Execute");
		CommandBuffer buffer(name);
		// Setting a global draws nothing but leaves a line in the command list, so the pass shows
		// up between the draws around it.
		buffer.SetGlobalFloat(Shader::PropertyToID("_" + name), 1.0f);
		context.ExecuteCommandBuffer(buffer);
	}
	void OnCameraCleanup(CommandBuffer& /*buffer*/) override { steps.push_back(name + ".Cleanup"); }

private:
	std::string name;
	std::vector<std::string>& steps;
};

class MarkerFeature : public ScriptableRendererFeature
{
public:
	explicit MarkerFeature(std::vector<std::string>& stepLog) : steps(stepLog) {}

	// The passes are built once and kept. The feature owns them and only lends them to the
	// renderer, so they have to live as long as the feature is in use.
	void Create() override
	{
		steps.push_back("Create");
		// Enqueued out of event order on purpose: the frame sorts them, keeping equal events in enqueue order.
		passes.push_back(
			std::make_unique<MarkerPass>("AfterTransparents", RenderPassEvent::AfterRenderingTransparents, steps));
		passes.push_back(std::make_unique<MarkerPass>("AfterOpaques", RenderPassEvent::AfterRenderingOpaques, steps));
		passes.push_back(std::make_unique<MarkerPass>("BeforeOpaques", RenderPassEvent::BeforeRenderingOpaques, steps));
		passes.push_back(
			std::make_unique<MarkerPass>("AlsoAfterOpaques", RenderPassEvent::AfterRenderingOpaques, steps));
	}
	void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& /*data*/) override
	{
		for (const std::unique_ptr<MarkerPass>& pass : passes)
		{
			// The queue has to be filled again each time, since passes are enqueued by reference
			// from here and not in Create.
			renderer.EnqueuePass(*pass);
		}
	}

private:
	std::vector<std::string>& steps;
	std::vector<std::unique_ptr<MarkerPass>> passes;
};

TEST_F(RenderFrameTest, FeaturePassesRunAtTheirEventsAroundTheBuiltInStages)
{
	std::vector<std::string> steps;
	system->AddRendererFeature(std::make_unique<MarkerFeature>(steps));
	// Create runs inside AddRendererFeature, before there is any frame.
	EXPECT_EQ(steps, std::vector<std::string>{"Create"});
	MakeCamera("Camera", {0, 0, -10});
	MakeBox("Solid", {0, 0, 0}, MakeMaterial("Zarnok/Unlit", "Unlit"));
	MakeBox("Glass", {0, 0, 0}, MakeMaterial("Zarnok/Transparent", "Glass"));
	// Drops the "Create" entry, so that only the steps of the frame are compared.
	steps.clear();

	app.Step();

	// Setup and Configure run as a pair for one pass after another, and this is finished for all
	// passes before the first Execute. Cleanup waits until the last Execute, so resources made in
	// setup are available to later passes as well.
	const std::vector<std::string> expectedSteps = {
		"BeforeOpaques.Setup 320",     "BeforeOpaques.Configure",     "AfterOpaques.Setup 320",
		"AfterOpaques.Configure",      "AlsoAfterOpaques.Setup 320",  "AlsoAfterOpaques.Configure",
		"AfterTransparents.Setup 320", "AfterTransparents.Configure", "BeforeOpaques.Execute",
		"AfterOpaques.Execute",        "AlsoAfterOpaques.Execute",    "AfterTransparents.Execute",
		"BeforeOpaques.Cleanup",       "AfterOpaques.Cleanup",        "AlsoAfterOpaques.Cleanup",
		"AfterTransparents.Cleanup",
	};
	EXPECT_EQ(steps, expectedSteps);
	std::vector<std::string> order;
	for (const std::string& line : LastFrame())
	{
		// Clears, viewports and blits are left out, because only the order of markers and draws
		// matters here.
		if (line.starts_with("SetGlobal ") || line.starts_with("DrawMesh"))
		{
			order.push_back(line);
		}
	}
	const std::vector<std::string> expectedOrder = {
		"SetGlobal _BeforeOpaques",    "DrawMesh Solid Unlit submesh 0 pass 0", "SetGlobal _AfterOpaques",
		"SetGlobal _AlsoAfterOpaques", "DrawMesh Glass Glass submesh 0 pass 0", "SetGlobal _AfterTransparents",
	};
	EXPECT_EQ(order, expectedOrder);
}

TEST_F(RenderFrameTest, PassTemporariesAreSizedFromTheCameraAndReleasedWhenItFinishes)
{
	class HalfSizePass : public ScriptableRenderPass
	{
	public:
		void OnCameraSetup(CommandBuffer& buffer, const RenderingData& data) override
		{
			// A copy, so halving it leaves the camera's own descriptor alone. 320x240 becomes
			// 160x120 and the depth of 24 bits is kept.
			RenderTextureDescriptor half = data.cameraData.cameraTargetDescriptor;
			half.width /= 2;
			half.height /= 2;
			buffer.GetTemporaryRT(Shader::PropertyToID("_MaskTex"), half, FilterMode::Point);
		}
		void Execute(ScriptableRenderContext& context, RenderingData& /*data*/) override
		{
			CommandBuffer buffer("Mask");
			// The same name gives the same id as in OnCameraSetup, and that id is how this pass
			// finds the temporary.
			const int mask = Shader::PropertyToID("_MaskTex");
			buffer.SetRenderTarget(RenderTargetIdentifier::FromTemporary(mask));
			buffer.ClearRenderTarget(false, true, math::Color::Red());
			// The list keeps the size as it was passed, -2x-2, as the expected lines below show.
			// The id 300 has no property name, so it is printed as a number.
			buffer.GetTemporaryRT(300, -2, -2, 0, FilterMode::Bilinear, RenderTextureFormat::ARGB32);
			buffer.Blit(RenderTargetIdentifier::FromTemporary(mask), RenderTargetIdentifier::FromTemporary(300),
			            nullptr, -1);
			buffer.SetGlobalTexture(mask, RenderTargetIdentifier::FromTemporary(mask));
			context.ExecuteCommandBuffer(buffer);
			// Reset first, so that a size from an earlier frame cannot hide a missing texture in
			// this one.
			maskSize = {0, 0};
			// The global can be read here because ExecuteCommandBuffer has already applied it. It
			// is read inside the pass, as the temporary is given back when the camera finishes.
			if (const auto texture = RenderSystem::Require().Globals().TextureValue(mask))
			{
				maskSize = {texture->Width(), texture->Height()};
			}
		}
		std::pair<int, int> maskSize;
	};
	class HalfSizeFeature : public ScriptableRendererFeature
	{
	public:
		void Create() override {}
		void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& /*data*/) override
		{
			renderer.EnqueuePass(pass);
		}
		HalfSizePass pass;
	};
	// The system owns the feature. The returned reference is cast back to the concrete type so
	// that the test can read the pass's result after the frame.
	auto& feature = static_cast<HalfSizeFeature&>(system->AddRendererFeature(std::make_unique<HalfSizeFeature>()));
	MakeCamera("Camera", {0, 0, -10});

	app.Step();

	EXPECT_EQ(feature.pass.maskSize, (std::pair<int, int>{160, 120}));
	// The pass never releases its two temporaries itself. They go back to the pool with the
	// camera, so none is in use and two are free.
	EXPECT_EQ(system->TemporariesInUse(), 0u);
	EXPECT_EQ(system->TemporariesFree(), 2u);
	const std::vector<std::string> temporaries = Filter(LastFrame(), "GetTemporary");
	EXPECT_EQ(temporaries,
	          (std::vector<std::string>{"GetTemporary _MaskTex 160x120 depth 24", "GetTemporary 300 -2x-2 depth 0"}));
	// The blit read the red mask, so the half-size texture it wrote reads back red.
	const auto blit =
		std::find_if(backend->Calls().begin(), backend->Calls().end(),
	                 [](const NullBackendCall& call)
	                 { return call.kind == NullBackendCall::Kind::Blit && call.material == "Hidden/BlitCopy"; });
	// The blit was issued with a null material, which reaches the backend as "Hidden/BlitCopy".
	ASSERT_NE(blit, backend->Calls().end());
	EXPECT_EQ(blit->color, math::Color::Red());

	// Unused temporaries leave the pool after a few frames.
	feature.SetActive(false);
	for (int frame = 0; frame < 6; ++frame)
	{
		app.Step();
	}
	EXPECT_EQ(system->TemporariesFree(), 0u);
}

TEST_F(RenderFrameTest, OverlaysDrawToTheScreenAfterTheCameras)
{
	MakeCamera("Camera", {0, 0, -10});
	auto quad = std::shared_ptr<const Mesh>(MeshPrimitives::Quad());
	auto material = MakeMaterial("UI/Default", "Canvas");
	// The callback captures the mesh and the material by reference, so it may run only while these
	// locals exist. It is removed below before they go out of scope.
	const OverlayId id = system->AddOverlayRenderer(
		[&](ScriptableRenderContext& context)
		{
			CommandBuffer buffer("Canvas");
			buffer.DrawMesh(quad, math::Matrix4x4::Identity(), material, 0, 0);
			context.ExecuteCommandBuffer(buffer);
		});
	app.Step();
	const std::vector<std::string> lines = LastFrame();
	ASSERT_GE(lines.size(), 2u);
	// The screen blit comes just before the overlay's draw. In the other order the blit would
	// cover the overlay.
	EXPECT_EQ(lines[lines.size() - 2], "Blit Texture(_CameraColorTexture 320x240) -> CameraTarget none pass -1");
	EXPECT_EQ(lines.back(), "DrawMesh Quad Canvas submesh 0 pass 0");
	// The id is good for one removal; a second attempt returns false and does no harm.
	EXPECT_TRUE(system->RemoveOverlayRenderer(id));
	EXPECT_FALSE(system->RemoveOverlayRenderer(id));
	app.Step();
	EXPECT_TRUE(Filter(LastFrame(), "DrawMesh").empty());
}

TEST_F(RenderFrameTest, RenderSystemLeavesTheFrameLoopWhenDestroyed)
{
	MakeCamera("Camera", {0, 0, -10});
	app.Step();
	EXPECT_EQ(system->Stats().frames, 1u);
	EXPECT_EQ(core::Application::Current().GraphicsDeviceName(), "Null Device");
	// Destroys the system while the app lives on, the reverse of the usual order of teardown.
	system.reset();
	EXPECT_EQ(RenderSystem::Current(), nullptr);
	app.Step(); // would reach the destroyed system if its hook stayed
}

TEST_F(RenderFrameTest, CameraRenderDrawsADisabledCameraOnDemand)
{
	Camera& preview = MakeCamera("Preview", {0, 0, -10});
	preview.SetTargetTexture(std::make_shared<RenderTexture>(32, 32, 24, RenderTextureFormat::RGBA8));
	// Takes the camera out of the frame loop, so a draw can come only from the explicit Render
	// call.
	preview.SetEnabled(false);
	MakeBox("Model", {0, 0, 0}, MakeMaterial("Zarnok/Unlit", "Unlit"));
	preview.Render();
	// Render records at once, so the draw is in the current frame's list before the app has
	// stepped.
	EXPECT_EQ(Filter(Describe(system->CurrentFrameCommands()), "DrawMesh"),
	          std::vector<std::string>{"DrawMesh Model Unlit submesh 0 pass 0"});
	app.Step();
	// The preview's draw belongs to this frame's list; the disabled camera does not render again.
	EXPECT_EQ(Filter(LastFrame(), "DrawMesh"), std::vector<std::string>{"DrawMesh Model Unlit submesh 0 pass 0"});
	// The second step starts a new list without a call to Render, so the model is not drawn.
	app.Step();
	EXPECT_TRUE(Filter(LastFrame(), "DrawMesh").empty());
}

} // namespace
} // namespace platform::render::testing
