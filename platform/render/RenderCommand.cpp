/*
 * Turns a recorded rendering command into one line of text. DescribeCommand visits the variant
 * with a Describer, whose overloads write into a shared stream, and the helpers above it supply
 * names for property ids, targets and materials. The text is a summary: matrices, per-draw
 * properties and global values are left out, so commands that differ in those alone give the same
 * line.
 */
#include "platform/render/RenderCommand.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

#include <sstream>

namespace platform::render
{
namespace
{

// Falls back to the number when the shader has no name for the id, so the line still identifies
// the property.
std::string IdName(int id)
{
	const std::string_view name = Shader::PropertyName(id);
	return name.empty() ? std::to_string(id) : std::string(name);
}

std::string TargetName(const RenderTargetIdentifier& target)
{
	switch (target.kind)
	{
		case RenderTargetIdentifier::Kind::CameraTarget:
			return "CameraTarget";
		case RenderTargetIdentifier::Kind::Texture:
			// A 256 x 128 texture named Glow reads "Texture(Glow 256x128)".
			return target.texture
			           ? "Texture(" + target.texture->Name() + " " + std::to_string(target.texture->Width()) + "x" +
			                 std::to_string(target.texture->Height()) + ")"
			           : "Texture(none)";
		case RenderTargetIdentifier::Kind::Temporary:
			return "Temporary(" + IdName(target.temporaryId) + ")";
	}
	// Reached when kind holds none of the listed values; the switch has no default, so compilers
	// can warn about a newly added kind.
	return "?";
}

std::string MaterialName(const std::shared_ptr<const Material>& material)
{
	return material ? material->Name() : "none";
}

// std::visit needs an overload for each alternative of RenderCommand, so a new command type will
// not compile until it is described here.
struct Describer
{
	std::ostringstream& out;

	void operator()(const SetRenderTargetCommand& c) { out << "SetRenderTarget " << TargetName(c.target); }
	void operator()(const ClearRenderTargetCommand& c)
	{
		// The flags print as 1 or 0, and the colour is added only if it is cleared: a depth-only
		// clear reads "Clear depth=1 color=0".
		out << "Clear depth=" << c.clearDepth << " color=" << c.clearColor;
		if (c.clearColor)
		{
			out << " #" << c.color.ToHex();
		}
	}
	void operator()(const SetViewportCommand& c)
	{
		out << "SetViewport " << c.viewport.x << "," << c.viewport.y << " " << c.viewport.width << "x"
			<< c.viewport.height;
	}
	void operator()(const SetViewProjectionCommand&) { out << "SetViewProjection"; }
	void operator()(const DrawMeshCommand& c)
	{
		// A quad drawn with one pass reads "DrawMesh Quad Zarnok/Unlit submesh 0 pass 0"; a pass
		// of -1 is printed as it stands.
		out << "DrawMesh " << (c.mesh ? c.mesh->Name() : "none") << " " << MaterialName(c.material) << " submesh "
			<< c.subMesh << " pass " << c.pass;
	}
	void operator()(const DrawRendererCommand& c)
	{
		// The handle is resolved while describing, so a renderer that no longer exists prints as
		// 0.
		const Renderer* renderer = c.renderer.Get();
		out << "DrawRenderer " << (renderer != nullptr ? renderer->InstanceId() : 0) << " " << MaterialName(c.material)
			<< " submesh " << c.subMesh << " pass " << c.pass;
	}
	void operator()(const BlitCommand& c)
	{
		out << "Blit " << TargetName(c.source) << " -> " << TargetName(c.destination) << " " << MaterialName(c.material)
			<< " pass " << c.pass;
	}
	void operator()(const GetTemporaryTextureCommand& c)
	{
		// Sizes are printed as recorded, not resolved against the camera: a half-size request
		// reads "-2x-2".
		out << "GetTemporary " << IdName(c.id) << " " << c.width << "x" << c.height << " depth " << c.depthBufferBits;
	}
	void operator()(const ReleaseTemporaryTextureCommand& c) { out << "ReleaseTemporary " << IdName(c.id); }
	void operator()(const SetGlobalValueCommand& c) { out << "SetGlobal " << IdName(c.value.id); }
	void operator()(const SetGlobalTextureCommand& c)
	{
		out << "SetGlobalTexture " << IdName(c.id) << " " << TargetName(c.texture);
	}
	void operator()(const SetGlobalKeywordCommand& c)
	{
		out << (c.enabled ? "EnableKeyword " : "DisableKeyword ") << c.keyword;
	}
};

} // namespace

std::string DescribeCommand(const RenderCommand& command)
{
	std::ostringstream out;
	std::visit(Describer{out}, command);
	return out.str();
}

} // namespace platform::render
