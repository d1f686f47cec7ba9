/*
 * Drives a frame from its first command to the backend's EndFrame. Commands go through Submit,
 * which opens the backend frame on demand, appends the command to the frame's list and hands it to
 * the executor. RenderFrame and RenderCamera share RenderCameraFrame, which gathers passes from
 * the active features, collects and sorts the draws, and interleaves the two by pass event. The
 * executor's context decides what the camera target means, so it is set before commands are
 * submitted: the camera's texture during a camera, the screen otherwise. inCamera tells command
 * buffers which of the two applies and how long their temporaries live.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/internal/CommandExecutor.h"
#include "platform/render/internal/RenderRegistry.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace platform::render
{
namespace internal
{

/// One renderer submesh to draw in a camera's frame.
struct DrawItem
{
	int queue = 0;
	// Compared for transparent items only; opaque ones are sorted by queue and order alone.
	int sortingOrder = 0;
	// Depth of the renderer's bounds centre along the camera's forward axis; the submeshes of one
	// renderer share it.
	float distance = 0.0f;
	// Position in collection order, the final tie-breaker that keeps the draw list the same from
	// frame to frame.
	std::size_t order = 0;
	DrawMeshCommand command;
};

} // namespace internal

namespace
{

/// Live systems in creation order; the last is current. A stack, so that systems may end in any order.
std::vector<RenderSystem*>& LiveSystems()
{
	static std::vector<RenderSystem*> systems;
	return systems;
}

/// Free temporaries unused for this many frames are dropped.
constexpr std::uint64_t TemporaryKeepFrames = 4;

bool IsTransparent(const internal::DrawItem& item)
{
	return item.queue > RenderQueueOpaqueLast;
}

PixelRect Scaled(PixelRect rect, float scale)
{
	// Position and size are rounded separately, and the size is kept at 1 or more: a rect of 100 x
	// 1 at 0.75 becomes 75 x 1, and a width of 0 becomes 1.
	const auto at = [scale](int value) { return math::Mathf::RoundToInt(static_cast<float>(value) * scale); };
	return {at(rect.x), at(rect.y), std::max(at(rect.width), 1), std::max(at(rect.height), 1)};
}

} // namespace

RenderSystem::RenderSystem(std::unique_ptr<IRenderBackend> renderBackend)
	: backend(std::move(renderBackend))
	, executor(std::make_unique<internal::CommandExecutor>(*this))
{
	core::AssertNotNull(backend, "RenderSystem: no backend");
	LiveSystems().push_back(this);
	core::Application::Current().SetGraphicsDeviceName(backend->DeviceName());
	if (core::Engine* engine = core::Engine::Current())
	{
		hookedEngine = engine;
		// The hook captures this, so the destructor has to remove it before the object goes away.
		hook = core::FrameLoop::AddPhaseHook(core::FramePhase::Render, [this] { RenderFrame(); });
	}
}

RenderSystem::~RenderSystem()
{
	// The hook id belongs to the engine that was current at construction; with another engine
	// current, or none, there is nothing to remove.
	if (hookedEngine != nullptr && core::Engine::Current() == hookedEngine)
	{
		core::FrameLoop::RemovePhaseHook(hook);
	}
	std::erase(LiveSystems(), this);
}

RenderSystem* RenderSystem::Current()
{
	return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

RenderSystem& RenderSystem::Require()
{
	RenderSystem* current = Current();
	core::Assert(current != nullptr, "No render system is current");
	return *current;
}

ScriptableRendererFeature& RenderSystem::AddRendererFeature(std::unique_ptr<ScriptableRendererFeature> feature)
{
	core::AssertNotNull(feature, "RenderSystem::AddRendererFeature: no feature");
	// The feature is stored before Create runs, so Create already finds it in RendererFeatures.
	// The returned reference survives later additions because the vector holds pointers.
	features.push_back(std::move(feature));
	features.back()->Create();
	return *features.back();
}

OverlayId RenderSystem::AddOverlayRenderer(std::function<void(ScriptableRenderContext&)> render)
{
	// The counter is raised before use and never goes back, so the first id is 1 and a removed id
	// is not handed out again.
	overlays.emplace_back(++lastOverlayId, std::move(render));
	return lastOverlayId;
}

bool RenderSystem::RemoveOverlayRenderer(OverlayId id)
{
	const auto found =
		std::find_if(overlays.begin(), overlays.end(), [id](const auto& entry) { return entry.first == id; });
	if (found == overlays.end())
	{
		return false;
	}
	overlays.erase(found);
	return true;
}

// Runs its body once per frame, whichever comes first: RenderFrame, RenderCamera or a command
// buffer executed before the render phase. RenderFrame resets frameStarted after EndFrame.
void RenderSystem::EnsureFrame()
{
	if (frameStarted)
	{
		return;
	}
	frameStarted = true;
	const core::Application& application = core::Application::Current();
	backend->BeginFrame(application.ScreenWidth(), application.ScreenHeight());
	for (const auto& [id, renderer] : internal::RenderRegistry::Instance().Renderers())
	{
		// Cleared here and set again in CollectDraws, so visible means that at least one camera of
		// this frame drew the renderer. Clearing it per camera would keep just the last camera's
		// answer.
		renderer->visible = false;
	}
}

void RenderSystem::Submit(const RenderCommand& command)
{
	EnsureFrame();
	// Recorded before it runs, so the list holds commands in execution order.
	frameCommands.push_back(command);
	executor->Execute(command);
}

void RenderSystem::UseScreenContext()
{
	const core::Application& application = core::Application::Current();
	// A null target stands for the screen, at full screen size without the render scale.
	executor->SetContext({nullptr, application.ScreenWidth(), application.ScreenHeight()});
}

void RenderSystem::RenderFrame()
{
	EnsureFrame();
	ApplyLighting();
	bool screenDrawn = false;
	for (Camera* camera : Camera::AllCameras())
	{
		RenderCameraFrame(*camera);
		// One camera without a target texture is enough to make the screen texture worth copying.
		screenDrawn = screenDrawn || !camera->TargetTexture();
	}
	// From here on CameraTarget means the screen; without this switch the copy would go to the
	// last camera's target.
	UseScreenContext();
	if (screenDrawn)
	{
		Submit(BlitCommand{RenderTargetIdentifier::FromTexture(ScreenColorTexture()),
		                   RenderTargetIdentifier::CameraTarget(), nullptr, -1});
	}
	else
	{
		// With no screen camera there is nothing to copy, so the screen is cleared to black and
		// the overlays do not draw over old content.
		Submit(SetRenderTargetCommand{RenderTargetIdentifier::CameraTarget()});
		Submit(ClearRenderTargetCommand{true, true, math::Color::Black()});
	}
	for (const auto& [id, render] : overlays)
	{
		ScriptableRenderContext context(*this);
		render(context);
	}
	executor->ReleaseTemporaries();
	backend->EndFrame();
	// Raised before DropUnusedTemporaries, which measures the age of free textures against this
	// counter.
	++stats.frames;
	frameStarted = false;
	lastFrameCommands = std::move(frameCommands);
	// A moved-from vector has no guaranteed content, so it is emptied explicitly for the next
	// frame.
	frameCommands.clear();
	DropUnusedTemporaries();
}

void RenderSystem::RenderCamera(Camera& camera)
{
	// The executor has one context and inCamera is a single flag, so a nested camera, for instance
	// one rendered from a pass, would replace the outer camera's target.
	if (inCamera)
	{
		core::Log::Error("Camera::Render: cannot render a camera while another camera renders");
		return;
	}
	EnsureFrame();
	ApplyLighting();
	RenderCameraFrame(camera);
	// The frame is left open: the commands stay in the current list until RenderFrame closes it,
	// and later buffers run against the screen.
	UseScreenContext();
}

void RenderSystem::ExecuteCommandBuffer(const CommandBuffer& buffer)
{
	++stats.commandBuffersExecuted;
	// Inside a camera the buffer keeps the camera's context and its temporaries stay alive, so a
	// texture requested in a pass's set-up can be used in Execute and released in clean-up.
	// RenderCameraFrame releases what is left at the end.
	const bool outsideCamera = !inCamera;
	if (outsideCamera)
	{
		UseScreenContext();
	}
	for (const RenderCommand& command : buffer.Commands())
	{
		Submit(command);
	}
	if (outsideCamera)
	{
		executor->ReleaseTemporaries();
	}
}

void RenderSystem::Finish()
{
	backend->Finish();
}

void RenderSystem::ApplyLighting()
{
	// Without a main light the direction is down and the colour black, so shaders read defined
	// values and not those of a light that is gone.
	math::Vector3 direction = math::Vector3::Down();
	math::Color color = math::Color::Black();
	if (const Light* light = Light::Main())
	{
		direction = light->GetTransform().Forward();
		color = light->Color() * light->Intensity();
	}
	// w is 0 because this is a direction, which a translation must not move.
	globals.SetVector(Shader::PropertyToID("_MainLightDirection"), math::Vector4(direction, 0.0f));
	globals.SetColor(Shader::PropertyToID("_MainLightColor"), color);
	globals.SetColor(Shader::PropertyToID("_AmbientColor"), environment.ambientLight);
}

void RenderSystem::RenderCameraFrame(Camera& camera)
{
	const bool toScreen = !camera.TargetTexture();
	RenderTexture* target = toScreen ? ScreenColorTexture().get() : camera.TargetTexture().get();
	// Only screen cameras are scaled, since they draw into the scaled screen texture. At quality
	// level 0 a full 800 x 600 rect becomes 600 x 450; a camera with its own texture keeps its
	// pixel rect.
	const PixelRect viewport =
		toScreen ? Scaled(camera.GetPixelRect(), RenderScale(core::Application::Current().QualityLevel()))
				 : camera.GetPixelRect();
	// Set before passes are gathered and run, so the buffers they execute are treated as part of
	// this camera.
	inCamera = true;
	executor->SetContext({target, viewport.width, viewport.height});

	RenderingData data;
	data.cameraData.camera = &camera;
	data.cameraData.cameraTargetDescriptor = camera.TargetDescriptor();
	// Overwritten with the scaled size, so that textures a pass makes from this descriptor match
	// the area the camera really draws.
	data.cameraData.cameraTargetDescriptor.width = viewport.width;
	data.cameraData.cameraTargetDescriptor.height = viewport.height;
	data.cameraData.view = camera.WorldToCameraMatrix();
	data.cameraData.projection = camera.ProjectionMatrix();

	ScriptableRenderer renderer(camera);
	for (const std::unique_ptr<ScriptableRendererFeature>& feature : features)
	{
		if (feature->IsActive())
		{
			feature->AddRenderPasses(renderer, data);
		}
	}
	std::vector<ScriptableRenderPass*> passes = renderer.Passes();
	// The sort is stable, so passes with the same event keep their enqueue order, and with it the
	// order of the features.
	std::stable_sort(passes.begin(), passes.end(),
	                 [](const ScriptableRenderPass* a, const ScriptableRenderPass* b)
	                 { return static_cast<int>(a->GetRenderPassEvent()) < static_cast<int>(b->GetRenderPassEvent()); });

	const auto bindCamera = [&]
	{
		Submit(SetRenderTargetCommand{RenderTargetIdentifier::CameraTarget()});
		Submit(SetViewportCommand{viewport});
		Submit(SetViewProjectionCommand{data.cameraData.view, data.cameraData.projection});
	};
	bindCamera();
	switch (camera.ClearFlags())
	{
		case CameraClearFlags::Skybox:
		case CameraClearFlags::SolidColor:
			// Skybox is cleared to the background colour just like SolidColor; both clear depth
			// and colour.
			Submit(ClearRenderTargetCommand{true, true, camera.BackgroundColor()});
			break;
		case CameraClearFlags::Depth:
			// Clears depth but keeps the colour, so the camera draws on top of what earlier
			// cameras left in the target.
			Submit(ClearRenderTargetCommand{true, false, camera.BackgroundColor()});
			break;
		case CameraClearFlags::Nothing:
			break;
	}

	// Set-up runs after the clear and before the first draw, in the sorted event order. Each
	// buffer is executed before the next pass is set up, so later passes can build on earlier
	// ones.
	for (ScriptableRenderPass* pass : passes)
	{
		std::unique_ptr<CommandBuffer> buffer = CommandBufferPool::Get("Camera Setup");
		pass->OnCameraSetup(*buffer, data);
		pass->Configure(*buffer, data.cameraData.cameraTargetDescriptor);
		ExecuteCommandBuffer(*buffer);
		CommandBufferPool::Release(std::move(buffer));
	}

	std::vector<internal::DrawItem> opaque;
	std::vector<internal::DrawItem> transparent;
	CollectDraws(camera, data.cameraData, opaque, transparent);

	std::size_t nextPass = 0;
	bool passesRan = false;
	// Runs the passes not yet run whose event is at or below lastEvent. nextPass only moves
	// forward through the sorted list, so each pass executes once over the three calls.
	const auto runPassesUpTo = [&](int lastEvent)
	{
		while (nextPass < passes.size() && static_cast<int>(passes[nextPass]->GetRenderPassEvent()) <= lastEvent)
		{
			ScriptableRenderContext context(*this);
			passes[nextPass]->Execute(context, data);
			++nextPass;
			passesRan = true;
		}
		// Passes may leave another target bound; the built-in stage draws into the camera's.
		if (passesRan)
		{
			bindCamera();
			passesRan = false;
		}
	};
	const auto draw = [&](const std::vector<internal::DrawItem>& items)
	{
		for (const internal::DrawItem& item : items)
		{
			Submit(item.command);
		}
	};
	runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingOpaques));
	draw(opaque);
	runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingTransparents));
	draw(transparent);
	// The largest int takes in the remaining passes, whatever their event.
	runPassesUpTo(std::numeric_limits<int>::max());

	for (ScriptableRenderPass* pass : passes)
	{
		std::unique_ptr<CommandBuffer> buffer = CommandBufferPool::Get("Camera Cleanup");
		pass->OnCameraCleanup(*buffer);
		ExecuteCommandBuffer(*buffer);
		CommandBufferPool::Release(std::move(buffer));
	}
	// Frees temporaries the passes did not release themselves, after the clean-up buffers had
	// their chance to use them.
	executor->ReleaseTemporaries();
	inCamera = false;
	++stats.camerasRendered;
}

void RenderSystem::CollectDraws(Camera& camera, const CameraData& cameraData, std::vector<internal::DrawItem>& opaque,
                                std::vector<internal::DrawItem>& transparent)
{
	// Projection times view gives the planes in world space, where the renderer bounds are tested.
	const std::array<math::Plane, 6> planes =
		GeometryUtility::CalculateFrustumPlanes(cameraData.projection * cameraData.view);
	const core::Transform& cameraTransform = camera.GetTransform();
	const ViewInfo view{cameraTransform.Position(), cameraTransform.Forward()};
	std::size_t order = 0;
	for (const auto& [id, renderer] : internal::RenderRegistry::Instance().Renderers())
	{
		if (!core::LayerMask::Contains(camera.CullingMask(), renderer->Object().Layer()))
		{
			// Counted per camera, so one renderer outside two cameras adds 2.
			++stats.culled;
			continue;
		}
		const math::Bounds bounds = renderer->Bounds();
		if (!GeometryUtility::TestPlanesAABB(planes, bounds))
		{
			++stats.culled;
			continue;
		}
		const std::optional<RendererGeometry> geometry = renderer->Geometry(view);
		if (!geometry || !geometry->mesh)
		{
			continue;
		}
		const std::span<const std::shared_ptr<Material>> materials = renderer->SharedMaterials();
		// For a camera at the origin looking along (0, 0, 1), bounds centred on (3, 0, 10) give
		// 10; the sideways offset does not count.
		const float distance = math::Vector3::Dot(bounds.center - view.position, view.forward);
		for (std::size_t i = 0; i < materials.size(); ++i)
		{
			if (!materials[i])
			{
				// An empty material slot skips its submesh; the slots after it keep their own
				// index.
				continue;
			}
			internal::DrawItem item;
			item.queue = materials[i]->RenderQueue();
			item.sortingOrder = renderer->SortingOrder();
			item.distance = distance;
			item.order = order++;
			item.command.mesh = geometry->mesh;
			item.command.matrix = geometry->matrix;
			item.command.material = materials[i];
			// Materials beyond the submesh count draw the last submesh again: with 2 submeshes and
			// 3 materials, slot 2 becomes min(2, 1) = 1.
			item.command.subMesh = std::min(static_cast<int>(i), geometry->mesh->SubMeshCount() - 1);
			item.command.pass = 0;
			item.command.properties = geometry->properties;
			item.command.rendererId = id;
			(IsTransparent(item) ? transparent : opaque).push_back(std::move(item));
			renderer->visible = true;
		}
	}
	std::stable_sort(opaque.begin(), opaque.end(),
	                 [](const internal::DrawItem& a, const internal::DrawItem& b)
	                 { return a.queue != b.queue ? a.queue < b.queue : a.order < b.order; });
	std::stable_sort(transparent.begin(), transparent.end(),
	                 [](const internal::DrawItem& a, const internal::DrawItem& b)
	                 {
						 if (a.queue != b.queue)
						 {
							 return a.queue < b.queue;
						 }
						 if (a.sortingOrder != b.sortingOrder)
						 {
							 return a.sortingOrder < b.sortingOrder;
						 }
						 // Blending needs far surfaces first: at equal queue and sorting order, an
						 // item at distance 12 is drawn before one at 5.
						 if (a.distance != b.distance)
						 {
							 return a.distance > b.distance; // back to front
						 }
						 return a.order < b.order;
					 });
}

std::shared_ptr<RenderTexture> RenderSystem::GetTemporary(const RenderTextureDescriptor& descriptor, FilterMode filter)
{
	RenderTextureDescriptor wanted = descriptor;
	// Raised as RenderTexture raises its own descriptor, so a request for 0 x 64 can match a
	// pooled 1 x 64 texture.
	wanted.width = std::max(wanted.width, 1);
	wanted.height = std::max(wanted.height, 1);
	for (TemporaryEntry& entry : temporaries)
	{
		if (!entry.inUse && entry.filter == filter && entry.texture->Descriptor() == wanted)
		{
			// A reused texture is handed out as it is; nothing here clears what its last user
			// drew.
			entry.inUse = true;
			entry.lastUsedFrame = stats.frames;
			return entry.texture;
		}
	}
	auto texture = std::make_shared<RenderTexture>(wanted);
	texture->SetFilter(filter);
	temporaries.push_back({texture, filter, true, stats.frames});
	return texture;
}

void RenderSystem::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
	for (TemporaryEntry& entry : temporaries)
	{
		// The inUse test makes a second release of the same texture end in the warning below.
		if (entry.texture == texture && entry.inUse)
		{
			entry.inUse = false;
			entry.lastUsedFrame = stats.frames;
			return;
		}
	}
	core::Log::Warning("RenderTexture::ReleaseTemporary: the texture is not a checked-out temporary");
}

void RenderSystem::DropUnusedTemporaries()
{
	// A texture last used at frame count 10 is kept at 14 (14 - 10 = 4) and dropped at 15.
	// Checked-out ones stay whatever their age. Erasing gives up just the pool's reference.
	std::erase_if(temporaries, [this](const TemporaryEntry& entry)
	              { return !entry.inUse && stats.frames - entry.lastUsedFrame > TemporaryKeepFrames; });
}

std::size_t RenderSystem::TemporariesInUse() const
{
	return static_cast<std::size_t>(
		std::count_if(temporaries.begin(), temporaries.end(), [](const TemporaryEntry& entry) { return entry.inUse; }));
}

std::size_t RenderSystem::TemporariesFree() const
{
	return temporaries.size() - TemporariesInUse();
}

PixelRect RenderSystem::ClipToTarget(const RenderTexture* source, PixelRect area) const
{
	const core::Application& application = core::Application::Current();
	const int width = source != nullptr ? source->Width() : application.ScreenWidth();
	const int height = source != nullptr ? source->Height() : application.ScreenHeight();
	// Both edges are clamped and the size taken from them. On a target 30 wide, x = -10 with width
	// 50 gives edges 0 and 30, so width 30. A negative size counts as 0.
	const int x0 = std::clamp(area.x, 0, width);
	const int y0 = std::clamp(area.y, 0, height);
	const int x1 = std::clamp(area.x + std::max(area.width, 0), 0, width);
	const int y1 = std::clamp(area.y + std::max(area.height, 0), 0, height);
	return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<math::Color32> RenderSystem::ReadPixels(RenderTexture* source, PixelRect area)
{
	const PixelRect clipped = ClipToTarget(source, area);
	if (clipped.width == 0 || clipped.height == 0)
	{
		// An area fully outside the target gives an empty result without asking the backend.
		return {};
	}
	return backend->ReadPixels(source, clipped);
}

const std::shared_ptr<RenderTexture>& RenderSystem::ScreenColorTexture()
{
	const core::Application& application = core::Application::Current();
	const float scale = RenderScale(application.QualityLevel());
	const int width = std::max(math::Mathf::RoundToInt(static_cast<float>(application.ScreenWidth()) * scale), 1);
	const int height = std::max(math::Mathf::RoundToInt(static_cast<float>(application.ScreenHeight()) * scale), 1);
	// Rebuilt when the screen size or quality level changes the wanted size: 1280 x 720 at 0.75
	// asks for 960 x 540. Otherwise screen cameras share one texture, so their images add up.
	if (!screenColor || screenColor->Width() != width || screenColor->Height() != height)
	{
		screenColor =
			std::make_shared<RenderTexture>(RenderTextureDescriptor{width, height, RenderTextureFormat::ARGB32, 24, 1});
		screenColor->SetName("_CameraColorTexture");
	}
	return screenColor;
}

float RenderSystem::RenderScale(int qualityLevel)
{
	return qualityLevel <= 0 ? 0.75f : 1.0f;
}

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer)
{
	system.ExecuteCommandBuffer(buffer);
}

} // namespace platform::render
