#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/RenderTexture.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render
{

class Material;
class Mesh;
class Renderer;
class Texture;

/// A list of rendering commands recorded now and executed later (ScriptableRenderContext::ExecuteCommandBuffer or
/// RenderSystem::ExecuteCommandBuffer), as many times as wanted. Recording does no work. Main thread only.
class CommandBuffer
{
public:
	CommandBuffer() = default;
	explicit CommandBuffer(std::string_view bufferName) : name(bufferName) {}

	const std::string& Name() const { return name; }
	void SetName(std::string_view value) { name = value; }
	std::span<const RenderCommand> Commands() const { return commands; }
	/// Forgets every command.
	void Clear() { commands.clear(); }

	void SetRenderTarget(RenderTargetIdentifier target);
	void ClearRenderTarget(bool clearDepth, bool clearColor, math::Color color);
	void SetViewport(PixelRect viewport);
	void SetViewProjectionMatrices(const math::Matrix4x4& view, const math::Matrix4x4& projection);
	/// [Limit: mesh and material not null; asserts otherwise]
	void DrawMesh(std::shared_ptr<const Mesh> mesh, const math::Matrix4x4& matrix,
	              std::shared_ptr<const Material> material, int subMesh, int pass);
	/// material may be null (the renderer's own). [Limit: renderer not null; asserts otherwise]
	void DrawRenderer(Renderer& renderer, std::shared_ptr<const Material> material, int subMesh, int pass);
	/// material may be null (plain copy).
	void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
	          std::shared_ptr<const Material> material, int pass);
	/// See GetTemporaryTextureCommand for negative sizes.
	void GetTemporaryRT(int id, int width, int height, int depthBufferBits, FilterMode filter,
	                    RenderTextureFormat format);
	/// A temporary of the descriptor's size and formats.
	void GetTemporaryRT(int id, const RenderTextureDescriptor& descriptor, FilterMode filter);
	void ReleaseTemporaryRT(int id);
	void SetGlobalFloat(int id, float value);
	void SetGlobalInt(int id, int value);
	void SetGlobalVector(int id, math::Vector4 value);
	void SetGlobalTexture(int id, RenderTargetIdentifier texture);
	void EnableShaderKeyword(std::string_view keyword);
	void DisableShaderKeyword(std::string_view keyword);

private:
	std::string name;
	std::vector<RenderCommand> commands;
};

/// Reusable command buffers. Main thread only.
class CommandBufferPool
{
public:
	/// An empty command buffer named name (a released one when there is one).
	static std::unique_ptr<CommandBuffer> Get(std::string_view name);
	/// Clears buffer and keeps it for reuse; nullptr is ignored.
	static void Release(std::unique_ptr<CommandBuffer> buffer);
	/// Buffers waiting for reuse.
	static std::size_t FreeCount();
};

} // namespace platform::render
