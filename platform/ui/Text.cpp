/*
 * Holds a label's text and settings, measures them through LayoutText and trims the result to the
 * rect. Changes to text or size go through LayoutChanged, which drops the kept measurements and
 * asks for a layout rebuild. PreferredWidth measures without wrapping, while PreferredHeight goes
 * through CurrentLayout and so depends on the rect and the overflow mode.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui
{

void Text::SetText(std::string_view value)
{
	if (text == value)
	{
		return;
	}
	text = std::string(value);
	// Runs before the event so that a listener measuring the label gets the new text, not a kept
	// result.
	LayoutChanged();
	onTextChanged.Invoke();
}

void Text::SetFontSize(int value)
{
	fontSize = std::clamp(value, 1, 512);
	LayoutChanged();
}

std::vector<TextSpan> Text::Spans() const
{
	const float size = static_cast<float>(fontSize);
	return richText ? ParseRichText(text, GetColor(), size) : PlainText(text, GetColor(), size);
}

TextLayoutResult Text::Measure(float wrapWidth) const
{
	if (!font)
	{
		return {};
	}
	const math::Color color = GetColor();
	for (const std::optional<Measured>& kept : measured)
	{
		// The colour is part of the key because the placed glyphs carry it.
		if (kept && kept->wrapWidth == wrapWidth && kept->color == color)
		{
			return kept->layout;
		}
	}
	TextLayoutResult layout = LayoutText(*font, Spans(), fontSize, wrapWidth, spriteAspect);
	measured[nextMeasured] = Measured{wrapWidth, color, layout};
	// The two slots are overwritten in turn, which suits a label measured both unwrapped and at
	// its rect width.
	nextMeasured = (nextMeasured + 1) % measured.size();
	return layout;
}

void Text::LayoutChanged()
{
	measured = {};
	LayoutRebuilder::MarkLayoutForRebuild(*this);
}

TextLayoutResult Text::CurrentLayout() const
{
	const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
	const math::Rect own = rect != nullptr ? rect->GetRect() : math::Rect::Zero();
	TextLayoutResult layout = Measure(wordWrap ? own.width : 0.0f);
	if (overflow == TextOverflow::Overflow || layout.LineHeight <= 0.0f)
	{
		return layout;
	}
	// Whole lines that fit the height (at least one), each cut at the width.
	const int visibleLines = std::max(1, static_cast<int>(own.height / layout.LineHeight + 0.001f));
	// A height of 50 with lines of 20 shows 2 lines, so a third line counts as cut and lastLine is
	// 1.
	const bool cutLines = layout.LineCount() > visibleLines;
	const int lastLine = std::min(visibleLines, layout.LineCount()) - 1;
	std::erase_if(layout.Glyphs, [&](const PlacedGlyph& glyph)
	              { return glyph.Line > lastLine || glyph.X + glyph.Advance > own.width + 0.001f; });
	// Has to be read before the widths are recomputed from the trimmed glyphs below.
	const bool cutWidth = layout.LineWidths[static_cast<std::size_t>(lastLine)] > own.width + 0.001f;
	layout.LineWidths.resize(static_cast<std::size_t>(lastLine) + 1);
	if (overflow == TextOverflow::Ellipsis && (cutLines || cutWidth) && font)
	{
		const float dotAdvance = font->Glyph(U'.', fontSize, false).Advance;
		const auto lineEnd = [&]
		{
			float end = 0.0f;
			for (const PlacedGlyph& glyph : layout.Glyphs)
			{
				if (glyph.Line == lastLine)
				{
					end = std::max(end, glyph.X + glyph.Advance);
				}
			}
			return end;
		};
		// Drops glyphs from the end until three dots fit, and spaces too, so the dots follow a
		// word directly. With a width of 100 and dots of 5, the kept text must end at 85 or
		// earlier. If the whole line goes, the dots start at 0.
		while (!layout.Glyphs.empty() && layout.Glyphs.back().Line == lastLine &&
		       (lineEnd() + 3.0f * dotAdvance > own.width || layout.Glyphs.back().Codepoint == U' '))
		{
			layout.Glyphs.pop_back();
		}
		float x = lineEnd();
		for (int i = 0; i < 3; ++i)
		{
			PlacedGlyph dot;
			dot.Codepoint = U'.';
			dot.X = x;
			dot.Y = font->Ascent(fontSize) + static_cast<float>(lastLine) * layout.LineHeight;
			dot.Advance = dotAdvance;
			dot.Color = GetColor();
			dot.Size = fontSize;
			dot.Line = lastLine;
			layout.Glyphs.push_back(dot);
			x += dotAdvance;
		}
	}
	// Trimming and dots have changed the lines, so widths are taken again from the glyphs, leaving
	// out spaces.
	for (std::size_t line = 0; line < layout.LineWidths.size(); ++line)
	{
		float end = 0.0f;
		for (const PlacedGlyph& glyph : layout.Glyphs)
		{
			if (glyph.Line == static_cast<int>(line) && glyph.Codepoint != U' ')
			{
				end = std::max(end, glyph.X + glyph.Advance);
			}
		}
		layout.LineWidths[line] = end;
	}
	layout.Height = static_cast<float>(layout.LineWidths.size()) * layout.LineHeight;
	layout.Width = 0.0f;
	for (const float width : layout.LineWidths)
	{
		layout.Width = std::max(layout.Width, width);
	}
	return layout;
}

float Text::PreferredWidth() const
{
	return Measure(0.0f).Width;
}

float Text::PreferredHeight() const
{
	return CurrentLayout().Height;
}

} // namespace platform::ui
