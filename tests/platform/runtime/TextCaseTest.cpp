/*
 * Runs each text through both case mappings, covering ASCII, Cyrillic, a letter without a
 * single-character capital, characters of four bytes and an invalid byte.
 */
#include "platform/runtime/TextCase.h"

#include <gtest/gtest.h>

namespace
{
using namespace platform::runtime;

TEST(TextCase, SimpleInvariantCaseMapping)
{
	struct Case
	{
		const char* text;
		const char* lower;
		const char* upper;
	};
	// Literals are split after some escapes because a hex escape takes in every hex digit that
	// follows, so an adjacent e or B would become part of it.
	const Case cases[] = {
		{"Hello World 42", "hello world 42", "HELLO WORLD 42"},
		{"\xD0\x81\xD0\xBB\xD0\x9A\xD0\x90", "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0",
	     "\xD0\x81\xD0\x9B\xD0\x9A\xD0\x90"}, // ЁлКА
		{"Stra\xC3\x9F"
	     "e",
	     "stra\xC3\x9F"
	     "e",
	     "STRA\xC3\x9F"
	     "E"},                                                        // ß keeps one code point
		{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"}, // Deseret letters outside the BMP
		{"a\xFF"
	     "B",
	     "a\xEF\xBF\xBD"
	     "b",
	     "A\xEF\xBF\xBD"
	     "B"}, // ill-formed byte replaced
		{"", "", ""},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(ToLowerInvariant(c.text), c.lower) << c.text;
		EXPECT_EQ(ToUpperInvariant(c.text), c.upper) << c.text;
	}
}

} // namespace
