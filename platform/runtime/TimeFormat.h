#pragma once

#include "platform/runtime/Ticks.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::runtime
{

/// Invariant-culture text of a time span.
/// Standard: "" / "c" / "t" / "T" give "[-][d.]hh:mm:ss[.fffffff]"; "g" gives "[-][d:]h:mm:ss[.FFFFFFF]"; "G" gives
/// "[-]d:hh:mm:ss.fffffff". Custom: "d".."dddddddd" days, "h"/"hh" hours, "m"/"mm" minutes, "s"/"ss" seconds,
/// "f".."fffffff" fraction, "F".."FFFFFFF" fraction without trailing zeros; literals only quoted ('..' or "..") or
/// escaped ("mm\:ss"); "%h" for a single specifier. Custom formats print magnitudes without a sign.
/// Returns std::nullopt for any other character or an over-long specifier.
std::optional<std::string> FormatTimeSpan(TimeSpan span, std::string_view format);

/// Invariant-culture text of a date-time (UTC). Standard: "" / "G" "MM/dd/yyyy HH:mm:ss", "d" "MM/dd/yyyy",
/// "D" "dddd, dd MMMM yyyy", "f", "F", "g", "M", "o" (ISO with seven fraction digits and "Z"), "R", "s", "t", "T",
/// "u", "U", "Y". Custom: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss, f.. F.. (up to 7),
/// t tt, K, z zz zzz, ":" "/", quotes, "\" escapes, "%"; other characters are copied. Returns std::nullopt for an
/// unknown standard letter, an unclosed quote, a trailing "\" or more than seven fraction digits.
std::optional<std::string> FormatDateTime(DateTime time, std::string_view format);

} // namespace platform::runtime
