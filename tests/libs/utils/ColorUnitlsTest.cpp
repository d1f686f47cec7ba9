/*
 * Checks conversion between hex text and colours, in both directions. Parsing is lenient about
 * length and decoration: a leading hash goes first, then brackets, and the remaining digits are
 * padded with zeros or cut. Failure is reported by the return value, with white written to the
 * output. Writing takes byte channels and drops alpha.
 */
#include "libs/utils/ColorUnitls.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::math::Color;
using TavrikLib::Utils::ColorUnitls;

struct HexCase
{
	std::string text;
	bool parses;
	Color expected;
};

TEST(ColorUnitls, HexToColorReadsTheDesignTexts)
{
	// Three digits are padded to six and leave alpha at full, while seven are padded to eight, so
	// 1234567 becomes 12345670 and its alpha is 0x70.
	const HexCase cases[] = {
		{"#FF8000", true, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
		{"FF800080", true, {1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f}},
		{"ABC", true, {0xAB / 255.0f, 0xC0 / 255.0f, 0.0f, 1.0f}},                       // padded to ABC000
		{"[FF0000]", true, {1.0f, 0.0f, 0.0f, 1.0f}},                                    // brackets come off
		{"#[00FF00]", true, {0.0f, 1.0f, 0.0f, 1.0f}},                                   // hash first, then brackets
		{"1234567", true, {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 0x70 / 255.0f}}, // 7 -> 8
		{"11223344556677", true, {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}}, // cut to 8
		{"", true, {0.0f, 0.0f, 0.0f, 1.0f}},
		{"zz", false, Color::White()},
		{"[#FF8000]", false, Color::White()}, // the brackets come off, the hash stays
		{"#GG0000", false, Color::White()},
	};
	for (const HexCase& c : cases)
	{
		// Starts from a grey that no row expects, so the failing rows prove that white is really
		// written and not just left over.
		Color color(0.3f, 0.3f, 0.3f, 0.3f);
		EXPECT_EQ(ColorUnitls::HexToColor(c.text, color), c.parses) << c.text;
		EXPECT_FLOAT_EQ(color.r, c.expected.r) << c.text;
		EXPECT_FLOAT_EQ(color.g, c.expected.g) << c.text;
		EXPECT_FLOAT_EQ(color.b, c.expected.b) << c.text;
		EXPECT_FLOAT_EQ(color.a, c.expected.a) << c.text;
	}
}

TEST(ColorUnitls, ColorToHexWritesRedGreenBlueOnly)
{
	EXPECT_EQ(ColorUnitls::ColorToHex({255, 128, 0, 10}), "FF8000");
	// Each byte takes two upper-case digits: 0 gives 00, 10 gives 0A and 171 gives AB. The alpha
	// of 255 leaves no trace.
	EXPECT_EQ(ColorUnitls::ColorToHex({0, 10, 171, 255}), "000AAB");
}

} // namespace
