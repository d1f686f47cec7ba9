#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime
{

/// The code point that replaces ill-formed input.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

/// UTF-8 to UTF-16. Ill-formed input never fails: each maximal ill-formed subsequence (a stray continuation byte,
/// a truncated or overlong sequence, an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

/// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

/// The UTF-16 little-endian bytes of a UTF-8 text (two bytes per unit, no byte-order mark); ill-formed input is
/// replaced as in Utf8ToUtf16.
std::vector<uint8_t> Utf16LeBytes(std::string_view utf8);

/// The number of UTF-16 units of a UTF-8 text (what a managed string's length counts), without converting it.
std::size_t Utf16Length(std::string_view utf8);

/// True when `utf8` is well-formed UTF-8.
bool IsValidUtf8(std::string_view utf8);

/// Base64 with the standard alphabet ("+", "/") and "=" padding; no line breaks.
std::string ToBase64(std::span<const uint8_t> bytes);

/// Strict Base64 decode: the length is a multiple of 4, only alphabet characters, padding only at the end (at most
/// two), unused bits of the last character zero, no whitespace. Anything else gives std::nullopt.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);

/// Two lower-case hex digits per byte, no separators.
std::string ToHex(std::span<const uint8_t> bytes);

/// Decodes pairs of hex digits (either case); an odd length or any other character gives std::nullopt.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text);

} // namespace platform::runtime
