#pragma once

#include <span>
#include <string_view>

namespace BadWordsData
{

/// English obscene and sexual words and phrases, lower case as written (some with blanks, digits or hyphens).
std::span<const std::string_view> English();
/// Russian obscene words and stems in Cyrillic, their Latin transliterations and a few English and German swear
/// words, lower case as written.
std::span<const std::string_view> Russian();

} // namespace BadWordsData
