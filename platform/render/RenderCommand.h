#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/RenderTargetIdentifier.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace platform::render
{

class Material;
class Mesh;
class Renderer;

/// Draw into a target from now on.
struct SetRenderTargetCommand
{
	RenderTargetIdentifier target;
};

/// Clear the current target's depth and/or colour.
struct ClearRenderTargetCommand
{
	bool clearDepth = true;
	bool clearColor = true;
	math::Color color;
};

/// Limit drawing to a pixel rectangle of the current target.
struct SetViewportCommand
{
	PixelRect viewport;
};

/// View matrix (world to GL view space, looking down -z) and projection of the following draws.
struct SetViewProjectionCommand
{
	math::Matrix4x4 view = math::Matrix4x4::Identity();
	math::Matrix4x4 projection = math::Matrix4x4::Identity();
};

/// Draw one submesh with a material pass (pass -1: every pass in order). properties may add per-draw values.
struct DrawMeshCommand
{
	std::shared_ptr<const Mesh> mesh;
	math::Matrix4x4 matrix = math::Matrix4x4::Identity();
	std::shared_ptr<const Material> material;
	int subMesh = 0;
	int pass = 0;
	std::shared_ptr<const PropertySheet> properties;
	/// Instance id of the renderer the draw came from; 0 for a plain mesh draw.
	std::uint64_t rendererId = 0;
};

/// Draw a renderer's geometry (resolved when executed) with a material (none: the renderer's material of that
/// submesh) and pass (-1: every pass). A destroyed renderer draws nothing.
struct DrawRendererCommand
{
	core::Handle<Renderer> renderer;
	std::shared_ptr<const Material> material;
	int subMesh = 0;
	int pass = 0;
};

/// Copy source into destination through a material pass (no material: a plain copy; pass -1: every pass). The
/// material sees the source as _MainTex.
struct BlitCommand
{
	RenderTargetIdentifier source;
	RenderTargetIdentifier destination;
	std::shared_ptr<const Material> material;
	int pass = -1;
};

/// Request a temporary texture by id. A negative width or height means the camera's size divided by its
/// magnitude (-1: full size, -2: half size); outside a camera the screen's size.
struct GetTemporaryTextureCommand
{
	int id = 0;
	int width = -1;
	int height = -1;
	int depthBufferBits = 0;
	RenderTextureFormat format = RenderTextureFormat::ARGB32;
	FilterMode filter = FilterMode::Point;
};

/// Give a temporary texture back; temporaries still held are released when the camera (or, outside a camera,
/// the command buffer) has finished.
struct ReleaseTemporaryTextureCommand
{
	int id = 0;
};

/// Set a global float, int or vector value (value.id names the property).
struct SetGlobalValueCommand
{
	PropertyValue value;
};

/// Set a global texture to a render target.
struct SetGlobalTextureCommand
{
	int id = 0;
	RenderTargetIdentifier texture;
};

/// Turn a global keyword on or off.
struct SetGlobalKeywordCommand
{
	std::string keyword;
	bool enabled = true;
};

/// One recorded rendering command; the frame's draw list and every command buffer are lists of these.
using RenderCommand = std::variant<SetRenderTargetCommand, ClearRenderTargetCommand, SetViewportCommand,
                                   SetViewProjectionCommand, DrawMeshCommand, DrawRendererCommand, BlitCommand,
                                   GetTemporaryTextureCommand, ReleaseTemporaryTextureCommand, SetGlobalValueCommand,
                                   SetGlobalTextureCommand, SetGlobalKeywordCommand>;

/// One line describing a command with names instead of object ids ("DrawMesh Quad Zarnok/Unlit pass 0"), so that
/// two runs of the same scene can be compared line by line.
std::string DescribeCommand(const RenderCommand& command);

} // namespace platform::render
