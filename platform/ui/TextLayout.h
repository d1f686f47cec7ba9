#pragma once

#include "platform/math/Color.h"
#include "platform/ui/RichText.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui
{

class Font;

/// One placed glyph or inline sprite; X is the pen position on the line, Y the baseline (pixels, y down from the
/// top of the text, so line 0's baseline is its ascent).
struct PlacedGlyph
{
	char32_t Codepoint = 0;
	/// Inline sprite name; empty for a glyph.
	std::string Sprite;
	float X = 0.0f;
	float Y = 0.0f;
	float Advance = 0.0f;
	/// Sprite size (square to the line height times its aspect); 0 for glyphs.
	float SpriteWidth = 0.0f;
	float SpriteHeight = 0.0f;
	math::Color Color;
	bool Bold = false;
	int Size = 0;
	int Line = 0;
	bool Tint = false;
};

struct TextLayoutResult
{
	std::vector<PlacedGlyph> Glyphs;
	/// Width of each line in pixels.
	std::vector<float> LineWidths;
	float Width = 0.0f;
	float Height = 0.0f;
	float LineHeight = 0.0f;
	int LineCount() const { return static_cast<int>(LineWidths.size()); }
};

/// Width / height of a named inline sprite (1 when unknown).
using SpriteAspect = std::function<float(std::string_view name)>;

/// Lays spans out in lines with font: "\n" breaks a line; with wrapWidth > 0 words that do not fit move to the
/// next line (a word longer than the line breaks between characters). Inline sprites are scaled to the line
/// height and advance by their scaled width. Invalid UTF-8 bytes show as U+FFFD.
TextLayoutResult LayoutText(Font& font, const std::vector<TextSpan>& spans, int fontSize, float wrapWidth,
                            const SpriteAspect& spriteAspect);

/// Code points of UTF-8 text; invalid sequences give U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace platform::ui
