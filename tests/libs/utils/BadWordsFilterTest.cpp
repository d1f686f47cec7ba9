#include "libs/utils/BadWordsFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct WordCase
{
	std::string word;
	bool bad;
};

TEST(BadWordsFilter, FindsListedWordsThroughCaseBlanksDigitsAndHyphens)
{
	const WordCase cases[] = {
		{"bastard", true},
		{"BASTARD", true},
		{"b a s t a r d", true},
		{"ba5st4ard", true},
		{"bas-tard", true},
		{"B-a 5s t-A-r-D", true},
		{"\xD0\xA1\xD0\xA3\xD0\x9A\xD0\x90", true},      // Cyrillic upper case, lower-cased through Unicode
		{"\xD1\x81 \xD1\x83-\xD0\xBA 1 \xD0\xB0", true}, // Cyrillic with blank, hyphen and digit
		{"\xD0\x81\xD0\x91", true},                      // "Ё" lower-cases to the listed "ё"
		{"suka", true},                                  // transliteration
		{"arschloch", true},                             // German entry of the second list
	};
	for (const WordCase& c : cases)
	{
		EXPECT_EQ(BadWordsFilter::IsBadWord(c.word), c.bad) << c.word;
	}
}

TEST(BadWordsFilter, EntriesWrittenWithBlanksDigitsOrHyphensMatch)
{
	// Listed as "sh1t", "blow job", "cock-sucker" and "2 girls 1 cup": normalised at load, so they match.
	EXPECT_TRUE(BadWordsFilter::IsBadWord("sh1t"));
	EXPECT_TRUE(BadWordsFilter::IsBadWord("sh7t"));
	EXPECT_TRUE(BadWordsFilter::IsBadWord("blow job"));
	EXPECT_TRUE(BadWordsFilter::IsBadWord("blowjob"));
	EXPECT_TRUE(BadWordsFilter::IsBadWord("cock-sucker"));
	EXPECT_TRUE(BadWordsFilter::IsBadWord("girlscup"));
}

TEST(BadWordsFilter, OnlyWholeWordsCount)
{
	const WordCase cases[] = {
		{"xbastard", false},   {"bastardx", false}, {"classic", false},
		{"Scunthorpe", false}, {"hello", false},    {"Player_1", false},
	};
	for (const WordCase& c : cases)
	{
		EXPECT_EQ(BadWordsFilter::IsBadWord(c.word), c.bad) << c.word;
	}
}

TEST(BadWordsFilter, EmptyOrSeparatorOnlyTextsAreNotBad)
{
	for (const char* word : {"", "   ", "123", "- 4 -", "\xD9\xA3"}) // the last is an Arabic-Indic digit
	{
		EXPECT_FALSE(BadWordsFilter::IsBadWord(word)) << word;
	}
}

TEST(BadWordsFilter, NormalizeLowersAndStripsSeparators)
{
	EXPECT_EQ(BadWordsFilter::Normalize("Ab C-1d"), "abcd");
	EXPECT_EQ(BadWordsFilter::Normalize("\xD0\x81\xD0\x96"), "\xD1\x91\xD0\xB6"); // "ЁЖ" -> "ёж"
	EXPECT_EQ(BadWordsFilter::Normalize("a_b.c"), "a_b.c");
}

} // namespace
