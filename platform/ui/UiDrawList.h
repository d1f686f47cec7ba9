#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <string>
#include <vector>

namespace platform::ui
{

class GlyphAtlas;

/// One textured quad of the UI pass, in screen pixels (origin lower left).
struct UiQuad
{
	math::Rect Screen;
	/// Texture part, in UV units (0..1) of SpriteRect, or of the whole texture when SpriteRect is empty.
	math::Rect Uv{0.0f, 0.0f, 1.0f, 1.0f};
	/// The sprite's part of its texture in texture pixels (origin lower left); empty for glyphs, raw images and
	/// plain colours.
	math::Rect SpriteRect{0.0f, 0.0f, 0.0f, 0.0f};
	/// Colour with every canvas group's alpha applied.
	math::Color Color = math::Color::White();
	/// Texture name: a sprite's texture, "font:<family>" for glyphs (the font atlas), "sprite:<name>" for inline
	/// sprites of text, empty for a plain colour.
	std::string Texture;
	/// The font atlas glyph quads sample (valid while the font lives); null for everything else.
	const GlyphAtlas* Glyphs = nullptr;
	/// Radial fills keep their whole rect; the renderer cuts them by this amount (1 otherwise).
	float RadialFill = 1.0f;
	/// The radial fill's range in degrees: 90 (from a corner), 180 (from an edge's middle) or 360 (round the
	/// centre).
	int RadialRange = 360;
	/// Where it starts, as the image counts its fill origins: 360 Bottom, Right, Top, Left; 180 Bottom, Left, Top,
	/// Right; 90 BottomLeft, TopLeft, TopRight, BottomRight.
	int RadialOrigin = 0;
	bool RadialClockwise = true;
	int SortingOrder = 0;
};

/// Builds the quads of every enabled canvas in draw order (canvases by sort order, then depth first in sibling
/// order): images (simple as one quad, sliced sprites with a border as up to nine, horizontal and vertical fills
/// cut to their amount, radial fills with their amount, origin and direction, tiled sprites repeated at their size
/// from the lower left with the last row and column cut), raw images with their UV rect, and text glyphs and inline
/// sprites. Raycast-only graphics, transparent results and graphics outside their rect masks are skipped. This is the
/// list the renderer draws.
std::vector<UiQuad> BuildUiDrawList();

} // namespace platform::ui
