#pragma once

#include "platform/render/RenderCommand.h"
#include "platform/render/Renderer.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform::render
{
class RenderSystem;
class RenderTexture;
} // namespace platform::render

namespace platform::render::internal
{

/// What "the camera target" and full-size temporaries mean while commands run.
struct ExecutionContext
{
	/// nullptr is the screen.
	RenderTexture* cameraTarget = nullptr;
	int width = 1;
	int height = 1;
};

/// Turns recorded commands into backend calls: resolves targets and temporary ids, keeps global values, counts
/// draws. Temporaries by id live until released or until ReleaseTemporaries (end of the camera or buffer).
class CommandExecutor
{
public:
	explicit CommandExecutor(RenderSystem& renderSystem) : system(renderSystem) {}

	void SetContext(const ExecutionContext& value) { context = value; }
	void Execute(const RenderCommand& command);
	/// Gives every temporary still held back to the pool.
	void ReleaseTemporaries();

private:
	/// nullptr for the screen; none when the identifier names nothing (logged).
	std::optional<RenderTexture*> Resolve(const RenderTargetIdentifier& target);
	void Bind(RenderTexture* target);
	void Run(const SetRenderTargetCommand& command);
	void Run(const ClearRenderTargetCommand& command);
	void Run(const SetViewportCommand& command);
	void Run(const SetViewProjectionCommand& command);
	void Run(const DrawMeshCommand& command);
	void Run(const DrawRendererCommand& command);
	void Run(const BlitCommand& command);
	void Run(const GetTemporaryTextureCommand& command);
	void Run(const ReleaseTemporaryTextureCommand& command);
	void Run(const SetGlobalValueCommand& command);
	void Run(const SetGlobalTextureCommand& command);
	void Run(const SetGlobalKeywordCommand& command);
	void DrawPasses(const Mesh& mesh, int subMesh, const math::Matrix4x4& matrix, const Material& material, int pass,
	                const PropertySheet* properties);
	void BlitPasses(const Texture* source, const Material& material, int pass);
	/// Logs message once per key.
	void ErrorOnce(const std::string& key, const std::string& message);

	RenderSystem& system;
	ExecutionContext context;
	RenderTexture* boundTarget = nullptr;
	ViewInfo view;
	std::map<int, std::shared_ptr<RenderTexture>> temporaries;
	std::set<std::string> reported;
};

} // namespace platform::render::internal
