/*
 * Splits marked-up text into spans that each carry their own colour, size, bold and italic state,
 * and can escape text so that it survives the parser unchanged. The parser scans from left to
 * right: known tags change the current style or add a sprite, and everything else becomes text in
 * that style. Malformed markup is not an error but is shown as written.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace platform::ui
{

using math::Color;

namespace
{

constexpr std::string_view NoParseOpen = "<noparse>";
constexpr std::string_view NoParseClose = "</noparse>";

struct NamedColor
{
	std::string_view name;
	Color color;
};

// The names must be lower case, because the lookup lowers its input before comparing.
constexpr std::array<NamedColor, 10> NamedColors = {{
	{"red", Color{1.0f, 0.0f, 0.0f, 1.0f}},
	{"white", Color{1.0f, 1.0f, 1.0f, 1.0f}},
	{"black", Color{0.0f, 0.0f, 0.0f, 1.0f}},
	{"blue", Color{0.0f, 0.0f, 1.0f, 1.0f}},
	{"green", Color{0.0f, 1.0f, 0.0f, 1.0f}},
	{"yellow", Color{1.0f, 1.0f, 0.0f, 1.0f}},
	{"orange", Color{1.0f, 0.5f, 0.0f, 1.0f}},
	{"purple", Color{0.627451f, 0.1254902f, 0.9411765f, 1.0f}},
	{"grey", Color{0.5f, 0.5f, 0.5f, 1.0f}},
	{"gray", Color{0.5f, 0.5f, 0.5f, 1.0f}},
}};

std::string Lower(std::string_view text)
{
	std::string lower(text);
	for (char& c : lower)
	{
		// The cast is needed because tolower is undefined for negative char values, which bytes
		// outside ASCII can be.
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	return lower;
}

std::string_view Unquoted(std::string_view value)
{
	// The length test keeps a lone quote from counting as both the opening and the closing one.
	if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
	{
		return value.substr(1, value.size() - 2);
	}
	return value;
}

bool IsName(std::string_view value)
{
	if (value.empty())
	{
		return false;
	}
	for (const char c : value)
	{
		if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-')
		{
			return false;
		}
	}
	return true;
}

/// The current style: one stack per tag kind, base values at the bottom.
struct Style
{
	// The back of each stack is the value in force. The entry pushed by the parser's constructor
	// stays, so back() is valid throughout.
	std::vector<Color> colors;
	std::vector<float> sizes;
	// Bold and italic are depths, not flags: after two opens and one close the text is still bold.
	int bold = 0;
	int italic = 0;
};

class Parser
{
public:
	Parser(Color baseColor, float baseSize)
	{
		style.colors.push_back(baseColor);
		style.sizes.push_back(baseSize);
	}

	std::vector<TextSpan> Run(std::string_view text)
	{
		std::size_t i = 0;
		while (i < text.size())
		{
			if (text[i] != '<')
			{
				Append(text.substr(i, 1));
				++i;
				continue;
			}
			const std::size_t close = text.find('>', i + 1);
			// With no closing bracket left, no further tag can follow, so the rest is text.
			if (close == std::string_view::npos)
			{
				Append(text.substr(i));
				break;
			}
			const std::string_view tag = text.substr(i, close - i + 1);
			// This comparison is case-sensitive, unlike the other tags, and happens before the tag
			// lookup so that markup inside the block is never applied.
			if (tag == NoParseOpen)
			{
				const std::size_t end = text.find(NoParseClose, close + 1);
				// An unclosed block runs to the end of the text.
				const std::size_t literalEnd = end == std::string_view::npos ? text.size() : end;
				Append(text.substr(close + 1, literalEnd - close - 1));
				i = end == std::string_view::npos ? text.size() : end + NoParseClose.size();
				continue;
			}
			// A tag whose body holds another '<' is not a tag: show the first '<' and go on after it.
			if (tag.substr(1).find('<') != std::string_view::npos || !Apply(tag.substr(1, tag.size() - 2)))
			{
				// Only the bracket is consumed, so a real tag further on is still found: in "1 < 2
				// <b>x</b>" the first candidate is "< 2 <b>", its bracket is shown and the scan
				// then reaches "<b>".
				Append(text.substr(i, 1));
				++i;
				continue;
			}
			i = close + 1;
		}
		// Hands the spans out of the member, so a parser serves for one run.
		return std::move(spans);
	}

private:
	TextSpan Current(TextSpan::Kind kind) const
	{
		TextSpan span;
		span.SpanKind = kind;
		span.Color = style.colors.back();
		span.Size = style.sizes.back();
		span.Bold = style.bold > 0;
		span.Italic = style.italic > 0;
		return span;
	}

	void Append(std::string_view characters)
	{
		if (characters.empty())
		{
			return;
		}
		TextSpan span = Current(TextSpan::Kind::Text);
		if (!spans.empty())
		{
			TextSpan& last = spans.back();
			// Text in an unchanged style joins the previous span. Since the scan passes single
			// bytes, this also puts multi-byte characters back together and keeps a run of text in
			// one span.
			if (last.SpanKind == TextSpan::Kind::Text && last.Color == span.Color && last.Size == span.Size &&
			    last.Bold == span.Bold && last.Italic == span.Italic)
			{
				last.Value.append(characters);
				return;
			}
		}
		span.Value = std::string(characters);
		spans.push_back(std::move(span));
	}

	/// Applies a tag body ("b", "/color", "sprite name=x"); false when it is not a known, well-formed tag.
	bool Apply(std::string_view body)
	{
		// Lowering keeps the length, so prefix lengths found here are valid offsets into body,
		// from which the values are taken in their original case.
		const std::string lower = Lower(body);
		if (lower == "b" || lower == "i")
		{
			++(lower == "b" ? style.bold : style.italic);
			return true;
		}
		if (lower == "/b" || lower == "/i")
		{
			int& depth = lower == "/b" ? style.bold : style.italic;
			depth = depth > 0 ? depth - 1 : 0; // a stray close is dropped
			return true;
		}
		if (lower == "/color")
		{
			Pop(style.colors);
			return true;
		}
		if (lower == "/size")
		{
			Pop(style.sizes);
			return true;
		}
		if (lower.starts_with("color="))
		{
			const std::optional<Color> color = ParseColorValue(Unquoted(body.substr(6)));
			// A bad value pushes nothing and rejects the tag, so the tag text appears in the
			// output.
			if (!color)
			{
				return false;
			}
			style.colors.push_back(*color);
			return true;
		}
		if (lower.starts_with("size="))
		{
			const std::optional<float> size = ParseSize(Unquoted(body.substr(5)));
			if (!size)
			{
				return false;
			}
			style.sizes.push_back(*size);
			return true;
		}
		if (lower.starts_with("sprite "))
		{
			return ApplySprite(body.substr(7));
		}
		return false;
	}

	static void Pop(std::vector<Color>& stack)
	{
		// The base value is never popped, so surplus closing tags have no effect.
		if (stack.size() > 1)
		{
			stack.pop_back();
		}
	}
	static void Pop(std::vector<float>& stack)
	{
		if (stack.size() > 1)
		{
			stack.pop_back();
		}
	}

	std::optional<float> ParseSize(std::string_view value) const
	{
		const bool percent = !value.empty() && value.back() == '%';
		const std::string_view number = percent ? value.substr(0, value.size() - 1) : value;
		float parsed = 0.0f;
		const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
		// The whole value must be a number: "12px" stops early at the p and is rejected, as are
		// zero and negative sizes.
		if (error != std::errc() || end != number.data() + number.size() || parsed <= 0.0f)
		{
			return std::nullopt;
		}
		// Percentages refer to the size in force, not the base: at size 20, "150%" gives 30, and
		// "50%" nested inside that gives 15.
		return percent ? style.sizes.back() * parsed / 100.0f : parsed;
	}

	/// Attributes "name=x" (quoted or not) and "tint=0|1", separated by spaces.
	bool ApplySprite(std::string_view attributes)
	{
		std::string name;
		bool tint = false;
		std::size_t i = 0;
		while (i < attributes.size())
		{
			if (attributes[i] == ' ')
			{
				++i;
				continue;
			}
			// Attributes end at the next space even within quotes; a quoted name containing a
			// space therefore fails.
			std::size_t end = attributes.find(' ', i);
			if (end == std::string_view::npos)
			{
				end = attributes.size();
			}
			const std::string_view attribute = attributes.substr(i, end - i);
			const std::size_t equals = attribute.find('=');
			if (equals == std::string_view::npos)
			{
				return false;
			}
			const std::string key = Lower(attribute.substr(0, equals));
			const std::string_view value = Unquoted(attribute.substr(equals + 1));
			// An unknown key or a bad value rejects the whole tag, while a repeated key takes its
			// last value.
			if (key == "name" && IsName(value))
			{
				name = std::string(value);
			}
			else if (key == "tint" && (value == "0" || value == "1"))
			{
				tint = value == "1";
			}
			else
			{
				return false;
			}
			i = end;
		}
		// The name is required; a tint alone does not make a sprite.
		if (name.empty())
		{
			return false;
		}
		// The sprite takes the surrounding style, and its span also keeps text after it from
		// merging with text before it.
		TextSpan span = Current(TextSpan::Kind::Sprite);
		span.Value = std::move(name);
		span.Tint = tint;
		spans.push_back(std::move(span));
		return true;
	}

	Style style;
	std::vector<TextSpan> spans;
};

} // namespace

std::optional<Color> ParseColorValue(std::string_view value)
{
	// Hex values go to the colour type with their hash sign; other values must match a name in the
	// table.
	if (!value.empty() && value.front() == '#')
	{
		return Color::FromHex(value);
	}
	const std::string lower = Lower(value);
	for (const NamedColor& named : NamedColors)
	{
		if (named.name == lower)
		{
			return named.color;
		}
	}
	return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view text, Color baseColor, float baseSize)
{
	return Parser(baseColor, baseSize).Run(text);
}

std::vector<TextSpan> PlainText(std::string_view text, Color baseColor, float baseSize)
{
	// Empty text gives no span at all, the same as the parser does.
	if (text.empty())
	{
		return {};
	}
	TextSpan span;
	span.Value = std::string(text);
	span.Color = baseColor;
	span.Size = baseSize;
	return {span};
}

std::string EscapeRichText(std::string_view text)
{
	// Inside noparse only its own closing tag is special: split it so that its halves stay literal.
	std::string escaped(NoParseOpen);
	std::size_t start = 0;
	for (std::size_t found = text.find(NoParseClose); found != std::string_view::npos;
	     found = text.find(NoParseClose, start))
	{
		// A closing tag in the text becomes "</nopar" at the end of one block and "se>" at the
		// start of the next. The parser reads both as literal text in the same style and joins
		// them again into "</noparse>".
		escaped.append(text.substr(start, found - start));
		escaped.append("</nopar");
		escaped.append(NoParseClose);
		escaped.append(NoParseOpen);
		escaped.append("se>");
		start = found + NoParseClose.size();
	}
	// Covers the text after the last closing tag, or the whole text when there was none.
	escaped.append(text.substr(start));
	escaped.append(NoParseClose);
	return escaped;
}

} // namespace platform::ui
