/*
 * Checks a stricter hex colour conversion, which throws on bad text and writes lower-case digits.
 * Reading takes fixed pairs of characters from the start of the text, and writing scales each
 * channel by 255, rounds it and formats it in hex. The last test joins the two directions and
 * expects the original text back.
 */
#include "libs/utils/ColorUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using OlvernLib::Utilities::ColorUtils;
using platform::math::Color;

void ExpectChannels(const Color& c, float r, float g, float b, float a)
{
	EXPECT_FLOAT_EQ(c.r, r);
	EXPECT_FLOAT_EQ(c.g, g);
	EXPECT_FLOAT_EQ(c.b, b);
	EXPECT_FLOAT_EQ(c.a, a);
}

TEST(ColorUtilsTest, ReadsHexPairsInEitherCase)
{
	ExpectChannels(ColorUtils::GetRGB("ff8000"), 1.0f, 128.0f / 255.0f, 0.0f, 1.0f);
	ExpectChannels(ColorUtils::GetRGBA("FF800080"), 1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f);
	// Reading stops after the six characters it needs, so trailing text is ignored.
	ExpectChannels(ColorUtils::GetRGB("0a0B0cTRAILING"), 10.0f / 255.0f, 11.0f / 255.0f, 12.0f / 255.0f, 1.0f);
	// The pairs are " f", "0 " and "f0". A blank before or after a digit is tolerated, which gives
	// 15, 0 and 240.
	ExpectChannels(ColorUtils::GetRGB(" f0 f0"), 15.0f / 255.0f, 0.0f, 240.0f / 255.0f, 1.0f);
}

TEST(ColorUtilsTest, RejectsShortAndNonHexText)
{
	// A hash is not stripped here: it falls into the first pair, "#f", which is no number. In "ff
	// 00" the middle pair is blank and has no digit at all.
	EXPECT_THROW(ColorUtils::GetRGB("#ff8000"), std::invalid_argument);
	EXPECT_THROW(ColorUtils::GetRGB("ff80zz"), std::invalid_argument);
	EXPECT_THROW(ColorUtils::GetRGB("ff  00"), std::invalid_argument);
	// Text that is too short raises a different exception from text with bad digits, and GetRGBA
	// needs eight characters where GetRGB needs six.
	EXPECT_THROW(ColorUtils::GetRGB("ff80"), std::out_of_range);
	EXPECT_THROW(ColorUtils::GetRGBA("ff8000"), std::out_of_range);
}

TEST(ColorUtilsTest, WritesTwoDigitsPerChannel)
{
	const std::pair<Color, std::string> cases[] = {
		{{1, 0.5f, 0, 1}, "ff8000ff"},         // 127.5 rounds to the even 128
		{{0, 0.02f, 1, 1}, "0005ffff"},        // 5.1 gives a leading zero
		{{0.5f, -1.0f, 0.67f, 0}, "8000ab00"}, // negative channels give 00
	};
	for (const auto& [color, hexa] : cases)
	{
		EXPECT_EQ(ColorUtils::GetHEXA(color), hexa);
		// Cutting at six characters works because each channel in these rows fills exactly two
		// digits.
		EXPECT_EQ(ColorUtils::GetHEX(color), hexa.substr(0, 6));
	}
	EXPECT_EQ(ColorUtils::Format("x", {1, 0, 0, 1}), "<color=#ff0000ff>x</color>");
}

TEST(ColorUtilsTest, WritesBytesAboveFullWithAllTheirDigits)
{
	// Channels are not clamped at the top: 2.0 gives 510, which is 1fe, so the text grows to seven
	// digits. Likewise 20 gives 5100, or 13ec, and 5 gives 1275, or 4fb.
	EXPECT_EQ(ColorUtils::GetHEX({2.0f, 0, 1, 1}), "1fe00ff");
	EXPECT_EQ(ColorUtils::GetHEXA({1, 0, 0, 20.0f}), "ff000013ec");
	EXPECT_EQ(ColorUtils::Format("hot", {5, 0, 0, 1}), "<color=#4fb0000ff>hot</color>");
}

TEST(ColorUtilsTest, HexRoundTripsBytes)
{
	for (const char* text : {"000000ff", "12ab7f80", "ffffff00"})
	{
		EXPECT_EQ(ColorUtils::GetHEXA(ColorUtils::GetRGBA(text)), text);
	}
}

} // namespace
