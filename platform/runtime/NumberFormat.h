#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::runtime
{

/// Invariant-culture number text (decimal point ".", group separator ",", "-" sign, "NaN", "Infinity",
/// "-Infinity"). Formats:
/// - "" or "G": integers in plain decimal; floats with up to 7 significant digits, doubles up to 15, trailing zeros
///   dropped, exponent form ("1E+07", "1.5E-06") when the decimal exponent is below -4 or at least the precision.
///   "Gn": n significant digits. "R": the shortest of 15/17 (double) or 7/9 (float) digits that reads back exactly.
/// - "Dn" (integers only): at least n digits. "Xn"/"xn" (integers only): hexadecimal of the 64-bit two's complement.
/// - "Fn" fixed, "Nn" fixed with groups of three, "Pn" percent ("50.00 %"), "En" exponent ("1.234560E+003");
///   n defaults to 2 (6 for E).
/// - anything else is a custom format (see detail::FormatCustomNumber), e.g. "#0", "#00", "#0.0", "#0.#", "0.0".
/// Floats are first rounded to 7 significant digits (doubles to 15), then to the format's decimals with halves away
/// from zero; a value that rounds to zero prints without a sign. Every function returns std::nullopt for a standard
/// format letter the type does not support.
std::optional<std::string> FormatInt64(int64_t value, std::string_view format);
std::optional<std::string> FormatUInt64(uint64_t value, std::string_view format);
std::optional<std::string> FormatDouble(double value, std::string_view format);
std::optional<std::string> FormatFloat(float value, std::string_view format);

/// Default text of a float: up to 7 significant digits, e.g. "0.1", "0.3333333", "1E+07", "1.5E-06".
std::string FloatToString(float value);
/// Default text of a double: up to 15 significant digits.
std::string DoubleToString(double value);

} // namespace platform::runtime
