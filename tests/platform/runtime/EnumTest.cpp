/*
 * Describes several enums with the macros and checks their names, values, printing and parsing.
 * The macros list the enumerators again by hand, and that list sets the order and the names the
 * functions can use. Flag enums differ from plain ones: they print and parse combinations as
 * comma-separated names. Values without a name fall back to their number, both ways.
 */
#include "platform/runtime/Enum.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zarnok_enum_test
{
// The signed 8-bit type and the gaps between values matter to the tests: 5 fits but has no name,
// Broken checks a negative value, and the range from -128 to 127 limits what can be parsed.
enum class Rarity : int8_t
{
	Broken = -1,
	Common = 0,
	Rare = 2,
	Epic = 3,
	Legendary = 7,
};
ZARNOK_DESCRIBE_ENUM(Rarity, Broken, Common, Rare, Epic, Legendary)

enum class Access : uint8_t
{
	None = 0,
	Read = 1,
	Write = 2,
	Execute = 4,
	ReadWrite = 3,
};
ZARNOK_DESCRIBE_FLAGS(Access, None, Read, Write, Execute, ReadWrite)

enum class Layer : uint32_t
{
	Ground = 1,
	Water = 8,
};
ZARNOK_DESCRIBE_FLAGS(Layer, Ground, Water)

struct Holder
{
	enum class State
	{
		Idle,
		Running,
	};
	ZARNOK_DESCRIBE_NESTED_ENUM(State, Idle, Running)
};
} // namespace zarnok_enum_test

namespace
{
using namespace platform::runtime;
using namespace zarnok_enum_test;

TEST(Enum, DescriptionKeepsDeclarationOrder)
{
	ASSERT_EQ(EnumValues<Rarity>().size(), 5u);
	EXPECT_EQ(EnumValues<Rarity>()[3], Rarity::Epic);
	EXPECT_EQ(EnumNames<Rarity>()[3], "Epic");
	EXPECT_FALSE(EnumIsFlags<Rarity>());
	EXPECT_TRUE(EnumIsFlags<Access>());
	EXPECT_EQ(EnumNames<Holder::State>()[1], "Running");
	EXPECT_EQ(EnumName(Rarity::Rare), "Rare");
	EXPECT_EQ(EnumName(static_cast<Rarity>(5)), std::nullopt);
	static_assert(!DescribedEnum<int>);
}

TEST(Enum, ToStringOfNamedUnnamedAndFlagValues)
{
	EXPECT_EQ(EnumToString(Rarity::Legendary), "Legendary");
	EXPECT_EQ(EnumToString(Rarity::Broken), "Broken");
	EXPECT_EQ(EnumToString(static_cast<Rarity>(5)), "5");
	EXPECT_EQ(EnumToString(static_cast<Rarity>(-7)), "-7");
	EXPECT_EQ(EnumToString(Holder::State::Running), "Running");

	struct Case
	{
		uint8_t bits;
		const char* expected;
	};
	// Names are chosen from the largest value down and printed in ascending order. For 7,
	// ReadWrite takes 3 and leaves 4 for Execute. For 13, Read and Execute would leave 8 without a
	// name, so the whole value is printed as a number and no partial list appears.
	const Case cases[] = {
		{0, "None"},
		{1, "Read"},
		{3, "ReadWrite"},     // a named combination wins over its parts
		{5, "Read, Execute"}, // ascending value order
		{6, "Write, Execute"},
		{7, "ReadWrite, Execute"}, // a combination takes its bits before its parts
		{8, "8"},                  // bits without a name print the number
		{13, "13"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(EnumToString(static_cast<Access>(c.bits)), c.expected) << int(c.bits);
	}
	EXPECT_EQ(EnumToString(static_cast<Layer>(0)), "0");
	EXPECT_EQ(EnumToString(static_cast<Layer>(9)), "Ground, Water");
	// All 32 bits are set, so the number must be printed as unsigned and not as -1.
	EXPECT_EQ(EnumToString(static_cast<Layer>(4294967295u)), "4294967295");
}

TEST(Enum, ParseNamesNumbersAndFailures)
{
	EXPECT_EQ(EnumParse<Rarity>("Epic", false), Rarity::Epic);
	EXPECT_EQ(EnumParse<Rarity>("  Rare ", false), Rarity::Rare);
	EXPECT_EQ(EnumParse<Rarity>("epic", false), std::nullopt);
	EXPECT_EQ(EnumParse<Rarity>("ePiC", true), Rarity::Epic);
	// A number is accepted if it fits the underlying type, even when no enumerator has that value.
	EXPECT_EQ(EnumParse<Rarity>("5", false), static_cast<Rarity>(5));
	EXPECT_EQ(EnumParse<Rarity>("-1", false), Rarity::Broken);
	EXPECT_EQ(EnumParse<Rarity>("+3", false), Rarity::Epic);
	EXPECT_EQ(EnumParse<Access>("Read, Execute", false), static_cast<Access>(5));
	EXPECT_EQ(EnumParse<Access>("write,read", true), Access::ReadWrite);
	EXPECT_EQ(EnumParse<Access>("255", false), static_cast<Access>(255));

	// Empty list parts are refused as well as unknown names. 128 and -129 lie just outside int8_t
	// and must fail instead of wrapping to another value. Case is ignored in the loop, so no text
	// fails merely because of its case.
	const char* rejected[] = {"",   "   ", "Mythic", "Epic,", ",Epic", "Epic,,Rare",
	                          "3x", "1.5", "+-1",    "128",   "-129",  "0x1"};
	for (const char* text : rejected)
	{
		EXPECT_EQ(EnumParse<Rarity>(text, true), std::nullopt) << text;
	}
	EXPECT_EQ(EnumParse<Access>("256", false), std::nullopt);
	EXPECT_EQ(EnumParse<Access>("-1", false), std::nullopt);
}

} // namespace
