/*
 * Decides whether a word is listed by turning it into a bare lower-case form and looking that up
 * in a set. The set is built from both word lists on the first lookup, through the same Normalize,
 * and then kept for the process.
 */
#include "libs/utils/BadWordsFilter.h"

#include "libs/utils/internal/BadWordsData.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <set>

namespace
{

// Both lists, normalised like the words they are compared with, so entries written with blanks, digits or
// hyphens still match.
const std::set<std::string, std::less<>>& NormalisedEntries()
{
	static const std::set<std::string, std::less<>> entries = []
	{
		std::set<std::string, std::less<>> result;
		for (std::string_view entry : BadWordsData::English())
		{
			result.insert(BadWordsFilter::Normalize(entry));
		}
		for (std::string_view entry : BadWordsData::Russian())
		{
			result.insert(BadWordsFilter::Normalize(entry));
		}
		// An entry of nothing but blanks, hyphens or digits normalises to empty text, which is no
		// word to match.
		result.erase(std::string());
		return result;
	}();
	return entries;
}

} // namespace

bool BadWordsFilter::IsBadWord(std::string_view word)
{
	const std::string normalised = Normalize(word);
	// "12-3" normalises to empty and is answered false without touching the set.
	return !normalised.empty() && NormalisedEntries().contains(normalised);
}

std::string BadWordsFilter::Normalize(std::string_view word)
{
	icu::UnicodeString text =
		icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
	text.toLower(icu::Locale::getRoot());
	icu::UnicodeString kept;
	// Steps by code point, so a surrogate pair is tested and copied as one character.
	for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
	{
		const UChar32 c = text.char32At(i);
		if (c == U' ' || c == U'-' || u_isdigit(c))
		{
			continue;
		}
		kept.append(c);
	}
	std::string result;
	kept.toUTF8String(result);
	return result;
}
