#pragma once

#include "platform/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui
{

/// One element of parsed rich text: a run of characters with one style, or an inline sprite.
struct TextSpan
{
	enum class Kind
	{
		Text,
		Sprite,
	};

	Kind SpanKind = Kind::Text;
	/// The characters (Text) or the sprite name (Sprite).
	std::string Value;
	math::Color Color = math::Color::White();
	bool Bold = false;
	bool Italic = false;
	/// Font size in points.
	float Size = 0.0f;
	/// Sprite only: multiply the sprite by Color.
	bool Tint = false;

	bool operator==(const TextSpan&) const = default;
};

/// Splits text into styled runs and inline sprites. Tags: <color=#RRGGBBAA>, <color=#RRGGBB>, <color=NAME>
/// (red, white, black, blue, green, yellow, orange, purple, grey, gray), </color>; <b>, </b>; <i>, </i>;
/// <size=N> or <size=N%>, </size>; <sprite name=NAME> or <sprite name="NAME"> with an optional tint=1;
/// <noparse>...</noparse> (everything inside is literal). Tags nest as a stack per kind; an unclosed tag runs to
/// the end; a stray closing tag is dropped; an unknown or malformed tag, or a '<' without a '>', is literal text.
/// Adjacent characters of one style form one run. Never throws.
std::vector<TextSpan> ParseRichText(std::string_view text, math::Color baseColor, float baseSize);

/// The whole text as one literal run (markup off).
std::vector<TextSpan> PlainText(std::string_view text, math::Color baseColor, float baseSize);

/// User text made inert: parsing the result shows exactly text, markup and all (nicknames, typed names).
std::string EscapeRichText(std::string_view text);

/// The colour a <color=...> value names: #RRGGBB, #RRGGBBAA or a known name; nullopt otherwise.
std::optional<math::Color> ParseColorValue(std::string_view value);

} // namespace platform::ui
