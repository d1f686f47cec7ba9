/*
 * Checks text from font loading through glyph packing and line layout up to the Text component.
 * LayoutText takes styled spans, a size and a maximum width, where zero means no wrapping, and
 * returns placed glyphs with line measures. Expected widths are measured with the same font
 * through the fixture's Width helper, so the tests compare layouts with each other rather than
 * with fixed pixel numbers. Later tests put a label under the canvas and check its preferred size
 * and overflow modes.
 */
#include "platform/ui/Text.h"

#include "UiTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Font.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform::ui
{
namespace
{

using testing::UiFixture;

/// The font every test measures with (from fonts-dejavu-core, listed in tools/packages.txt).
constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Loads the font anew for each test. Load returns null on failure, so tests that use the font
// assert on it first; Width dereferences it unchecked.
class TextFixture : public UiFixture
{
protected:
	TextFixture() : font(Font::Load(FontFile)) {}

	// Width of the text on one unwrapped line, unless it holds newlines, with tags measured as
	// plain characters.
	float Width(std::string_view text, int size)
	{
		return LayoutText(*font, PlainText(text, math::Color::White(), static_cast<float>(size)), size, 0, {}).Width;
	}

	std::shared_ptr<Font> font;
};

TEST_F(TextFixture, FontLoadsAndPacksGlyphsIntoTheAtlas)
{
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
	// Taken before the first glyph is requested, since packing that glyph is what raises the
	// version.
	const std::uint64_t before = font->Atlas().Version();
	// This reference is read again after further Glyph calls, so the font has to keep earlier
	// metrics in place.
	const GlyphMetrics& a = font->Glyph(U'A', 32, false);
	EXPECT_GT(a.Width, 0);
	EXPECT_GT(font->Atlas().Version(), before);
	const auto& pixels = font->Atlas().Pixels();
	EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t value) { return value > 128; }));
	EXPECT_EQ(font->Glyph(U' ', 32, false).Width, 0); // no ink, only advance
	EXPECT_GT(font->Glyph(U' ', 32, false).Advance, 0.0f);
	// Bold is a separate glyph with a wider advance than the regular one at the same size.
	EXPECT_GT(font->Glyph(U'A', 32, true).Advance, a.Advance);
	EXPECT_GT(font->LineHeight(32), 32.0f);

	core::LogCapture capture;
	EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "cannot load"));
}

TEST_F(TextFixture, WrapsWordsBreaksLongWordsAndHonoursNewlines)
{
	ASSERT_NE(font, nullptr);
	const int size = 20;
	const auto spans = PlainText("aaa bbb ccc", math::Color::White(), size);
	const float twoWords = Width("aaa bbb", size);
	// One unit more than two words need, so "ccc" is the first word that doesn't fit and rounding
	// can't push "bbb" down.
	const TextLayoutResult wrapped = LayoutText(*font, spans, size, twoWords + 1.0f, {});
	ASSERT_EQ(wrapped.LineCount(), 2);
	EXPECT_NEAR(wrapped.LineWidths[0], twoWords, 1e-3f);
	EXPECT_NEAR(wrapped.LineWidths[1], Width("ccc", size), 1e-3f);
	// Index 8 because "aaa bbb " takes 0 to 7: the space at the break keeps its glyph, though it
	// adds nothing to the line's width.
	const PlacedGlyph& firstOfSecondLine = wrapped.Glyphs[8];
	EXPECT_EQ(firstOfSecondLine.Codepoint, U'c');
	EXPECT_EQ(firstOfSecondLine.Line, 1);
	EXPECT_FLOAT_EQ(firstOfSecondLine.X, 0.0f);
	EXPECT_FLOAT_EQ(wrapped.Height, 2 * wrapped.LineHeight);

	const TextLayoutResult unwrapped = LayoutText(*font, spans, size, 0.0f, {});
	EXPECT_EQ(unwrapped.LineCount(), 1);

	// Ten letters without a space at three per line break inside the word into 3 + 3 + 3 + 1,
	// hence four lines.
	const TextLayoutResult broken =
		LayoutText(*font, PlainText("mmmmmmmmmm", math::Color::White(), size), size, Width("mmm", size) + 0.5f, {});
	EXPECT_EQ(broken.LineCount(), 4);

	// A newline breaks the line even when wrapping is off.
	EXPECT_EQ(LayoutText(*font, PlainText("a\nb", math::Color::White(), size), size, 0, {}).LineCount(), 2);
}

TEST_F(TextFixture, InlineSpritesScaleToTheLineAndMarkupOffMeasuresTags)
{
	ASSERT_NE(font, nullptr);
	const int size = 24;
	const auto spans = ParseRichText("5 <sprite name=soft>", math::Color::White(), size);
	// The callback gives a sprite's width relative to its height. At aspect 2 the sprite is as
	// tall as the line and twice as wide.
	const TextLayoutResult layout =
		LayoutText(*font, spans, size, 0, [](std::string_view name) { return name == "soft" ? 2.0f : 1.0f; });
	const PlacedGlyph& sprite = layout.Glyphs.back();
	EXPECT_EQ(sprite.Sprite, "soft");
	EXPECT_FLOAT_EQ(sprite.SpriteHeight, layout.LineHeight);
	EXPECT_FLOAT_EQ(sprite.SpriteWidth, 2 * layout.LineHeight);
	// A trailing space does not widen a line, an inner one does.
	EXPECT_FLOAT_EQ(Width("5 ", size), Width("5", size));
	EXPECT_NEAR(layout.Width, Width("5", size) + font->Glyph(U' ', size, false).Advance + 2 * layout.LineHeight, 1e-3f);

	RectTransform& rect = Child(root, "Label", {400, 50});
	Text& label = rect.Object().AddComponent<Text>();
	label.SetFont(font);
	label.SetFontSize(size);
	label.SetText("<b>x</b>");
	// Must be measured before rich text is turned off: here it is a single bold "x", afterwards
	// all eight characters.
	const float markup = label.PreferredWidth();
	label.SetRichText(false);
	EXPECT_NEAR(label.PreferredWidth(), Width("<b>x</b>", size), 1e-3f);
	EXPECT_GT(label.PreferredWidth(), markup * 3);
}

TEST_F(TextFixture, LabelPreferredHeightFollowsItsWidthInLayout)
{
	ASSERT_NE(font, nullptr);
	RectTransform& column = Child(root, "Column", {10, 10});
	auto& group = column.Object().AddComponent<VerticalLayoutGroup>();
	group.SetChildForceExpandHeight(false);
	auto& fitter = column.Object().AddComponent<ContentSizeFitter>();
	fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
	// Wide enough for two words, so four words need two lines. The label starts 10 wide, so its
	// height comes out right only if layout sets the width first and then asks for the preferred
	// height.
	column.SetSizeDelta({Width("word word", 20) + 1.0f, 10});
	RectTransform& labelRect = Child(column, "Label", {10, 10});
	Text& label = labelRect.Object().AddComponent<Text>();
	label.SetFont(font);
	label.SetFontSize(20);
	int changes = 0;
	label.OnTextChanged().AddListener(runtime::Delegate<void()>::FromCallable([&] { ++changes; }));
	label.SetText("word word word word");
	// Setting the same text again must not notify, so the counter stays at 1.
	label.SetText("word word word word");
	EXPECT_EQ(changes, 1);
	app.Step();
	EXPECT_NEAR(column.GetRect().height, 2 * font->LineHeight(20), 1e-3f);
	EXPECT_EQ(label.CurrentLayout().LineCount(), 2);
}

TEST_F(TextFixture, OverflowModesCutLinesAndWidth)
{
	ASSERT_NE(font, nullptr);
	const int size = 20;
	const float lineHeight = font->LineHeight(size);
	// Fits "one two" in width and one and a half lines in height, so the second line is only
	// partly visible.
	RectTransform& rect = Child(root, "Label", {Width("one two", size) + 1.0f, lineHeight * 1.5f});
	Text& label = rect.Object().AddComponent<Text>();
	label.SetFont(font);
	label.SetFontSize(size);
	label.SetText("one two three four");
	EXPECT_EQ(label.CurrentLayout().LineCount(), 3); // overflow: every line

	label.SetOverflow(TextOverflow::Truncate);
	// A copy, so it stays as it was when the overflow mode changes below.
	TextLayoutResult cut = label.CurrentLayout();
	ASSERT_EQ(cut.LineCount(), 1);
	// Only whole lines are kept, and the space after "two" is dropped with the cut: 3 + 1 + 3
	// glyphs.
	EXPECT_EQ(cut.Glyphs.size(), 7u); // "one two"
	EXPECT_FLOAT_EQ(cut.Height, lineHeight);

	label.SetOverflow(TextOverflow::Ellipsis);
	const TextLayoutResult ellipsis = label.CurrentLayout();
	std::u32string shown;
	for (const PlacedGlyph& glyph : ellipsis.Glyphs)
	{
		shown.push_back(glyph.Codepoint);
	}
	// Characters of the first line up to what leaves room for the dots.
	ASSERT_GT(shown.size(), 3u);
	EXPECT_EQ(shown.substr(shown.size() - 3), U"...");
	// What precedes the dots must be an unchanged beginning of the first line.
	EXPECT_EQ(std::u32string(U"one two").substr(0, shown.size() - 3), shown.substr(0, shown.size() - 3));
	// All seven characters plus three dots would be ten, so fewer means that at least one
	// character gave way.
	EXPECT_LT(shown.size(), 10u);
	EXPECT_LE(ellipsis.Width, rect.GetRect().width);

	label.SetText("one");
	EXPECT_EQ(label.CurrentLayout().Glyphs.size(), 3u); // nothing cut: no ellipsis
}

TEST(TextDecoding, InvalidUtf8BecomesReplacementCharacters)
{
	// Covers one, two and three byte sequences in a row.
	EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', U'\u00E9', U'\u20AC'}));
	// A lead byte whose continuation is absent gives one replacement character, not an error.
	EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{U'\uFFFD'});
	// 0xFF can't occur in UTF-8; decoding resumes with the very next byte. The escape ends before
	// "x" because that isn't a hex digit.
	EXPECT_EQ(DecodeUtf8("\xFFx"), (std::u32string{U'\uFFFD', U'x'}));
}

} // namespace
} // namespace platform::ui
