/*
 * Pins down text clean-up helpers through literal pairs of input and expected output. The helpers
 * are static and work on their argument alone, so the cases do not depend on order. Empty input
 * gives empty output in the helpers tested with it.
 */
#include "libs/utils/StringExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct TextCase
{
	std::string input;
	std::string expected;
};

TEST(StringExtensions, TrunctiateKeepsShortTextsAndCutsWholeCharacters)
{
	EXPECT_EQ(StringExtensions::Trunctiate("abc", 5), "abc");
	EXPECT_EQ(StringExtensions::Trunctiate("abc", 3), "abc");
	EXPECT_EQ(StringExtensions::Trunctiate("abc", 2), "ab");
	EXPECT_EQ(StringExtensions::Trunctiate("abc", 0), "");
	EXPECT_EQ(StringExtensions::Trunctiate("", 2), "");
	// Two Cyrillic letters are four bytes; the cut never splits one.
	EXPECT_EQ(StringExtensions::Trunctiate("\xD0\xB6\xD1\x91x", 2), "\xD0\xB6\xD1\x91");
	// The limit counts characters, not bytes: one letter keeps two bytes. A cut by bytes would
	// leave a lone lead byte, which is not valid UTF-8.
	EXPECT_EQ(StringExtensions::Trunctiate("\xD0\xB6\xD1\x91x", 1), "\xD0\xB6");
}

TEST(StringExtensions, RemoveClonePostfixRemovesEveryOccurrence)
{
	EXPECT_EQ(StringExtensions::RemoveClonePostfix("Unit(Clone)"), "Unit");
	EXPECT_EQ(StringExtensions::RemoveClonePostfix("Unit(Clone)(Clone)"), "Unit");
	EXPECT_EQ(StringExtensions::RemoveClonePostfix("A(Clone)B"), "AB");
	// The match is case-sensitive, so a lower-case suffix stays.
	EXPECT_EQ(StringExtensions::RemoveClonePostfix("Unit(clone)"), "Unit(clone)");
}

TEST(StringExtensions, TrimNotNumericSymbolsKeepsTheDigitSpan)
{
	// Keeps everything from the first digit to the last, including letters between them: a1b2c
	// gives 1b2. Text without digits comes back whole.
	const TextCase cases[] = {
		{"xy12z", "12"}, {"xy1", "1"}, {"xyz", "xyz"}, {"", ""}, {"a1b2c", "1b2"}, {"42", "42"},
	};
	for (const TextCase& c : cases)
	{
		EXPECT_EQ(StringExtensions::TrimNotNumericSymbols(c.input), c.expected) << c.input;
	}
}

TEST(StringExtensions, RemoveCharsExceptLastKeepsOnlyTheLastSeparator)
{
	// The earlier point is dropped as a thousands separator would be, and the last one stays as
	// the decimal point.
	EXPECT_EQ(StringExtensions::RemoveCharsExceptLast("1.234.5", "."), "1234.5");
	EXPECT_EQ(StringExtensions::RemoveCharsExceptLast("1.234.567.8", "."), "1234567.8");
	EXPECT_EQ(StringExtensions::RemoveCharsExceptLast("1.5", "."), "1.5");
	EXPECT_EQ(StringExtensions::RemoveCharsExceptLast("1234", "."), "1234");
	EXPECT_EQ(StringExtensions::RemoveCharsExceptLast("   ", "."), "   ");
	EXPECT_EQ(StringExtensions::RemoveCharsExceptLast("", "."), "");
	// A longer separator is matched as a unit, so the first pair of colons goes and the last pair
	// stays.
	EXPECT_EQ(StringExtensions::RemoveCharsExceptLast("a::b::c", "::"), "ab::c");
}

TEST(StringExtensions, RemoveNotNumericSymbolsTurnsCommasIntoPoints)
{
	// Points are kept and commas become points, so 1,234.50 ends up with two of them;
	// RemoveCharsExceptLast can then reduce it to 1234.50. The minus sign is dropped with the
	// other symbols, and text without digits becomes empty.
	const TextCase cases[] = {
		{"1,5 kg", "1.5"}, {"", ""}, {"$ 1,234.50", "1.234.50"}, {"abc", ""}, {"-7", "7"},
	};
	for (const TextCase& c : cases)
	{
		EXPECT_EQ(StringExtensions::RemoveNotNumericSymbols(c.input), c.expected) << c.input;
	}
}

} // namespace
