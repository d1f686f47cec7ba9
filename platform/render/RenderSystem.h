#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/RenderTexture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform::core
{
class Engine;
}

namespace platform::render
{

class Camera;
class CommandBuffer;
class IRenderBackend;
class ScriptableRendererFeature;
class ScriptableRenderContext;

struct CameraData;

namespace internal
{
class CommandExecutor;
struct DrawItem;
} // namespace internal

/// Counters of what the render system did, since it was made.
struct RenderStats
{
	std::uint64_t frames = 0;
	std::uint64_t camerasRendered = 0;
	std::uint64_t drawCalls = 0;
	std::uint64_t blits = 0;
	std::uint64_t commandBuffersExecuted = 0;
	/// Renderers dropped by frustum or layer culling.
	std::uint64_t culled = 0;
};

/// Scene-wide lighting and fog values (the render settings of a scene).
struct RenderEnvironment
{
	math::Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
	bool fog = false;
	math::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
};

/// Identifies an overlay renderer; 0 is never handed out.
using OverlayId = std::uint64_t;

/// The renderer of one run: a backend (the null renderer or the GL one), the global shader values, the renderer
/// features, the temporary render-texture pool and the frame's draw list. While it lives it is current (the static
/// facades Shader::SetGlobal*, RenderTexture::GetTemporary and Camera::Render use it) and it renders every frame in
/// the frame loop's render phase: enabled cameras in depth order, each with its features' passes, into a shared
/// screen colour texture (scaled by the quality level's render scale) that is then copied to the screen, then
/// the overlay renderers (UI canvases) straight to the screen. Main thread only.
///
/// Every command it runs, from the frame or from command buffers, is appended to the frame's draw list; the list of
/// the last finished frame stays readable until the next frame ends, so the null renderer and the GL renderer can
/// be compared command by command.
class RenderSystem
{
public:
	/// Takes the backend, becomes current and, when an engine is current, hooks RenderFrame into its render phase.
	/// Sets Application's graphics device name to the backend's. [Limit: backend not null; asserts otherwise]
	explicit RenderSystem(std::unique_ptr<IRenderBackend> backend);
	/// Unhooks from the engine it hooked into (when that engine is still current); the newest render system still
	/// alive becomes current.
	~RenderSystem();
	RenderSystem(const RenderSystem&) = delete;
	RenderSystem& operator=(const RenderSystem&) = delete;

	/// The current render system; nullptr when none.
	static RenderSystem* Current();
	/// The current render system; asserts when there is none.
	static RenderSystem& Require();

	IRenderBackend& Backend() const { return *backend; }
	PropertySheet& Globals() { return globals; }
	KeywordSet& GlobalKeywords() { return keywords; }
	RenderEnvironment& Environment() { return environment; }
	const RenderStats& Stats() const { return stats; }

	/// Adds a feature at the end of the pipeline and calls its Create. [Limit: not null; asserts otherwise]
	ScriptableRendererFeature& AddRendererFeature(std::unique_ptr<ScriptableRendererFeature> feature);
	std::span<const std::unique_ptr<ScriptableRendererFeature>> RendererFeatures() const { return features; }

	/// Adds a renderer drawn after the cameras, straight to the screen, in the order added (UI canvases). The
	/// context's camera target is the screen.
	OverlayId AddOverlayRenderer(std::function<void(ScriptableRenderContext&)> render);
	/// False when the id is unknown.
	bool RemoveOverlayRenderer(OverlayId id);

	/// Renders one frame: every enabled camera, the screen copy, the overlays, then ends the frame's draw list.
	/// Runs in the render phase; call it directly only without an engine hook.
	void RenderFrame();
	/// Renders one camera now into its target (Camera::Render). Its commands join the current frame's list.
	void RenderCamera(Camera& camera);
	/// Runs buffer's commands now: inside a camera's frame against that camera, otherwise against the screen
	/// (temporaries it leaves are released at its end).
	void ExecuteCommandBuffer(const CommandBuffer& buffer);
	/// Waits for the GPU (timing measurements).
	void Finish();

	/// Commands run since the last frame ended.
	const std::vector<RenderCommand>& CurrentFrameCommands() const { return frameCommands; }
	/// Commands of the last finished frame.
	const std::vector<RenderCommand>& LastFrameCommands() const { return lastFrameCommands; }

	/// Pool of temporary textures (RenderTexture::GetTemporary).
	std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor, FilterMode filter);
	void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
	/// Temporaries checked out and waiting in the pool.
	std::size_t TemporariesInUse() const;
	std::size_t TemporariesFree() const;

	std::shared_ptr<RenderTexture> ActiveRenderTexture() const { return activeTexture; }
	void SetActiveRenderTexture(std::shared_ptr<RenderTexture> texture) { activeTexture = std::move(texture); }
	/// area clipped to source (nullptr: the screen, of Application's screen size).
	PixelRect ClipToTarget(const RenderTexture* source, PixelRect area) const;
	/// Pixels of area of source (nullptr: the screen), rows from the bottom; area is clipped first.
	std::vector<math::Color32> ReadPixels(RenderTexture* source, PixelRect area);

	/// The texture screen cameras render into: screen size times the render scale of the quality level (0.75 at
	/// level 0, else 1). Made on first use and resized with the screen.
	const std::shared_ptr<RenderTexture>& ScreenColorTexture();
	/// Render scale of the quality level.
	static float RenderScale(int qualityLevel);

private:
	friend class internal::CommandExecutor;
	struct TemporaryEntry
	{
		std::shared_ptr<RenderTexture> texture;
		FilterMode filter = FilterMode::Point;
		bool inUse = false;
		std::uint64_t lastUsedFrame = 0;
	};

	/// Starts the backend's frame before the first command of a frame.
	void EnsureFrame();
	/// Records and runs one command.
	void Submit(const RenderCommand& command);
	/// Commands run against the screen from now on.
	void UseScreenContext();
	void RenderCameraFrame(Camera& camera);
	/// The camera's visible renderer submeshes, opaque ones in queue then creation order, transparent ones back
	/// to front.
	void CollectDraws(Camera& camera, const CameraData& cameraData, std::vector<internal::DrawItem>& opaque,
	                  std::vector<internal::DrawItem>& transparent);
	void ApplyLighting();
	void DropUnusedTemporaries();

	std::unique_ptr<IRenderBackend> backend;
	std::unique_ptr<internal::CommandExecutor> executor;
	PropertySheet globals;
	KeywordSet keywords;
	RenderEnvironment environment;
	RenderStats stats;
	std::vector<std::unique_ptr<ScriptableRendererFeature>> features;
	std::vector<std::pair<OverlayId, std::function<void(ScriptableRenderContext&)>>> overlays;
	OverlayId lastOverlayId = 0;
	std::vector<RenderCommand> frameCommands;
	std::vector<RenderCommand> lastFrameCommands;
	std::vector<TemporaryEntry> temporaries;
	std::shared_ptr<RenderTexture> activeTexture;
	std::shared_ptr<RenderTexture> screenColor;
	core::Engine* hookedEngine = nullptr;
	core::PhaseHookId hook = 0;
	bool frameStarted = false;
	bool inCamera = false;
};

} // namespace platform::render
