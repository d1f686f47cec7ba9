/*
 * Turns time spans and date-times into text by walking a format string one run of equal characters
 * at a time. The two public functions first sort out the format: an empty or one-character format
 * is a standard one, and longer text goes to the matching custom formatter. Date-time standard
 * letters are only shorthand for a custom pattern, so both kinds end in the same loop, while the
 * standard time span forms are built separately. The custom loops share the helpers for padding,
 * fractions and quotes, append to a local string and return std::nullopt at the first error, so
 * partial text is not returned.
 */
#include "platform/runtime/TimeFormat.h"

#include <array>
#include <cstdlib>

namespace platform::runtime
{

namespace
{

// Indexed from zero, so a month number has to be reduced by one. The three-letter forms are cut
// from these names.
constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

// Pads with zeros up to `width` but does not shorten: 5 at width 2 gives "05", 123 at width 2
// stays "123". Values should not be negative, since the minus sign counts as a digit and zeros
// would go before it.
void AppendPadded(std::string& out, int64_t value, int width)
{
	const std::string digits = std::to_string(value);
	if (static_cast<int>(digits.size()) < width)
	{
		out.append(static_cast<std::size_t>(width) - digits.size(), '0');
	}
	out += digits;
}

// The first `count` digits of a 7-digit tick fraction; `trim` drops trailing zeros ("F" specifiers).
std::string FractionDigits(int64_t fractionTicks, int count, bool trim)
{
	std::string digits;
	// Padding to seven digits comes before the cut, because leading zeros carry the place value:
	// 1200000 ticks with `count` 3 give "120", or "12" when trimmed, and 500 ticks give "000", or
	// nothing. `count` must not exceed 7, or resize would add null characters.
	AppendPadded(digits, fractionTicks, 7);
	digits.resize(static_cast<std::size_t>(count));
	while (trim && !digits.empty() && digits.back() == '0')
	{
		digits.pop_back();
	}
	return digits;
}

std::size_t RepeatCount(std::string_view format, std::size_t pos)
{
	std::size_t end = pos;
	while (end < format.size() && format[end] == format[pos])
	{
		++end;
	}
	return end - pos;
}

// Copies a quoted literal starting at the quote at `pos`; false when it is not closed.
bool AppendQuoted(std::string& out, std::string_view format, std::size_t& pos)
{
	// Only the same quote character closes the literal, so the other kind can stand inside it, and
	// a backslash there is plain text. On failure `out` and `pos` are unchanged.
	const std::size_t close = format.find(format[pos], pos + 1);
	if (close == std::string_view::npos)
	{
		return false;
	}
	out.append(format.substr(pos + 1, close - pos - 1));
	pos = close + 1;
	return true;
}

std::optional<std::string> CustomTimeSpan(TimeSpan span, std::string_view format)
{
	// INT64_MIN has no positive counterpart in 64 bits, so INT64_MAX stands in for its magnitude,
	// one tick short.
	const TimeSpan magnitude = span.Ticks() == INT64_MIN ? TimeSpan(INT64_MAX) : span.Duration();
	std::string out;
	std::size_t pos = 0;
	while (pos < format.size())
	{
		const char c = format[pos];
		const std::size_t count = RepeatCount(format, pos);
		const int width = static_cast<int>(count);
		switch (c)
		{
			case 'd':
				if (count > 8)
				{
					return std::nullopt;
				}
				// Days are the whole total and are not cut to the width: 12 days print as "12" for
				// "d" and "012" for "ddd".
				AppendPadded(out, magnitude.Ticks() / TicksPerDay, width);
				break;
			case 'h':
			case 'm':
			case 's':
			{
				if (count > 2)
				{
					return std::nullopt;
				}
				const int value = c == 'h' ? magnitude.Hours() : (c == 'm' ? magnitude.Minutes() : magnitude.Seconds());
				AppendPadded(out, value, width);
				break;
			}
			case 'f':
			case 'F':
				if (count > 7)
				{
					return std::nullopt;
				}
				out += FractionDigits(magnitude.Ticks() % TicksPerSecond, width, c == 'F');
				break;
			case '\'':
			case '"':
				if (!AppendQuoted(out, format, pos))
				{
					return std::nullopt;
				}
				// AppendQuoted has already moved `pos` past the closing quote; leaving the switch
				// with break would add `count` on top and skip text.
				continue;
			case '\\':
				if (pos + 1 >= format.size())
				{
					return std::nullopt;
				}
				out += format[pos + 1];
				pos += 2;
				continue;
			case '%':
				// "%h": one specifier on its own; the rest of the text continues normally.
				if (pos + 1 >= format.size() || format[pos + 1] == '%')
				{
					return std::nullopt;
				}
				// Steps over the percent sign alone, so the next round reads the specifier. The
				// prefix is needed because FormatTimeSpan rejects a lone "h" before it gets here.
				pos += 1;
				continue;
			default:
				// Separators are not copied as they are in CustomDateTime: "hh:mm" fails, while
				// "hh\:mm" works.
				return std::nullopt;
		}
		pos += count;
	}
	return out;
}

// One day, 2:03:04 and a half second give "1:2:03:04.5" in the short form and "1:02:03:04.5000000"
// in the long one. The sign comes from `span`, since the magnitude has lost it.
std::string GeneralTimeSpan(TimeSpan span, bool isLong)
{
	const TimeSpan magnitude = span.Ticks() == INT64_MIN ? TimeSpan(INT64_MAX) : span.Duration();
	std::string out = span.Ticks() < 0 ? "-" : "";
	const int64_t days = magnitude.Ticks() / TicksPerDay;
	if (isLong || days != 0)
	{
		out += std::to_string(days) + ':';
	}
	AppendPadded(out, magnitude.Hours(), isLong ? 2 : 1);
	out += ':';
	AppendPadded(out, magnitude.Minutes(), 2);
	out += ':';
	AppendPadded(out, magnitude.Seconds(), 2);
	// The long form keeps all seven digits, so only the short form can end up with an empty
	// fraction and no point.
	const std::string fraction = FractionDigits(magnitude.Ticks() % TicksPerSecond, 7, !isLong);
	if (!fraction.empty())
	{
		out += '.' + fraction;
	}
	return out;
}

// Returns a pattern for CustomDateTime, or an empty view for an unknown letter, which
// FormatDateTime turns into std::nullopt. Quotes protect literal text: without them the "M" in
// "GMT" would print the month.
std::string_view StandardDatePattern(char letter)
{
	switch (letter)
	{
		case 'd':
			return "MM/dd/yyyy";
		case 'D':
			return "dddd, dd MMMM yyyy";
		case 'f':
			return "dddd, dd MMMM yyyy HH:mm";
		case 'F':
		case 'U':
			return "dddd, dd MMMM yyyy HH:mm:ss";
		case 'g':
			return "MM/dd/yyyy HH:mm";
		case 'G':
			return "MM/dd/yyyy HH:mm:ss";
		case 'm':
		case 'M':
			return "MMMM dd";
		case 'o':
		case 'O':
			return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
		case 'r':
		case 'R':
			return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
		case 's':
			return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
		case 't':
			return "HH:mm";
		case 'T':
			return "HH:mm:ss";
		case 'u':
			return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
		case 'y':
		case 'Y':
			return "yyyy MMMM";
		default:
			return {};
	}
}

std::optional<std::string> CustomDateTime(DateTime time, std::string_view format)
{
	std::string out;
	std::size_t pos = 0;
	while (pos < format.size())
	{
		const char c = format[pos];
		const std::size_t count = RepeatCount(format, pos);
		const int width = static_cast<int>(count);
		switch (c)
		{
			case 'd':
				if (count <= 2)
				{
					AppendPadded(out, time.Day(), width);
				}
				else
				{
					// The table starts at Sunday, so DayOfWeek has to count from Sunday as 0.
					// Three letters give the short name, four or more the full one.
					const std::string_view name = DayNames[static_cast<std::size_t>(time.DayOfWeek())];
					out += count == 3 ? name.substr(0, 3) : name;
				}
				break;
			case 'M':
				if (count <= 2)
				{
					AppendPadded(out, time.Month(), width);
				}
				else
				{
					const std::string_view name = MonthNames[static_cast<std::size_t>(time.Month() - 1)];
					out += count == 3 ? name.substr(0, 3) : name;
				}
				break;
			case 'y':
				// Year 2005 gives "5" for "y", "05" for "yy", "2005" for "yyyy" and "02005" for
				// "yyyyy".
				AppendPadded(out, count <= 2 ? time.Year() % 100 : time.Year(), width);
				break;
			case 'h':
				// Maps 0 to 12, 12 to 12 and 13 to 1. Runs longer than two act like two instead of
				// failing.
				AppendPadded(out, (time.Hour() + 11) % 12 + 1, std::min(width, 2));
				break;
			case 'H':
				AppendPadded(out, time.Hour(), std::min(width, 2));
				break;
			case 'm':
				AppendPadded(out, time.Minute(), std::min(width, 2));
				break;
			case 's':
				AppendPadded(out, time.Second(), std::min(width, 2));
				break;
			case 'f':
			case 'F':
			{
				if (count > 7)
				{
					return std::nullopt;
				}
				const std::string digits = FractionDigits(time.Ticks() % TicksPerSecond, width, c == 'F');
				// Only "F" can yield no digits. The test looks at the output, so a point that came
				// from a quoted literal is removed as well.
				if (digits.empty() && !out.empty() && out.back() == '.')
				{
					out.pop_back(); // "ss.FFF" with no fraction drops the point too
				}
				out += digits;
				break;
			}
			case 't':
				out += std::string_view(time.Hour() < 12 ? "AM" : "PM").substr(0, count == 1 ? 1 : 2);
				break;
			case 'g':
				out += "A.D.";
				break;
			case 'K':
				out += std::string(count, 'Z');
				break;
			case 'z':
				// The offset is fixed at zero because the time is taken as UTC; no conversion
				// happens here.
				out += count == 1 ? "+0" : (count == 2 ? "+00" : "+00:00");
				break;
			case '\'':
			case '"':
				if (!AppendQuoted(out, format, pos))
				{
					return std::nullopt;
				}
				continue;
			case '\\':
				if (pos + 1 >= format.size())
				{
					return std::nullopt;
				}
				// Only one character is escaped: in "\hh" the first "h" is copied and the second
				// is still an hour specifier.
				out += format[pos + 1];
				pos += 2;
				continue;
			case '%':
				if (pos + 1 >= format.size() || format[pos + 1] == '%')
				{
					return std::nullopt;
				}
				pos += 1;
				continue;
			default:
				out.append(count, c);
				break;
		}
		pos += count;
	}
	return out;
}

} // namespace

std::optional<std::string> FormatTimeSpan(TimeSpan span, std::string_view format)
{
	if (format.empty() || format == "c" || format == "t" || format == "T")
	{
		return span.ToString();
	}
	if (format == "g" || format == "G")
	{
		return GeneralTimeSpan(span, format == "G");
	}
	// Any other single character is an unknown standard format, not a custom one.
	if (format.size() == 1)
	{
		return std::nullopt;
	}
	return CustomTimeSpan(span, format);
}

std::optional<std::string> FormatDateTime(DateTime time, std::string_view format)
{
	if (format.empty())
	{
		return CustomDateTime(time, StandardDatePattern('G'));
	}
	if (format.size() == 1)
	{
		// One character is looked up as a standard letter, so "d" gives the whole date while "%d"
		// gives the day of the month.
		const std::string_view pattern = StandardDatePattern(format[0]);
		return pattern.empty() ? std::nullopt : CustomDateTime(time, pattern);
	}
	return CustomDateTime(time, format);
}

} // namespace platform::runtime
