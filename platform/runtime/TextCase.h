#pragma once

#include <string>
#include <string_view>

namespace platform::runtime
{

/// Culture-invariant lower case of UTF-8 text by Unicode simple case mapping (one code point to one, so lengths in
/// code points never change; "Ё" becomes "ё", "ß" stays). Ill-formed input is replaced by U+FFFD first.
std::string ToLowerInvariant(std::string_view utf8);

/// Culture-invariant upper case by Unicode simple case mapping ("ё" becomes "Ё", "ß" stays).
std::string ToUpperInvariant(std::string_view utf8);

} // namespace platform::runtime
