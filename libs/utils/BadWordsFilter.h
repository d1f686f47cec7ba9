#pragma once

#include <string>
#include <string_view>

/// Tells whether a single word or short name (a nickname) is one of the built-in obscene words, English or
/// Russian (Cyrillic and transliterated). Only whole words count: a text that merely contains one is not bad.
class BadWordsFilter
{
public:
	/// True when Normalize(word) equals a normalised entry of either list. Invalid UTF-8 never matches.
	static bool IsBadWord(std::string_view word);

	/// word lower-cased (Unicode, root locale) with every blank " ", every hyphen "-" and every decimal digit
	/// (any script) removed. The lists' entries are normalised the same way when first used.
	static std::string Normalize(std::string_view word);
};
