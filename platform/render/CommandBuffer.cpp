/*
 * Records rendering calls as command values in a list, and keeps released buffers for reuse. Each
 * recording method appends one command, so the list preserves call order, and a state change
 * applies to what is recorded after it. Because execution comes later, commands own or share what
 * they need instead of referring to the caller's data. The pool hands a buffer out by unique_ptr
 * and takes it back the same way, so a buffer is either with a caller or in the pool.
 */
#include "platform/render/CommandBuffer.h"

#include "platform/core/Assert.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace platform::render
{
namespace
{

// The single list behind Get, Release and FreeCount, created on first use. It has no lock, so all
// three must stay on one thread.
std::vector<std::unique_ptr<CommandBuffer>>& FreeBuffers()
{
	static std::vector<std::unique_ptr<CommandBuffer>> buffers;
	return buffers;
}

/// More than this many free buffers means a caller forgot to reuse them; extras are dropped.
constexpr std::size_t MaxFreeBuffers = 64;

} // namespace

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target)
{
	commands.emplace_back(SetRenderTargetCommand{std::move(target)});
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, math::Color color)
{
	commands.emplace_back(ClearRenderTargetCommand{clearDepth, clearColor, color});
}

void CommandBuffer::SetViewport(PixelRect viewport)
{
	commands.emplace_back(SetViewportCommand{viewport});
}

void CommandBuffer::SetViewProjectionMatrices(const math::Matrix4x4& view, const math::Matrix4x4& projection)
{
	commands.emplace_back(SetViewProjectionCommand{view, projection});
}

void CommandBuffer::DrawMesh(std::shared_ptr<const Mesh> mesh, const math::Matrix4x4& matrix,
                             std::shared_ptr<const Material> material, int subMesh, int pass)
{
	// Both checks come before the moves below, which leave the parameters null.
	core::AssertNotNull(mesh, "CommandBuffer::DrawMesh: no mesh");
	core::AssertNotNull(material, "CommandBuffer::DrawMesh: no material");
	DrawMeshCommand command;
	// The command shares ownership, so the mesh and material stay alive until the buffer is
	// cleared or destroyed, even if the caller drops them right after recording.
	command.mesh = std::move(mesh);
	command.matrix = matrix;
	command.material = std::move(material);
	command.subMesh = subMesh;
	command.pass = pass;
	commands.emplace_back(std::move(command));
}

void CommandBuffer::DrawRenderer(Renderer& renderer, std::shared_ptr<const Material> material, int subMesh, int pass)
{
	// The renderer is held by handle, not owned: it may be destroyed between recording and
	// execution, and the buffer doesn't prolong its life. A null material is recorded as it is.
	commands.emplace_back(DrawRendererCommand{core::Handle<Renderer>(renderer), std::move(material), subMesh, pass});
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         std::shared_ptr<const Material> material, int pass)
{
	commands.emplace_back(BlitCommand{std::move(source), std::move(destination), std::move(material), pass});
}

void CommandBuffer::GetTemporaryRT(int id, int width, int height, int depthBufferBits, FilterMode filter,
                                   RenderTextureFormat format)
{
	// The command takes format before filter, the reverse of the parameter order here. Sizes are
	// recorded unchecked, which lets negative ones through.
	commands.emplace_back(GetTemporaryTextureCommand{id, width, height, depthBufferBits, format, filter});
}

void CommandBuffer::GetTemporaryRT(int id, const RenderTextureDescriptor& descriptor, FilterMode filter)
{
	// Passes on the size, depth bits and colour format only; nothing else in the descriptor
	// reaches the command.
	GetTemporaryRT(id, descriptor.width, descriptor.height, descriptor.depthBufferBits, filter, descriptor.colorFormat);
}

void CommandBuffer::ReleaseTemporaryRT(int id)
{
	commands.emplace_back(ReleaseTemporaryTextureCommand{id});
}

void CommandBuffer::SetGlobalFloat(int id, float value)
{
	PropertyValue property;
	property.id = id;
	property.type = PropertyType::Float;
	// A float travels in the x component of the vector field, while SetGlobalInt uses the integer
	// field. The type tells a reader which one is filled.
	property.vector.x = value;
	commands.emplace_back(SetGlobalValueCommand{std::move(property)});
}

void CommandBuffer::SetGlobalInt(int id, int value)
{
	PropertyValue property;
	property.id = id;
	property.type = PropertyType::Int;
	property.integer = value;
	commands.emplace_back(SetGlobalValueCommand{std::move(property)});
}

void CommandBuffer::SetGlobalVector(int id, math::Vector4 value)
{
	PropertyValue property;
	property.id = id;
	property.type = PropertyType::Vector;
	property.vector = value;
	commands.emplace_back(SetGlobalValueCommand{std::move(property)});
}

void CommandBuffer::SetGlobalTexture(int id, RenderTargetIdentifier texture)
{
	commands.emplace_back(SetGlobalTextureCommand{id, std::move(texture)});
}

void CommandBuffer::EnableShaderKeyword(std::string_view keyword)
{
	// Copies the text, since the view's characters may be gone by the time the command runs.
	// Enabling and disabling share one command type and differ only in the flag.
	commands.emplace_back(SetGlobalKeywordCommand{std::string(keyword), true});
}

void CommandBuffer::DisableShaderKeyword(std::string_view keyword)
{
	commands.emplace_back(SetGlobalKeywordCommand{std::string(keyword), false});
}

std::unique_ptr<CommandBuffer> CommandBufferPool::Get(std::string_view name)
{
	std::vector<std::unique_ptr<CommandBuffer>>& buffers = FreeBuffers();
	if (buffers.empty())
	{
		return std::make_unique<CommandBuffer>(name);
	}
	// Taking the last buffer avoids shifting the others. Ownership is moved out first, so pop_back
	// only destroys an empty pointer.
	std::unique_ptr<CommandBuffer> buffer = std::move(buffers.back());
	buffers.pop_back();
	// Clear leaves the name alone, so a reused buffer would otherwise still carry its previous
	// one.
	buffer->SetName(name);
	return buffer;
}

void CommandBufferPool::Release(std::unique_ptr<CommandBuffer> buffer)
{
	if (!buffer)
	{
		return;
	}
	// Clearing on release, not on the next Get, lets go of meshes, materials and textures at once
	// instead of holding them while the buffer waits. The vector keeps its capacity, so later
	// recording allocates less.
	buffer->Clear();
	// With 64 buffers already waiting, a further one isn't stored and is destroyed with the
	// parameter.
	if (FreeBuffers().size() < MaxFreeBuffers)
	{
		FreeBuffers().push_back(std::move(buffer));
	}
}

std::size_t CommandBufferPool::FreeCount()
{
	return FreeBuffers().size();
}

} // namespace platform::render
