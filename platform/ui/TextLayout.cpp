/*
 * Places text and inline sprites in wrapped lines. LayoutText decodes each span and feeds its
 * items one by one to LineBuilder, which writes straight into the shared result. LineBuilder needs
 * no look-ahead: it places each item at the pen and, when a word overruns the width, moves the
 * part already placed to the next line. Finish comes last, since it derives the total size from
 * the completed lines.
 */
#include "platform/ui/TextLayout.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Font.h"

#include <algorithm>

namespace platform::ui
{
namespace
{

constexpr char32_t Replacement = 0xFFFD;

/// Lays items into lines: a word (run of non-space items) that does not fit starts a new line.
class LineBuilder
{
public:
	// Keeps a reference to the result, which must outlive the builder. The first width entry is
	// pushed here, so empty text still counts as one line, and the last entry belongs to the
	// current line.
	LineBuilder(TextLayoutResult& layoutResult, float lineHeight, float ascent, float wrap)
		: result(layoutResult)
		, height(lineHeight)
		, baseline(ascent)
		, wrapWidth(wrap)
	{
		result.LineHeight = lineHeight;
		result.LineWidths.push_back(0.0f);
	}

	void Add(PlacedGlyph item, bool isSpace)
	{
		// A space moves the pen but neither wraps nor widens the line, so trailing spaces may run
		// past the wrap width. It counts towards the width once a later word on that line extends
		// it.
		if (isSpace)
		{
			EndWord();
			item.Line = line;
			item.X = penX;
			item.Y = baseline + static_cast<float>(line) * height;
			penX += item.Advance;
			result.Glyphs.push_back(std::move(item));
			return;
		}
		if (wordStart < 0)
		{
			wordStart = static_cast<int>(result.Glyphs.size());
			wordX = penX;
		}
		// The check for a pen above 0 lets an item wider than the whole line be placed at the line
		// start instead of leaving an empty line before it.
		if (wrapWidth > 0.0f && penX + item.Advance > wrapWidth && penX > 0.0f)
		{
			// With a wrap width of 100 and a word starting at 60 in letters of 15, the third
			// letter would end at 105. The first two move to 0 and 15 on the new line and the
			// third follows at 30.
			if (wordX > 0.0f)
			{
				MoveWordToNewLine();
			}
			else
			{
				NewLine(); // the word alone is too long: break inside it
				wordStart = static_cast<int>(result.Glyphs.size());
				wordX = 0.0f;
			}
		}
		item.Line = line;
		item.X = penX;
		item.Y = baseline + static_cast<float>(line) * height;
		penX += item.Advance;
		result.LineWidths.back() = std::max(result.LineWidths.back(), penX);
		result.Glyphs.push_back(std::move(item));
	}

	void Break()
	{
		// Without this, a later wrap would also move letters placed before the line break.
		EndWord();
		NewLine();
	}

	void Finish()
	{
		result.Width = 0.0f;
		for (const float width : result.LineWidths)
		{
			result.Width = std::max(result.Width, width);
		}
		result.Height = static_cast<float>(result.LineWidths.size()) * height;
	}

private:
	void EndWord() { wordStart = -1; }

	void NewLine()
	{
		++line;
		penX = 0.0f;
		result.LineWidths.push_back(0.0f);
	}

	void MoveWordToNewLine()
	{
		// The previous line ends before the word (its trailing spaces do not count).
		result.LineWidths.back() = 0.0f;
		for (int i = 0; i < wordStart; ++i)
		{
			const PlacedGlyph& glyph = result.Glyphs[static_cast<std::size_t>(i)];
			if (glyph.Line == line && glyph.Codepoint != U' ')
			{
				result.LineWidths.back() = std::max(result.LineWidths.back(), glyph.X + glyph.Advance);
			}
		}
		// Comes before the loop, because the moved glyphs take the new line number and baseline.
		NewLine();
		const float shift = wordX;
		for (std::size_t i = static_cast<std::size_t>(wordStart); i < result.Glyphs.size(); ++i)
		{
			PlacedGlyph& glyph = result.Glyphs[i];
			glyph.Line = line;
			glyph.X -= shift;
			glyph.Y = baseline + static_cast<float>(line) * height;
			penX = glyph.X + glyph.Advance;
		}
		wordX = 0.0f;
		result.LineWidths.back() = penX;
	}

	TextLayoutResult& result;
	float height;
	float baseline;
	float wrapWidth;
	float penX = 0.0f;
	float wordX = 0.0f;
	int wordStart = -1;
	int line = 0;
};

} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
	std::u32string decoded;
	std::size_t i = 0;
	while (i < text.size())
	{
		const auto lead = static_cast<unsigned char>(text[i]);
		int length = 0;
		char32_t value = 0;
		if (lead < 0x80u)
		{
			length = 1;
			value = lead;
		}
		else if ((lead & 0xE0u) == 0xC0u)
		{
			length = 2;
			value = lead & 0x1Fu;
		}
		else if ((lead & 0xF0u) == 0xE0u)
		{
			length = 3;
			value = lead & 0x0Fu;
		}
		else if ((lead & 0xF8u) == 0xF0u)
		{
			length = 4;
			value = lead & 0x07u;
		}
		// A byte that cannot start a sequence leaves length at 0, and a sequence cut off by the
		// end of the text fails here before its missing bytes are read.
		bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
		for (int k = 1; valid && k < length; ++k)
		{
			const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
			valid = (next & 0xC0u) == 0x80u;
			// Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
			// 0xE9.
			value = (value << 6) | (next & 0x3Fu);
		}
		if (!valid)
		{
			decoded.push_back(Replacement);
			// Skips a single byte, so a good character right after a broken sequence is still
			// decoded. E2 82 followed by "A" gives two replacements and then "A".
			++i;
			continue;
		}
		decoded.push_back(value);
		i += static_cast<std::size_t>(length);
	}
	return decoded;
}

TextLayoutResult LayoutText(Font& font, const std::vector<TextSpan>& spans, int fontSize, float wrapWidth,
                            const SpriteAspect& spriteAspect)
{
	TextLayoutResult result;
	// Taken from the label's size, so a span with a larger size does not spread the lines.
	const float lineHeight = font.LineHeight(fontSize);
	LineBuilder builder(result, lineHeight, font.Ascent(fontSize), wrapWidth);
	for (const TextSpan& span : spans)
	{
		const int size = span.Size > 0.0f ? math::Mathf::RoundToInt(span.Size) : fontSize;
		if (span.SpanKind == TextSpan::Kind::Sprite)
		{
			PlacedGlyph sprite;
			sprite.Sprite = span.Value;
			const float aspect = spriteAspect ? spriteAspect(span.Value) : 1.0f;
			sprite.SpriteHeight = lineHeight;
			sprite.SpriteWidth = lineHeight * (aspect > 0.0f ? aspect : 1.0f);
			sprite.Advance = sprite.SpriteWidth;
			sprite.Color = span.Color;
			sprite.Tint = span.Tint;
			sprite.Size = size;
			// Passed as a non-space, so a sprite sticks to adjoining letters and wraps with them
			// as one word.
			builder.Add(std::move(sprite), false);
			continue;
		}
		for (const char32_t codepoint : DecodeUtf8(span.Value))
		{
			if (codepoint == U'\n')
			{
				builder.Break();
				continue;
			}
			PlacedGlyph glyph;
			glyph.Codepoint = codepoint;
			glyph.Advance = font.Glyph(codepoint, size, span.Bold).Advance;
			glyph.Color = span.Color;
			glyph.Bold = span.Bold;
			glyph.Size = size;
			// Only the plain space ends a word; a tab or other blank is handled like a letter.
			builder.Add(std::move(glyph), codepoint == U' ');
		}
	}
	builder.Finish();
	return result;
}

} // namespace platform::ui
