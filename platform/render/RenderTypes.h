#pragma once

#include <cstdint>

namespace platform::render
{

/// What a camera clears its target to before drawing.
enum class CameraClearFlags : std::uint8_t
{
	/// Colour (the background colour; we have no sky) and depth.
	Skybox,
	/// Colour (the background colour) and depth.
	SolidColor,
	/// Depth only.
	Depth,
	/// Nothing.
	Nothing,
};

/// Colour formats of render textures. ARGB32 and RGBA8 are both 8 bits per channel; RG16F holds two half floats.
enum class RenderTextureFormat : std::uint8_t
{
	ARGB32,
	RGBA8,
	RG16F,
};

/// Texture sampling.
enum class FilterMode : std::uint8_t
{
	Point,
	Bilinear,
};

/// Index width of a mesh: 16-bit meshes hold at most 65,535 vertices.
enum class IndexFormat : std::uint8_t
{
	UInt16,
	UInt32,
};

/// Shadow casting of a renderer (stored; the simple lit look casts no real shadows yet).
enum class ShadowCastingMode : std::uint8_t
{
	Off,
	On,
	TwoSided,
	ShadowsOnly,
};

/// Where a render pass runs within a camera's frame. The built-in stages run at fixed points: opaque geometry
/// right after BeforeRenderingOpaques, transparent geometry and vector shapes right after
/// BeforeRenderingTransparents, post-processing right after BeforeRenderingPostProcessing; a pass runs before a
/// stage when its event is at most that stage's event. Equal events keep the order the passes were enqueued in.
enum class RenderPassEvent : int
{
	BeforeRendering = 0,
	BeforeRenderingShadows = 50,
	AfterRenderingShadows = 100,
	BeforeRenderingPrePasses = 150,
	AfterRenderingPrePasses = 200,
	BeforeRenderingOpaques = 250,
	AfterRenderingOpaques = 300,
	BeforeRenderingSkybox = 350,
	AfterRenderingSkybox = 400,
	BeforeRenderingTransparents = 450,
	AfterRenderingTransparents = 500,
	BeforeRenderingPostProcessing = 550,
	AfterRenderingPostProcessing = 600,
	AfterRendering = 1000,
};

/// A rectangle of whole pixels, bottom-left origin.
struct PixelRect
{
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;

	bool operator==(const PixelRect&) const = default;
};

/// Render queues: up to RenderQueueOpaqueLast draws as opaque (queue, then creation order), above it as
/// transparent (queue, sorting order, then back to front).
inline constexpr int RenderQueueGeometry = 2000;
inline constexpr int RenderQueueAlphaTest = 2450;
inline constexpr int RenderQueueOpaqueLast = 2500;
inline constexpr int RenderQueueTransparent = 3000;
inline constexpr int RenderQueueOverlay = 4000;

} // namespace platform::render
