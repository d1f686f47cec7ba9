#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderTargetIdentifier.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::render
{

class Camera;
class CommandBuffer;
class RenderSystem;

/// The camera a frame is being rendered for.
struct CameraData
{
	Camera* camera = nullptr;
	/// The camera's colour target: size of its pixel rect, ARGB32, 24-bit depth.
	RenderTextureDescriptor cameraTargetDescriptor;
	math::Matrix4x4 view = math::Matrix4x4::Identity();
	math::Matrix4x4 projection = math::Matrix4x4::Identity();
};

struct RenderingData
{
	CameraData cameraData;
};

/// Runs command buffers for passes: each is executed at once, in order, into the frame's draw list.
class ScriptableRenderContext
{
public:
	explicit ScriptableRenderContext(RenderSystem& renderSystem) : system(renderSystem) {}
	void ExecuteCommandBuffer(const CommandBuffer& buffer);

private:
	RenderSystem& system;
};

/// A step a renderer feature adds to a camera's frame. The frame calls, for every enqueued pass: OnCameraSetup
/// and Configure (in enqueue order, before anything is drawn), Execute at the pass's event, then OnCameraCleanup
/// after the camera finished. Commands recorded into the set-up and clean-up buffers run right after each call.
class ScriptableRenderPass
{
public:
	virtual ~ScriptableRenderPass() = default;

	RenderPassEvent GetRenderPassEvent() const { return renderPassEvent; }
	void SetRenderPassEvent(RenderPassEvent value) { renderPassEvent = value; }

	virtual void OnCameraSetup(CommandBuffer& /*buffer*/, const RenderingData& /*data*/) {}
	virtual void Configure(CommandBuffer& /*buffer*/, const RenderTextureDescriptor& /*cameraTargetDescriptor*/) {}
	virtual void Execute(ScriptableRenderContext& context, RenderingData& data) = 0;
	virtual void OnCameraCleanup(CommandBuffer& /*buffer*/) {}

private:
	RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
};

/// The per-camera renderer handed to features: they enqueue passes for this camera and frame.
class ScriptableRenderer
{
public:
	explicit ScriptableRenderer(Camera& frameCamera) : camera(frameCamera) {}

	/// Adds pass to this camera's frame; the pass is borrowed and must outlive the frame (features own theirs).
	void EnqueuePass(ScriptableRenderPass& pass) { passes.push_back(&pass); }
	/// The camera's colour target.
	RenderTargetIdentifier CameraColorTarget() const { return RenderTargetIdentifier::CameraTarget(); }
	Camera& GetCamera() const { return camera; }
	/// Enqueued passes in enqueue order.
	const std::vector<ScriptableRenderPass*>& Passes() const { return passes; }

private:
	Camera& camera;
	std::vector<ScriptableRenderPass*> passes;
};

/// An extension of the pipeline, created once when added to the render system; per camera and frame it may
/// enqueue passes.
class ScriptableRendererFeature
{
public:
	virtual ~ScriptableRendererFeature() = default;

	const std::string& Name() const { return name; }
	void SetName(std::string_view value) { name = value; }
	/// Inactive features add no passes.
	bool IsActive() const { return active; }
	void SetActive(bool value) { active = value; }

	/// Called once when the feature is added.
	virtual void Create() = 0;
	virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) = 0;

private:
	std::string name;
	bool active = true;
};

} // namespace platform::render
