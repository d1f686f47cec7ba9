/*
 * Carries out recorded render commands one by one on the render system's backend. Execute picks
 * the Run overload for the command's type; commands holding a target identifier go through
 * Resolve, while draws and blits end in DrawPasses or BlitPasses, which make one backend call per
 * selected pass and count it. The viewer, the temporaries and the set of logged errors carry over
 * between commands, so order matters. Call SetContext before commands that use the camera target
 * or relative sizes, and ReleaseTemporaries after the last command.
 */
#include "platform/render/internal/CommandExecutor.h"

#include "platform/core/Log.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

#include <algorithm>

namespace platform::render::internal
{
namespace
{

const Material& CopyMaterial()
{
	// Built on the first call and reused from then on, so the shader has to be available by that
	// time.
	static const Material material(*Shader::Find("Hidden/BlitCopy"));
	return material;
}

/// [first, last) pass indices a pass argument selects (-1: all).
std::pair<int, int> PassRange(const Material& material, int pass)
{
	// With 3 passes, -1 gives [0, 3) and 1 gives [1, 2). Pass 5 gives {5, 3}, which callers
	// recognise as empty by first >= last.
	const int count = material.GetShader().PassCount();
	if (pass < 0)
	{
		return {0, count};
	}
	return {pass, std::min(pass + 1, count)};
}

} // namespace

void CommandExecutor::Execute(const RenderCommand& command)
{
	std::visit([this](const auto& typed) { Run(typed); }, command);
}

void CommandExecutor::ReleaseTemporaries()
{
	for (auto& [id, texture] : temporaries)
	{
		system.ReleaseTemporary(texture);
	}
	// The pool has the textures back by now; clearing the map keeps a later command from resolving
	// an old id to one of them.
	temporaries.clear();
}

std::optional<RenderTexture*> CommandExecutor::Resolve(const RenderTargetIdentifier& target)
{
	switch (target.kind)
	{
		case RenderTargetIdentifier::Kind::CameraTarget:
			return context.cameraTarget;
		case RenderTargetIdentifier::Kind::Texture:
			if (!target.texture)
			{
				ErrorOnce("null-texture", "Render command names an empty render texture");
				return std::nullopt;
			}
			return target.texture.get();
		case RenderTargetIdentifier::Kind::Temporary:
		{
			const auto found = temporaries.find(target.temporaryId);
			if (found == temporaries.end())
			{
				ErrorOnce("temporary-" + std::to_string(target.temporaryId), "Render command names temporary texture " +
				                                                                 std::to_string(target.temporaryId) +
				                                                                 " that was not requested");
				return std::nullopt;
			}
			return found->second.get();
		}
	}
	return std::nullopt;
}

// Every target change made by a command goes through here, so a render texture is created before
// the backend is told to draw into it.
void CommandExecutor::Bind(RenderTexture* target)
{
	if (target != nullptr)
	{
		target->EnsureCreated();
	}
	boundTarget = target;
	system.Backend().SetRenderTarget(target);
}

void CommandExecutor::Run(const SetRenderTargetCommand& command)
{
	// This tests the optional, not the pointer: a nullptr inside it passes and binds the screen,
	// while an unresolved target leaves the previous one bound.
	if (const std::optional<RenderTexture*> target = Resolve(command.target))
	{
		Bind(*target);
	}
}

void CommandExecutor::Run(const ClearRenderTargetCommand& command)
{
	system.Backend().Clear(command.clearDepth, command.clearColor, command.color);
}

void CommandExecutor::Run(const SetViewportCommand& command)
{
	system.Backend().SetViewport(command.viewport);
}

void CommandExecutor::Run(const SetViewProjectionCommand& command)
{
	// The viewer for camera-facing geometry: GL view space looks down -z.
	const math::Matrix4x4 cameraToWorld = command.view.Inverse();
	// The inverse of the view matrix maps view space to the world, so the view-space origin lands
	// on the camera. A view that only translates by (0, 0, -5) puts the viewer at (0, 0, 5).
	view.position = cameraToWorld.MultiplyPoint3x4(math::Vector3::Zero());
	// MultiplyVector leaves translation out, as a direction needs; normalizing removes any scale
	// in the matrix.
	view.forward = cameraToWorld.MultiplyVector(math::Vector3::Back()).Normalized();
	system.Backend().SetViewProjection(command.view, command.projection);
}

void CommandExecutor::DrawPasses(const Mesh& mesh, int subMesh, const math::Matrix4x4& matrix, const Material& material,
                                 int pass, const PropertySheet* properties)
{
	// Both draw commands rely on this check, as neither tests the submesh index itself.
	if (subMesh < 0 || subMesh >= mesh.SubMeshCount())
	{
		ErrorOnce("submesh-" + mesh.Name(), "Mesh " + mesh.Name() + " has no submesh " + std::to_string(subMesh));
		return;
	}
	const auto [first, last] = PassRange(material, pass);
	if (first >= last)
	{
		ErrorOnce("pass-" + material.GetShader().Name() + std::to_string(pass),
		          "Shader " + material.GetShader().Name() + " has no pass " + std::to_string(pass));
		return;
	}
	for (int index = first; index < last; ++index)
	{
		// Globals and keywords are taken at execution, so a draw sees what earlier commands set
		// and nothing from later ones.
		const DrawCall call{mesh,
		                    subMesh,
		                    matrix,
		                    material,
		                    index,
		                    material.GetShader().Pass(index),
		                    properties,
		                    system.Globals(),
		                    system.GlobalKeywords()};
		system.Backend().Draw(call);
		++system.stats.drawCalls;
	}
}

void CommandExecutor::Run(const DrawMeshCommand& command)
{
	if (command.mesh && command.material)
	{
		DrawPasses(*command.mesh, command.subMesh, command.matrix, *command.material, command.pass,
		           command.properties.get());
	}
}

void CommandExecutor::Run(const DrawRendererCommand& command)
{
	Renderer* renderer = command.renderer.Get();
	// The renderer may be gone by the time the command runs; that is skipped without an error.
	if (renderer == nullptr)
	{
		return;
	}
	std::shared_ptr<const Material> material = command.material;
	if (!material)
	{
		const auto materials = renderer->SharedMaterials();
		if (!materials.empty())
		{
			// Clamps to the materials present: submesh 3 of a renderer with two materials uses the
			// second one.
			material = materials[std::min<std::size_t>(static_cast<std::size_t>(std::max(command.subMesh, 0)),
			                                           materials.size() - 1)];
		}
	}
	// Geometry may depend on the viewer, so the view command has to run before this one.
	const std::optional<RendererGeometry> geometry = renderer->Geometry(view);
	if (!material || !geometry || !geometry->mesh)
	{
		return;
	}
	DrawPasses(*geometry->mesh, command.subMesh, geometry->matrix, *material, command.pass, geometry->properties.get());
}

void CommandExecutor::BlitPasses(const Texture* source, const Material& material, int pass)
{
	const auto [first, last] = PassRange(material, pass);
	if (first >= last)
	{
		ErrorOnce("pass-" + material.GetShader().Name() + std::to_string(pass),
		          "Shader " + material.GetShader().Name() + " has no pass " + std::to_string(pass));
		return;
	}
	// Each pass reads the same source and draws into the target the caller bound; passes are not
	// chained through one another.
	for (int index = first; index < last; ++index)
	{
		const BlitCall call{
			source, material, index, material.GetShader().Pass(index), system.Globals(), system.GlobalKeywords()};
		system.Backend().Blit(call);
		++system.stats.blits;
	}
}

void CommandExecutor::Run(const BlitCommand& command)
{
	const std::optional<RenderTexture*> source = Resolve(command.source);
	const std::optional<RenderTexture*> destination = Resolve(command.destination);
	// Both ends are resolved before anything is bound, so a bad name leaves the current target as
	// it was.
	if (!source || !destination)
	{
		return;
	}
	if (*source == nullptr)
	{
		ErrorOnce("blit-from-screen", "Blit cannot read the screen; render the camera into a texture instead");
		return;
	}
	const Material& material = command.material ? *command.material : CopyMaterial();
	const Texture* input = *source;
	std::shared_ptr<RenderTexture> scratch;
	if (*source == *destination)
	{
		// A texture cannot be read while it is drawn into: copy it aside first.
		scratch = system.GetTemporary((*source)->Descriptor(), (*source)->Filter());
		// The copy binds scratch as the target and fills it with pass 0 of the plain copy
		// material; the requested material then reads from scratch.
		Bind(scratch.get());
		BlitPasses(*source, CopyMaterial(), 0);
		input = scratch.get();
	}
	// Bound only now because the copy above may have changed the target. The destination stays
	// bound afterwards, so later draws go into it.
	Bind(*destination);
	BlitPasses(input, material, command.pass);
	if (scratch)
	{
		// Released after the passes, since input still points at scratch while they run.
		system.ReleaseTemporary(scratch);
	}
}

void CommandExecutor::Run(const GetTemporaryTextureCommand& command)
{
	// A negative size is a divisor of the context's size: -1 is full size, and -2 with a width of
	// 1920 gives 960. Other values are taken as pixels.
	const auto size = [](int requested, int full) { return requested < 0 ? full / -requested : requested; };
	RenderTextureDescriptor descriptor;
	descriptor.width = size(command.width, context.width);
	descriptor.height = size(command.height, context.height);
	descriptor.depthBufferBits = command.depthBufferBits;
	descriptor.colorFormat = command.format;
	const auto found = temporaries.find(command.id);
	// Requesting an id again replaces its texture. The old entry has to be erased, as emplace
	// below would not overwrite it.
	if (found != temporaries.end())
	{
		system.ReleaseTemporary(found->second);
		temporaries.erase(found);
	}
	std::shared_ptr<RenderTexture> texture = system.GetTemporary(descriptor, command.filter);
	// An id without a property name is labelled with its number.
	texture->SetName(Shader::PropertyName(command.id).empty() ? std::to_string(command.id)
	                                                          : std::string(Shader::PropertyName(command.id)));
	temporaries.emplace(command.id, std::move(texture));
}

void CommandExecutor::Run(const ReleaseTemporaryTextureCommand& command)
{
	const auto found = temporaries.find(command.id);
	// Releasing an id that is not held does nothing.
	if (found != temporaries.end())
	{
		system.ReleaseTemporary(found->second);
		temporaries.erase(found);
	}
}

void CommandExecutor::Run(const SetGlobalValueCommand& command)
{
	const PropertyValue& value = command.value;
	// The type decides which field holds the value; a float travels in vector.x.
	switch (value.type)
	{
		case PropertyType::Float:
			system.Globals().SetFloat(value.id, value.vector.x);
			break;
		case PropertyType::Int:
			system.Globals().SetInt(value.id, value.integer);
			break;
		case PropertyType::Vector:
			system.Globals().SetVector(value.id, value.vector);
			break;
		case PropertyType::Texture:
			system.Globals().SetTexture(value.id, value.texture);
			break;
	}
}

void CommandExecutor::Run(const SetGlobalTextureCommand& command)
{
	const std::optional<RenderTexture*> texture = Resolve(command.texture);
	if (!texture)
	{
		return;
	}
	// The screen resolves to nullptr and has no texture object that a shader could sample.
	if (*texture == nullptr)
	{
		ErrorOnce("global-screen", "The screen cannot be a global texture");
		return;
	}
	// Resolve yields a bare pointer; shared_from_this recovers the shared one, which works because
	// textures are held through std::shared_ptr.
	system.Globals().SetTexture(command.id, std::static_pointer_cast<const Texture>((*texture)->shared_from_this()));
}

void CommandExecutor::Run(const SetGlobalKeywordCommand& command)
{
	if (command.enabled)
	{
		system.GlobalKeywords().Enable(command.keyword);
	}
	else
	{
		system.GlobalKeywords().Disable(command.keyword);
	}
}

void CommandExecutor::ErrorOnce(const std::string& key, const std::string& message)
{
	// insert reports false for a key already present, so a fault repeated every frame is logged
	// once in this executor's lifetime. Keys include the id or name, so temporary 7 and temporary
	// 8 each get their own message.
	if (reported.insert(key).second)
	{
		core::Log::Error(message);
	}
}

} // namespace platform::render::internal
