/*
 * Flattens the canvas tree into the ordered list of screen quads. From each enabled root canvas it
 * walks the objects depth first, carrying down the group alpha and the masks in one shared
 * Inherited value that each level extends and then puts back. A graphic that passes the visibility
 * tests becomes one quad, or a run of them when it is text, a sliced sprite or a tiled sprite. The
 * list is in draw order, so the order of pushes is part of the result. Rects are read as they
 * stand, so layout has to be done beforehand.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEffects.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace platform::ui
{
namespace
{

using math::Rect;

/// For a rect turned on the screen: its unturned pixel rect about the same centre, and the turn (degrees
/// counter-clockwise); nullopt for a rect that is not turned.
struct TurnedRect
{
	Rect Screen;
	float Degrees = 0.0f;
};
// The angle is that of the bottom edge, corner 0 to corner 3. With corners (0,0), (-50,0),
// (-50,100), (0,100) that edge points straight up, so the turn is 90 degrees and the unturned rect
// is 100 by 50 about (-25,50), starting at (-75,25).
std::optional<TurnedRect> Turned(const RectTransform& rect)
{
	const auto corners = rect.GetWorldCorners();
	const math::Vector3 right = corners[3] - corners[0];
	const math::Vector3 up = corners[1] - corners[0];
	const float degrees = std::atan2(right.y, right.x) * 180.0f / std::numbers::pi_v<float>;
	if (std::abs(degrees) < 0.01f)
	{
		return std::nullopt;
	}
	const float width = std::hypot(right.x, right.y);
	const float height = std::hypot(up.x, up.y);
	const math::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
	return TurnedRect{{centre.x - width / 2.0f, centre.y - height / 2.0f, width, height}, degrees};
}

/// The part of rect an image fill covers.
Rect FilledRect(const Image& image, Rect rect)
{
	const float amount = image.FillAmount();
	const bool fromEnd = image.FillOrigin() == 1;
	if (image.GetFillMethod() == Image::FillMethod::Horizontal)
	{
		const float width = rect.width * amount;
		// From the end, x 10, width 200 and amount 0.25 give x 160 and width 50.
		return {fromEnd ? rect.XMax() - width : rect.x, rect.y, width, rect.height};
	}
	const float height = rect.height * amount;
	return {rect.x, fromEnd ? rect.YMax() - height : rect.y, rect.width, height};
}

/// Nine quads of a sliced sprite: the corners keep their size (borders in sprite pixels at 100 per canvas unit,
/// shrunk evenly when they do not fit), the edges and the centre stretch. Empty cells are left out.
void AddSliced(const UiQuad& whole, const Sprite& sprite, float pixelsPerUnitMultiplier, float canvasScale,
               std::vector<UiQuad>& quads)
{
	const float density = sprite.PixelsPerUnit * pixelsPerUnitMultiplier;
	// Screen pixels per sprite pixel: a density of 200 on a canvas scaled by 2 gives 1. A density
	// of zero or less falls back to the canvas scale, which avoids the division.
	const float unit = density > 0.0f ? canvasScale * 100.0f / density : canvasScale;
	const Rect& r = whole.Screen;
	const auto fit = [](float low, float high, float size)
	{
		const float total = low + high;
		// Borders of 30 and 30 in a width of 40 are both scaled by 40/60, so they meet without
		// overlapping.
		return total > size && total > 0.0f ? size / total : 1.0f;
	};
	const float sx = fit(sprite.Border.x * unit, sprite.Border.z * unit, r.width);
	const float sy = fit(sprite.Border.y * unit, sprite.Border.w * unit, r.height);
	const float xs[] = {r.XMin(), r.XMin() + sprite.Border.x * unit * sx, r.XMax() - sprite.Border.z * unit * sx,
	                    r.XMax()};
	const float ys[] = {r.YMin(), r.YMin() + sprite.Border.y * unit * sy, r.YMax() - sprite.Border.w * unit * sy,
	                    r.YMax()};
	const float width = std::max(sprite.PixelRect.width, 1.0f);
	const float height = std::max(sprite.PixelRect.height, 1.0f);
	// Uses the borders before shrinking, so a shrunk corner still shows its whole border art. The
	// minimum of 1 above keeps an empty pixel rect from dividing by zero.
	const float us[] = {0.0f, sprite.Border.x / width, 1.0f - sprite.Border.z / width, 1.0f};
	const float vs[] = {0.0f, sprite.Border.y / height, 1.0f - sprite.Border.w / height, 1.0f};
	for (int row = 0; row < 3; ++row)
	{
		for (int column = 0; column < 3; ++column)
		{
			// A zero border makes a whole row or column empty: with only left and right borders,
			// three quads remain.
			if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f)
			{
				continue;
			}
			// The copy keeps the rotation centre of the whole image, so that the cells of a turned
			// sprite turn together as one.
			UiQuad cell = whole;
			cell.Screen = {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
			cell.Uv = {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
			quads.push_back(std::move(cell));
		}
	}
}

/// Copies of a sprite at its own size (sprite pixels at 100 per canvas unit) from the lower left corner; the last
/// row and column are cut to the rect, with their UVs. At most MaxTiles quads: a denser tiling stretches tiles.
void AddTiled(const UiQuad& whole, const Sprite& sprite, float pixelsPerUnitMultiplier, float canvasScale,
              std::vector<UiQuad>& quads)
{
	constexpr float MaxTiles = 4096.0f;
	const float density = sprite.PixelsPerUnit * pixelsPerUnitMultiplier;
	const float unit = density > 0.0f ? canvasScale * 100.0f / density : canvasScale;
	const Rect& r = whole.Screen;
	// The floor keeps the loop steps above zero, without which the loops below would not end.
	float tileWidth = std::max(sprite.PixelRect.width * unit, 1e-3f);
	float tileHeight = std::max(sprite.PixelRect.height * unit, 1e-3f);
	if ((r.width / tileWidth) * (r.height / tileHeight) > MaxTiles)
	{
		// The square root spreads the excess over both axes: 16384 tiles give 2, so tiles twice as
		// wide and high bring the count to 4096.
		const float grow = std::sqrt((r.width / tileWidth) * (r.height / tileHeight) / MaxTiles);
		tileWidth *= grow;
		tileHeight *= grow;
	}
	for (float y = r.YMin(); y < r.YMax() - 1e-3f; y += tileHeight)
	{
		const float height = std::min(tileHeight, r.YMax() - y);
		for (float x = r.XMin(); x < r.XMax() - 1e-3f; x += tileWidth)
		{
			const float width = std::min(tileWidth, r.XMax() - x);
			UiQuad tile = whole;
			tile.Screen = {x, y, width, height};
			// A rect 100 wide with tiles of 40 gets widths 40, 40 and 20, the last with a UV width
			// of 0.5.
			tile.Uv = {0.0f, 0.0f, width / tileWidth, height / tileHeight};
			quads.push_back(std::move(tile));
		}
	}
}

bool HasBorder(const Sprite& sprite)
{
	return sprite.Border.x > 0.0f || sprite.Border.y > 0.0f || sprite.Border.z > 0.0f || sprite.Border.w > 0.0f;
}

/// What an object's ancestors pass down to its graphics: the product of the canvas-group alphas that reach it
/// and the enabled rect masks of the chain.
struct Inherited
{
	float alpha = 1.0f;
	std::vector<const RectMask2D*> masks;
};

/// The alpha of the canvas groups on object combined with its parent's, as CanvasGroup::EffectiveAlpha walks them:
/// enabled groups in list order, the walk stopping at the first that ignores its parents.
float GroupAlpha(const core::SceneObject& object, float parentAlpha)
{
	float own = 1.0f;
	bool ignoresParents = false;
	ForEachComponentOf<const CanvasGroup>(object,
	                                      [&](const CanvasGroup& group)
	                                      {
											  if (ignoresParents || !group.Enabled())
											  {
												  return;
											  }
											  own *= group.Alpha();
											  ignoresParents = group.IgnoreParentGroups();
										  });
	// With a parent alpha of 0.5 and one group of 0.8 the result is 0.4, or 0.8 when that group
	// ignores its parents.
	return ignoresParents ? own : own * parentAlpha;
}

// Only the centre of the rect is tested, and each mask must contain it; a graphic that passes is
// not cut at the mask's edge here.
bool Hidden(const std::vector<const RectMask2D*>& masks, const Rect& screen)
{
	const math::Vector2 centre{screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
	for (const RectMask2D* mask : masks)
	{
		if (!mask->Contains(centre))
		{
			return true;
		}
	}
	return false;
}

void AddText(const Text& text, const RectTransform& rect, math::Color color, int order, std::vector<UiQuad>& quads)
{
	const std::shared_ptr<Font>& font = text.GetFont();
	if (!font)
	{
		return;
	}
	const TextLayoutResult layout = text.CurrentLayout();
	const Rect own = rect.GetRect();
	const float scale = rect.LossyScale().x;
	// Alignment counts row by row in threes from the top left: 5 gives column 1.0 (right) and row
	// 0.5 (middle).
	const int anchor = static_cast<int>(text.Alignment());
	const float column = static_cast<float>(anchor % 3) * 0.5f;
	const float row = static_cast<float>(anchor / 3) * 0.5f;
	const float top = own.YMax() - (own.height - layout.Height) * row;
	const std::string atlas = "font:" + font->FamilyName();
	for (const PlacedGlyph& glyph : layout.Glyphs)
	{
		const float lineStart = own.x + (own.width - layout.LineWidths[static_cast<std::size_t>(glyph.Line)]) * column;
		Rect local;
		Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
		std::string texture = atlas;
		// Only the alpha of color is used, since the layout already gives each glyph its own red,
		// green and blue.
		math::Color tint{glyph.Color.r, glyph.Color.g, glyph.Color.b, glyph.Color.a * color.a};
		if (!glyph.Sprite.empty())
		{
			const float lineTop = top - static_cast<float>(glyph.Line) * layout.LineHeight;
			local = {lineStart + glyph.X, lineTop - glyph.SpriteHeight, glyph.SpriteWidth, glyph.SpriteHeight};
			texture = "sprite:" + glyph.Sprite;
			if (!glyph.Tint)
			{
				tint = {1.0f, 1.0f, 1.0f, color.a};
			}
		}
		else
		{
			const GlyphMetrics& metrics = font->Glyph(glyph.Codepoint, glyph.Size, glyph.Bold);
			if (metrics.Width == 0 || metrics.Height == 0)
			{
				continue;
			}
			const float baseline = top - glyph.Y;
			// Bearings count from the baseline up, so a BearingY of 10 with a height of 14 puts
			// the bottom 4 below it.
			local = {lineStart + glyph.X + static_cast<float>(metrics.BearingX),
			         baseline + static_cast<float>(metrics.BearingY - metrics.Height),
			         static_cast<float>(metrics.Width), static_cast<float>(metrics.Height)};
			// The atlas counts rows from the top; its texture, like every texture, from the bottom.
			const float size = static_cast<float>(font->Atlas().Size());
			// With an atlas size of 256, AtlasY 10 and height 20 give a bottom edge of 226/256.
			uv = {static_cast<float>(metrics.AtlasX) / size,
			      static_cast<float>(font->Atlas().Size() - metrics.AtlasY - metrics.Height) / size,
			      static_cast<float>(metrics.Width) / size, static_cast<float>(metrics.Height) / size};
		}
		// Only the lower left corner is transformed and the x scale serves both axes, so glyph
		// quads stay upright.
		const math::Vector3 low = rect.TransformPoint({local.x, local.y, 0.0f});
		UiQuad quad;
		quad.Screen = {low.x, low.y, local.width * scale, local.height * scale};
		quad.Color = tint;
		quad.Uv = uv;
		quad.Texture = std::move(texture);
		quad.Glyphs = glyph.Sprite.empty() ? &font->Atlas() : nullptr;
		quad.SortingOrder = order;
		quads.push_back(std::move(quad));
	}
}

void AddGraphic(const Graphic& graphic, int order, const Inherited& inherited, std::vector<UiQuad>& quads)
{
	const auto* rect = ComponentAs<const RectTransform>(graphic.GetTransform());
	if (rect == nullptr || !graphic.DrawsGeometry())
	{
		return;
	}
	math::Color color = graphic.GetColor();
	color.a *= inherited.alpha;
	if (color.a <= 0.0f)
	{
		return;
	}
	const Rect screen = RectTransformUtility::PixelRect(*rect);
	if (Hidden(inherited.masks, screen))
	{
		return;
	}
	// Text leaves here, before the turn and the effects below, which therefore apply only to
	// images and other graphics.
	if (const auto* text = ComponentAs<const Text>(graphic))
	{
		AddText(*text, *rect, color, order, quads);
		return;
	}
	UiQuad quad;
	quad.Screen = screen;
	if (const std::optional<TurnedRect> turned = Turned(*rect))
	{
		quad.Screen = turned->Screen;
		quad.Rotation = turned->Degrees;
		quad.RotationCentre = quad.Screen.Center();
	}
	quad.Color = color;
	quad.SortingOrder = order;
	if (const auto* grayscale = FirstComponentOf<const UIGrayscale>(graphic.Object());
	    grayscale != nullptr && grayscale->Enabled())
	{
		quad.Grayscale = grayscale->Strength();
	}
	if (const auto* shine = FirstComponentOf<const UIShine>(graphic.Object()); shine != nullptr && shine->Enabled())
	{
		quad.Shine = shine->Factor();
	}
	if (const auto* image = ComponentAs<const Image>(graphic))
	{
		if (const Sprite* sprite = image->ActiveSprite())
		{
			quad.Texture = sprite->TextureName;
			quad.SpriteRect = sprite->PixelRect;
			const float own = rect->GetRect().width;
			// An own width of 200 shown 400 pixels wide gives 2. The quad already holds the
			// unturned rect here, so a turn does not distort the scale.
			const float canvasScale = own > 0.0f ? quad.Screen.width / own : 1.0f;
			if (image->GetType() == Image::Type::Sliced && HasBorder(*sprite))
			{
				AddSliced(quad, *sprite, image->PixelsPerUnitMultiplier(), canvasScale, quads);
				return;
			}
			if (image->GetType() == Image::Type::Tiled)
			{
				AddTiled(quad, *sprite, image->PixelsPerUnitMultiplier(), canvasScale, quads);
				return;
			}
		}
		if (image->GetType() == Image::Type::Filled)
		{
			const Image::FillMethod method = image->GetFillMethod();
			if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical)
			{
				quad.Screen = FilledRect(*image, quad.Screen);
				const Rect full{0.0f, 0.0f, 1.0f, 1.0f};
				// The same cut on the unit rect keeps the UVs in step, so that the picture is
				// revealed and not squeezed.
				quad.Uv = FilledRect(*image, full);
			}
			else
			{
				quad.RadialFill = image->FillAmount();
				quad.RadialRange = method == Image::FillMethod::Radial90    ? 90
				                   : method == Image::FillMethod::Radial180 ? 180
				                                                            : 360;
				// Keeps the origin within 0 to 3, so 5 becomes 1.
				quad.RadialOrigin = image->FillOrigin() & 3;
				quad.RadialClockwise = image->FillClockwise();
			}
			if (image->FillAmount() <= 0.0f)
			{
				return;
			}
		}
	}
	else if (const auto* raw = ComponentAs<const RawImage>(graphic))
	{
		quad.Texture = raw->TextureName();
		quad.TextureObject = raw->Texture();
		quad.Uv = raw->UvRect();
	}
	quads.push_back(std::move(quad));
}

/// What reaches object from above it: its ancestors' groups and enabled masks.
Inherited AboveOf(const core::SceneObject& object)
{
	Inherited above;
	// Starts at the parent because Collect adds the object's own groups and masks; starting at
	// object would count its alpha twice.
	if (const core::SceneObject* parent = object.Parent())
	{
		above.alpha = CanvasGroup::EffectiveAlpha(*parent);
	}
	for (const core::SceneObject* current = object.Parent(); current != nullptr; current = current->Parent())
	{
		for (const RectMask2D* mask : current->GetComponents<RectMask2D>())
		{
			if (mask->IsActiveAndEnabled())
			{
				above.masks.push_back(mask);
			}
		}
	}
	return above;
}

/// Walks the tree depth first in sibling order, handing each object's alpha and masks down to its children.
void Collect(const core::Transform& transform, int order, Inherited& inherited, std::vector<UiQuad>& quads)
{
	const core::SceneObject& object = transform.Object();
	if (!object.ActiveInHierarchy())
	{
		return;
	}
	const float parentAlpha = inherited.alpha;
	const std::size_t parentMasks = inherited.masks.size();
	inherited.alpha = GroupAlpha(object, parentAlpha);
	// Pushed before the graphics are drawn, so a mask applies to graphics on its own object too.
	ForEachComponentOf<const RectMask2D>(object,
	                                     [&](const RectMask2D& mask)
	                                     {
											 if (mask.IsActiveAndEnabled())
											 {
												 inherited.masks.push_back(&mask);
											 }
										 });
	// The object's own graphics come before its children, which therefore draw on top.
	ForEachComponentOf<const Graphic>(object,
	                                  [&](const Graphic& graphic)
	                                  {
										  if (graphic.IsActiveAndEnabled())
										  {
											  AddGraphic(graphic, order, inherited, quads);
										  }
									  });
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		Collect(transform.GetChild(i), order, inherited, quads);
	}
	// The siblings share this Inherited, so it must leave as it came; otherwise this object's
	// alpha and masks would reach them.
	inherited.alpha = parentAlpha;
	inherited.masks.resize(parentMasks);
}

} // namespace

std::vector<UiQuad> BuildUiDrawList()
{
	std::vector<UiQuad> quads;
	for (const Canvas* canvas : UISystem::CanvasesInDrawOrder())
	{
		// The walk from a root also covers the canvases nested in it, so starting at those too
		// would draw their graphics twice.
		if (canvas->IsRootCanvas())
		{
			Inherited above = AboveOf(canvas->Object());
			Collect(canvas->GetTransform(), canvas->EffectiveSortingOrder(), above, quads);
		}
	}
	return quads;
}

} // namespace platform::ui
