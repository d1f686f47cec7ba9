/*
 * Checks the rich text parser by feeding it markup and comparing the styled spans that come out.
 * Describe folds a span list into one short string, so a table row can state text, styles and span
 * borders together. The rules under test are tolerant ones: a tag that can't be understood stays
 * in the text as written, and unbalanced tags do no harm to what follows. Escaped and plain text
 * take the same route to spans but must come out with no tag applied.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

using math::Color;

// Differs from the colours the tags set, so a changed colour shows up in Describe's output.
constexpr Color Base{0.2f, 0.3f, 0.4f, 1.0f};

/// Spans written compactly: text or "[sprite]" plus style flags.
std::string Describe(const std::vector<TextSpan>& spans)
{
	std::string out;
	for (const TextSpan& span : spans)
	{
		if (!out.empty())
		{
			out += "|";
		}
		// A sprite is put in brackets so that it can't be mistaken for text of the same name.
		out +=
			span.SpanKind == TextSpan::Kind::Sprite ? "[" + span.Value + (span.Tint ? " tint" : "") + "]" : span.Value;
		if (span.Bold)
		{
			out += " B";
		}
		if (span.Italic)
		{
			out += " I";
		}
		if (span.Color != Base)
		{
			out += " #" + span.Color.ToHex();
		}
		// 20 is the base size the table test passes to the parser; a different base there would
		// add a size mark to unstyled spans.
		if (span.Size != 20.0f)
		{
			out += " s" + std::to_string(static_cast<int>(span.Size));
		}
	}
	return out;
}

struct ParseCase
{
	const char* text;
	const char* expected;
};

TEST(RichText, TagsToleranceAndLiterals)
{
	// Closing a tag returns to the enclosing style, so in the nested colour row "c" is red again
	// after the blue "b". A rejected tag joins the text around it: "<unknown>x" gives one span,
	// not two. A percentage refers to the base size, 50% of 20 being 10, and an unsupported sprite
	// attribute makes the whole tag literal.
	const ParseCase cases[] = {
		{"plain", "plain"},
		{"<color=#FF000080>red</color> rest", "red #FF000080| rest"},
		{"<color=#00FF00>g</color>", "g #00FF00FF"},
		{"<color=red>a<color=blue>b</color>c</color>d", "a #FF0000FF|b #0000FFFF|c #FF0000FF|d"},
		{"<color=white>{0}", "{0} #FFFFFFFF"}, // unclosed runs to the end
		{"<b>{0}<b>", "{0} B"},                // a second open stays bold
		{"<b>x</b></b>y", "x B|y"},            // stray close dropped
		{"</color>z", "z"},                    // stray close dropped
		{"<b><i>bi</i>b</b>", "bi B I|b B"},
		{"<size=30>big</size>n", "big s30|n"},
		{"<size=50%>half", "half s10"},
		{"<unknown>x", "<unknown>x"},       // unknown tag is literal
		{"<color=nope>x", "<color=nope>x"}, // malformed value is literal
		{"<color=#12345>x", "<color=#12345>x"},
		{"a < b > c", "a < b > c"},
		{"1 <3", "1 <3"}, // no closing bracket
		{"<<b>x", "<|x B"},
		{"cost <sprite name=soft> 5", "cost |[soft]| 5"},
		{"<sprite name=\"soft\" tint=1>", "[soft tint]"},
		{"<color=red><sprite name=hard tint=1></color>", "[hard tint] #FF0000FF"},
		{"<sprite>x", "<sprite>x"}, // no name: literal
		{"<sprite name=soft size=2>", "<sprite name=soft size=2>"},
		{"<noparse><b>raw</b></noparse><b>x", "<b>raw</b>|x B"},
	};
	for (const ParseCase& item : cases)
	{
		EXPECT_EQ(Describe(ParseRichText(item.text, Base, 20.0f)), item.expected) << item.text;
	}
}

TEST(RichText, NamedColours)
{
	// The two grey rows show that case doesn't matter. Colours are compared exactly, which works
	// because components such as 0.5 have an exact float form.
	const std::pair<const char*, Color> names[] = {
		{"red", {1, 0, 0, 1}},       {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
		{"blue", {0, 0, 1, 1}},      {"green", {0, 1, 0, 1}},         {"yellow", {1, 1, 0, 1}},
		{"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"GREY", {0.5f, 0.5f, 0.5f, 1}},
	};
	for (const auto& [name, color] : names)
	{
		const auto parsed = ParseColorValue(name);
		ASSERT_TRUE(parsed.has_value()) << name;
		EXPECT_EQ(*parsed, color) << name;
	}
	EXPECT_TRUE(ParseColorValue("purple").has_value());
	EXPECT_FALSE(ParseColorValue("pink").has_value());
	EXPECT_FALSE(ParseColorValue("#GG0000").has_value());
}

TEST(RichText, EscapedNicknameShowsLiterally)
{
	// Nicknames holding a closing noparse tag matter most: they must not end the escaped stretch
	// early and let the rest act as markup.
	const std::string nicknames[] = {
		"<b>Boss</b>", "<color=red>x", "a</noparse><b>evil", "</noparse></noparse>", "<sprite name=soft>", "",
	};
	for (const std::string& nickname : nicknames)
	{
		std::string shown;
		// Escaping may split a nickname into several spans, so the values are joined before the
		// comparison. The yellow around it proves that outer styling still applies, while bold
		// must never appear.
		for (const TextSpan& span : ParseRichText("<color=yellow>" + EscapeRichText(nickname) + "</color>", Base, 20))
		{
			ASSERT_EQ(span.SpanKind, TextSpan::Kind::Text) << nickname;
			EXPECT_FALSE(span.Bold) << nickname;
			EXPECT_EQ(span.Color, (Color{1, 1, 0, 1})) << nickname;
			shown += span.Value;
		}
		EXPECT_EQ(shown, nickname);
	}
}

TEST(RichText, MarkupOffKeepsEverything)
{
	const auto spans = PlainText("<b>x</b>", Base, 12);
	ASSERT_EQ(spans.size(), 1u);
	EXPECT_EQ(spans[0].Value, "<b>x</b>");
	EXPECT_FALSE(spans[0].Bold);
	// Empty text gives no span at all rather than one empty span.
	EXPECT_TRUE(PlainText("", Base, 12).empty());
}

} // namespace
} // namespace platform::ui
