/*
 * Checks a float color's conversions to bytes and to hex text and back, then its arithmetic and
 * equality. Bytes are the common ground: hex text holds one byte per channel, so the parsing and
 * round-trip tests compare colors after converting them to Color32. Parsing reports failure
 * through an empty optional, which the tests check before reading the value.
 */
#include "platform/math/Color.h"

#include "platform/math/Color32.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>

namespace platform::math
{
namespace
{

TEST(Color, ToColor32RoundsAndClamps)
{
	struct Case
	{
		float Channel;
		uint8_t Expected;
	};
	// Channels are scaled by 255 and rounded, not truncated: 0.999 gives 254.745 and so 255, while
	// 0.998 gives 254.49 and so 254. NaN has to map to a fixed byte because casting it to an
	// integer is undefined behaviour.
	const Case cases[] = {
		{0.0f, 0},
		{1.0f, 255},
		{0.5f, 128}, // 127.5 goes to the even 128
		{0.2f, 51},
		{0.1f, 26},
		{0.998f, 254},
		{0.999f, 255},
		{-0.3f, 0},
		{1.7f, 255},
		{std::numeric_limits<float>::quiet_NaN(), 0},
		{std::numeric_limits<float>::infinity(), 255},
	};
	for (const Case& c : cases)
	{
		const Color32 bytes = static_cast<Color32>(Color(c.Channel, c.Channel, c.Channel, c.Channel));
		EXPECT_EQ(bytes, Color32(c.Expected, c.Expected, c.Expected, c.Expected)) << c.Channel;
	}
}

TEST(Color, EveryByteSurvivesARoundTrip)
{
	// The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
	for (int value = 0; value <= 255; ++value)
	{
		const uint8_t byte = static_cast<uint8_t>(value);
		// Green runs against red and blue and never equals them, so swapping it with either would
		// show.
		const Color32 original(byte, static_cast<uint8_t>(255 - value), byte, 255);
		EXPECT_EQ(static_cast<Color32>(Color(original)), original) << value;
	}
	EXPECT_TRUE(Color(Color32(255, 0, 51, 0)) == Color(1.0f, 0.0f, 0.2f, 0.0f));
}

TEST(Color, ToHexWritesUpperCaseRrggbbaa)
{
	EXPECT_EQ(Color(1.0f, 0.0f, 0.5f, 1.0f).ToHex(), "FF0080FF");
	EXPECT_EQ(Color::Clear().ToHex(), "00000000");
	EXPECT_EQ(Color(2.0f, -1.0f, 0.2f, 0.1f).ToHex(), "FF00331A"); // clamped, rounded
}

TEST(Color, FromHexAcceptsSixOrEightDigitsWithOptionalHash)
{
	struct Case
	{
		const char* Text;
		Color32 Expected;
	};
	// Six digits leave alpha at 255; with eight, the last pair sets it, as in 40 hex = 64.
	const Case cases[] = {
		{"FF0080", {255, 0, 128, 255}},     {"#FF0080", {255, 0, 128, 255}}, {"ff008040", {255, 0, 128, 64}},
		{"#aBcDeF12", {171, 205, 239, 18}}, {"00000000", {0, 0, 0, 0}},
	};
	for (const Case& c : cases)
	{
		const std::optional<Color> color = Color::FromHex(c.Text);
		ASSERT_TRUE(color.has_value()) << c.Text;
		EXPECT_EQ(static_cast<Color32>(*color), c.Expected) << c.Text;
	}
}

TEST(Color, FromHexRejectsMalformedText)
{
	// Several rows have a valid length and fail only on a character, such as the sign in "-F0080"
	// or the x in "0xFF0080". The last row is built with an explicit count of 6 to keep its
	// embedded NUL, where a plain C string would end after "FF00".
	const std::string rejects[] = {
		"",
		"#",
		"FF00",
		"FF0080F",
		"FF0080FF0",
		"GG0080",
		"#FF 080",
		"##FF0080",
		"0xFF0080",
		"FF0080#",
		"-F0080",
		"FF00 80",
		" FF0080",
		std::string("FF00\0"
	                "80",
	                6),
	};
	for (const std::string& text : rejects)
	{
		EXPECT_FALSE(Color::FromHex(text).has_value()) << "'" << text << "'";
	}
}

TEST(Color, HexRoundTrip)
{
	for (const Color color : {Color::White(), Color::Yellow(), Color(0.25f, 0.5f, 0.75f, 0.3f), Color::Clear()})
	{
		const std::optional<Color> parsed = Color::FromHex(color.ToHex());
		ASSERT_TRUE(parsed.has_value());
		// The floats themselves may differ after the trip: 0.25 becomes byte 64, which reads back
		// as about 0.251.
		EXPECT_EQ(static_cast<Color32>(*parsed), static_cast<Color32>(color)) << color.ToHex();
		EXPECT_EQ(parsed->ToHex(), color.ToHex());
	}
}

TEST(Color, TintLerpAndAlpha)
{
	// The product is taken per channel, alpha included: green is 0.5 * 0.5 = 0.25 and alpha 1 *
	// 0.5 = 0.5.
	const Color tinted = Color(1.0f, 0.5f, 0.2f, 1.0f) * Color(0.5f, 0.5f, 1.0f, 0.5f);
	EXPECT_TRUE(tinted == Color(0.5f, 0.25f, 0.2f, 0.5f));
	EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1.0f));
	EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 4.0f) == Color::White());
	EXPECT_TRUE(Color::Red().WithAlpha(0.25f) == Color(1.0f, 0.0f, 0.0f, 0.25f));
	EXPECT_TRUE(Color(0.1f, 0.2f, 0.3f) == Color(0.1f, 0.2f, 0.3f, 1.0f));
	// Alpha takes part in equality, even when red, green and blue match.
	EXPECT_FALSE(Color::White() == Color::White().WithAlpha(0.99f));
}

} // namespace
} // namespace platform::math
