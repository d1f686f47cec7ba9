#include "platform/ui/UiDrawList.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEffects.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace platform::ui
{
namespace
{

using math::Rect;

/// The part of rect an image fill covers.
Rect FilledRect(const Image& image, Rect rect)
{
	const float amount = image.FillAmount();
	const bool fromEnd = image.FillOrigin() == 1;
	if (image.GetFillMethod() == Image::FillMethod::Horizontal)
	{
		const float width = rect.width * amount;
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
	const float unit = density > 0.0f ? canvasScale * 100.0f / density : canvasScale;
	const Rect& r = whole.Screen;
	const auto fit = [](float low, float high, float size)
	{
		const float total = low + high;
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
	const float us[] = {0.0f, sprite.Border.x / width, 1.0f - sprite.Border.z / width, 1.0f};
	const float vs[] = {0.0f, sprite.Border.y / height, 1.0f - sprite.Border.w / height, 1.0f};
	for (int row = 0; row < 3; ++row)
	{
		for (int column = 0; column < 3; ++column)
		{
			if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f)
			{
				continue;
			}
			UiQuad cell = whole;
			cell.Screen = {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
			cell.Uv = {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
			quads.push_back(std::move(cell));
		}
	}
}

bool HasBorder(const Sprite& sprite)
{
	return sprite.Border.x > 0.0f || sprite.Border.y > 0.0f || sprite.Border.z > 0.0f || sprite.Border.w > 0.0f;
}

bool Hidden(const core::SceneObject& object, const Rect& screen)
{
	const math::Vector2 centre{screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
	for (const core::SceneObject* current = &object; current != nullptr; current = current->Parent())
	{
		for (const RectMask2D* mask : current->GetComponents<RectMask2D>())
		{
			if (mask->IsActiveAndEnabled() && !mask->Contains(centre))
			{
				return true;
			}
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
			local = {lineStart + glyph.X + static_cast<float>(metrics.BearingX),
			         baseline + static_cast<float>(metrics.BearingY - metrics.Height),
			         static_cast<float>(metrics.Width), static_cast<float>(metrics.Height)};
			// The atlas counts rows from the top; its texture, like every texture, from the bottom.
			const float size = static_cast<float>(font->Atlas().Size());
			uv = {static_cast<float>(metrics.AtlasX) / size,
			      static_cast<float>(font->Atlas().Size() - metrics.AtlasY - metrics.Height) / size,
			      static_cast<float>(metrics.Width) / size, static_cast<float>(metrics.Height) / size};
		}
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

void AddGraphic(const Graphic& graphic, int order, std::vector<UiQuad>& quads)
{
	const auto* rect = dynamic_cast<const RectTransform*>(&graphic.GetTransform());
	if (rect == nullptr || !graphic.DrawsGeometry())
	{
		return;
	}
	math::Color color = graphic.GetColor();
	color.a *= CanvasGroup::EffectiveAlpha(graphic.Object());
	if (color.a <= 0.0f)
	{
		return;
	}
	const Rect screen = RectTransformUtility::PixelRect(*rect);
	if (Hidden(graphic.Object(), screen))
	{
		return;
	}
	if (const auto* text = dynamic_cast<const Text*>(&graphic))
	{
		AddText(*text, *rect, color, order, quads);
		return;
	}
	UiQuad quad;
	quad.Screen = screen;
	quad.Color = color;
	quad.SortingOrder = order;
	if (const auto* grayscale = graphic.GetComponent<UIGrayscale>(); grayscale != nullptr && grayscale->Enabled())
	{
		quad.Grayscale = grayscale->Strength();
	}
	if (const auto* shine = graphic.GetComponent<UIShine>(); shine != nullptr && shine->Enabled())
	{
		quad.Shine = shine->Factor();
	}
	if (const auto* image = dynamic_cast<const Image*>(&graphic))
	{
		if (const Sprite* sprite = image->ActiveSprite())
		{
			quad.Texture = sprite->TextureName;
			quad.SpriteRect = sprite->PixelRect;
			if (image->GetType() == Image::Type::Sliced && HasBorder(*sprite))
			{
				const float own = rect->GetRect().width;
				AddSliced(quad, *sprite, image->PixelsPerUnitMultiplier(), own > 0.0f ? screen.width / own : 1.0f,
				          quads);
				return;
			}
		}
		if (image->GetType() == Image::Type::Filled)
		{
			const Image::FillMethod method = image->GetFillMethod();
			if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical)
			{
				quad.Screen = FilledRect(*image, screen);
				const Rect full{0.0f, 0.0f, 1.0f, 1.0f};
				quad.Uv = FilledRect(*image, full);
			}
			else
			{
				quad.RadialFill = image->FillAmount();
			}
			if (image->FillAmount() <= 0.0f)
			{
				return;
			}
		}
	}
	else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic))
	{
		quad.Texture = raw->TextureName();
		quad.TextureObject = raw->Texture();
		quad.Uv = raw->UvRect();
	}
	quads.push_back(std::move(quad));
}

void Collect(const core::Transform& transform, int order, std::vector<UiQuad>& quads)
{
	if (!transform.Object().ActiveInHierarchy())
	{
		return;
	}
	for (const Graphic* graphic : transform.Object().GetComponents<Graphic>())
	{
		if (graphic->IsActiveAndEnabled())
		{
			AddGraphic(*graphic, order, quads);
		}
	}
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		Collect(transform.GetChild(i), order, quads);
	}
}

} // namespace

std::vector<UiQuad> BuildUiDrawList()
{
	std::vector<UiQuad> quads;
	for (const Canvas* canvas : UISystem::CanvasesInDrawOrder())
	{
		if (canvas->IsRootCanvas())
		{
			Collect(canvas->GetTransform(), canvas->EffectiveSortingOrder(), quads);
		}
	}
	return quads;
}

} // namespace platform::ui
