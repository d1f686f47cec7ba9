#pragma once

#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderTypes.h"

#include <string>
#include <vector>

namespace platform::render
{

class KeywordSet;
class Material;
class Mesh;
class PropertySheet;
class RenderTexture;
class Texture;
struct ShaderPass;

/// One mesh draw as the backend sees it: everything resolved, valid for the call only.
struct DrawCall
{
	const Mesh& mesh;
	int subMesh = 0;
	const math::Matrix4x4& model;
	const Material& material;
	int passIndex = 0;
	const ShaderPass& pass;
	/// Per-draw values that override the material's; may be null.
	const PropertySheet* properties = nullptr;
	const PropertySheet& globals;
	const KeywordSet& keywords;
};

/// A full-target copy of source through a material pass into the current target.
struct BlitCall
{
	/// nullptr samples nothing (black).
	const Texture* source = nullptr;
	const Material& material;
	int passIndex = 0;
	const ShaderPass& pass;
	const PropertySheet& globals;
	const KeywordSet& keywords;
};

/// What the render system asks of a GPU (or of the null renderer). Calls arrive on the main thread in command
/// order; the render system has already resolved temporaries, camera targets and global values.
class IRenderBackend
{
public:
	virtual ~IRenderBackend() = default;

	/// The device name Application reports ("Null Device" for the null renderer).
	virtual std::string DeviceName() const = 0;
	/// A frame starts; the screen is width x height pixels.
	virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
	/// Following draws go to target; nullptr is the screen.
	virtual void SetRenderTarget(RenderTexture* target) = 0;
	virtual void Clear(bool clearDepth, bool clearColor, math::Color color) = 0;
	virtual void SetViewport(PixelRect viewport) = 0;
	virtual void SetViewProjection(const math::Matrix4x4& view, const math::Matrix4x4& projection) = 0;
	virtual void Draw(const DrawCall& call) = 0;
	/// Covers the whole current target (the viewport is reset to it).
	virtual void Blit(const BlitCall& call) = 0;
	/// The pixels of area (already clipped to the source) of source (nullptr: the screen), rows from the bottom.
	virtual std::vector<math::Color32> ReadPixels(RenderTexture* source, PixelRect area) = 0;
	/// The frame is complete (a window backend presents it).
	virtual void EndFrame() = 0;
	/// Waits until every submitted command has finished (timing measurements).
	virtual void Finish() = 0;
};

} // namespace platform::render
