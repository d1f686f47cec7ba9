#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::render
{
class Texture;
}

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
	/// A raw image's own texture, drawn instead of the named one; null for everything else.
	std::shared_ptr<const render::Texture> TextureObject;
	/// The font atlas glyph quads sample (valid while the font lives); null for everything else.
	const GlyphAtlas* Glyphs = nullptr;
	/// Grey-scale strength of the graphic's UIGrayscale (0 without one).
	float Grayscale = 0.0f;
	/// Sweep position of the graphic's enabled UIShine; negative without one.
	float Shine = -1.0f;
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
	/// Degrees counter-clockwise the quad turns about RotationCentre (screen pixels) when drawn: a rotated rect's
	/// image, with Screen its unturned rect; 0 for everything else (text is never turned).
	float Rotation = 0.0f;
	math::Vector2 RotationCentre;
};

/// Builds the quads of every enabled canvas in draw order (canvases by sort order, then depth first in sibling
/// order), with the UI effects of each image's object: images (simple as one quad, sliced sprites with a border as up
/// to nine, horizontal and vertical fills cut to their amount, radial fills with their amount, origin and direction,
/// tiled sprites repeated at their size from the lower left with the last row and column cut), raw images with their
/// UV rect, and text glyphs and inline
/// sprites; images and raw images of a turned rect turn with it. Raycast-only graphics, transparent results and
/// graphics outside their rect masks are skipped. This is the list the renderer draws.
std::vector<UiQuad> BuildUiDrawList();

} // namespace platform::ui
