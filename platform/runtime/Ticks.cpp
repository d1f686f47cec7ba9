/*
 * Does calendar and duration arithmetic on 64-bit counts of 100 ns ticks. A DateTime stores no
 * calendar fields: the getters and ToIsoString derive them through ToCivil, and FromParts goes the
 * other way with the same month tables. The private DateTime constructor does not validate, so
 * every path here checks the range before using it. Parsing and the DateTime factories report
 * failure as std::nullopt, while Add and the fractional TimeSpan factories throw.
 */
#include "platform/runtime/Ticks.h"

#include "platform/runtime/RuntimeErrors.h"

#include <array>
#include <cmath>

namespace platform::runtime
{

namespace
{

// 400 years hold 97 leap days: 400 * 365 + 97 = 146097. Four centuries of 36524 days come to one
// day less, which is why ToCivil has to clamp.
constexpr int64_t DaysPer400Years = 146097;
constexpr int64_t DaysPer100Years = 36524;
constexpr int64_t DaysPer4Years = 1461;
constexpr int64_t DaysPerYear = 365;

// Days before each month, for common and leap years.
constexpr std::array<int, 13> DaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// Entry month - 1 is the number of days before that month. The 13th entry is the length of the
// year; it ends the month search in ToCivil and lets DaysInMonth subtract neighbours for December
// too.
constexpr std::array<int, 13> DaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Year, Month, Day and DayOfYear all count from 1.
struct CivilDate
{
	int Year;
	int Month;
	int Day;
	int DayOfYear;
};

// Peels off whole cycles of 400, 100, 4 and 1 years, leaving the zero-based day of the year. Ticks
// must not be negative. Day 146096 gives y100 = 3, y4 = 24, y1 = 3 and 365 days left, which is
// 0400-12-31.
CivilDate ToCivil(int64_t ticks)
{
	int64_t days = ticks / TicksPerDay;
	const int64_t y400 = days / DaysPer400Years;
	days -= y400 * DaysPer400Years;
	int64_t y100 = days / DaysPer100Years;
	if (y100 == 4)
	{
		y100 = 3; // the last day of a 400-year cycle
	}
	days -= y100 * DaysPer100Years;
	// Needs no clamp: at most 36524 days are left here, and 25 four-year cycles would take 36525.
	const int64_t y4 = days / DaysPer4Years;
	days -= y4 * DaysPer4Years;
	int64_t y1 = days / DaysPerYear;
	if (y1 == 4)
	{
		y1 = 3; // the last day of a leap year
	}
	days -= y1 * DaysPerYear;
	const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
	const auto& table = DateTime::IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
	int month = 1;
	// Stops by month 12 at the latest, because the remaining days are below the last table entry,
	// the year's length.
	while (days >= table[static_cast<std::size_t>(month)])
	{
		++month;
	}
	return {year, month, static_cast<int>(days - table[static_cast<std::size_t>(month - 1)] + 1),
	        static_cast<int>(days + 1)};
}

TimeSpan FromUnits(double value, int64_t millisecondsPerUnit)
{
	const double milliseconds = value * static_cast<double>(millisecondsPerUnit);
	// Adding half a unit and then truncating in the cast rounds halves away from zero: 1.5 becomes
	// 2 and -1.5 becomes -2.
	const double rounded = milliseconds + (value >= 0 ? 0.5 : -0.5);
	// The largest whole number of milliseconds that fits the tick range.
	constexpr double Limit = static_cast<double>(INT64_MAX / TicksPerMillisecond);
	// NaN needs its own test because it compares false with both limits. The check must come
	// before the cast, as converting an out-of-range double to an integer is undefined.
	if (std::isnan(value) || rounded > Limit || rounded < -Limit)
	{
		throw ArgumentOutOfRangeError("TimeSpan overflowed because the duration is too long.");
	}
	return TimeSpan(static_cast<int64_t>(rounded) * TicksPerMillisecond);
}

// Rounds toward negative infinity for a positive divisor, where plain division truncates toward
// zero: -1 / 10 is 0, but this returns -1.
int64_t FloorDivide(int64_t value, int64_t divisor)
{
	const int64_t quotient = value / divisor;
	return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Pads with zeros on the left and never truncates a longer number. Callers pass non-negative
// values, since a minus sign would end up after the zeros.
void AppendDigits(std::string& out, int64_t value, int width)
{
	std::string digits = std::to_string(value);
	if (static_cast<int>(digits.size()) < width)
	{
		out.append(static_cast<std::size_t>(width) - digits.size(), '0');
	}
	out += digits;
}

// Reads exactly `count` decimal digits at `pos`.
std::optional<int> ReadFixed(std::string_view text, std::size_t& pos, int count)
{
	// Text that is too short leaves pos unchanged, but a non-digit found below has already been
	// passed. Callers must not resume from pos after a failure.
	if (pos + static_cast<std::size_t>(count) > text.size())
	{
		return std::nullopt;
	}
	int value = 0;
	for (int index = 0; index < count; ++index)
	{
		const char c = text[pos++];
		if (c < '0' || c > '9')
		{
			return std::nullopt;
		}
		value = value * 10 + (c - '0');
	}
	return value;
}

// Moves pos only on a match, so a caller can ignore the result to treat a character as optional.
bool Expect(std::string_view text, std::size_t& pos, char wanted)
{
	if (pos < text.size() && text[pos] == wanted)
	{
		++pos;
		return true;
	}
	return false;
}

} // namespace

TimeSpan TimeSpan::FromDays(double days)
{
	return FromUnits(days, TicksPerDay / TicksPerMillisecond);
}

TimeSpan TimeSpan::FromHours(double hours)
{
	return FromUnits(hours, TicksPerHour / TicksPerMillisecond);
}

TimeSpan TimeSpan::FromMinutes(double minutes)
{
	return FromUnits(minutes, TicksPerMinute / TicksPerMillisecond);
}

TimeSpan TimeSpan::FromSeconds(double seconds)
{
	return FromUnits(seconds, TicksPerSecond / TicksPerMillisecond);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds)
{
	return FromUnits(milliseconds, 1);
}

std::string TimeSpan::ToString() const
{
	std::string text;
	// Work on the magnitude as unsigned so that the most negative span still prints.
	uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
	if (ticks < 0)
	{
		text += '-';
	}
	const uint64_t days = magnitude / TicksPerDay;
	magnitude %= TicksPerDay;
	if (days != 0)
	{
		text += std::to_string(days) + '.';
	}
	// The whole days are already removed, so this is 0 to 23. For 937,840,050,000 ticks the text
	// is "1.02:03:04.0050000".
	AppendDigits(text, static_cast<int64_t>(magnitude / TicksPerHour), 2);
	text += ':';
	AppendDigits(text, static_cast<int64_t>(magnitude / TicksPerMinute % 60), 2);
	text += ':';
	AppendDigits(text, static_cast<int64_t>(magnitude / TicksPerSecond % 60), 2);
	if (const uint64_t fraction = magnitude % TicksPerSecond; fraction != 0)
	{
		text += '.';
		AppendDigits(text, static_cast<int64_t>(fraction), 7);
	}
	return text;
}

std::optional<DateTime> DateTime::FromTicks(int64_t ticks)
{
	if (ticks < 0 || ticks > MaxTicks)
	{
		return std::nullopt;
	}
	return DateTime(ticks);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond)
{
	// The month is checked before DaysInMonth uses it, and a second of 60 is refused, so leap
	// seconds have no representation.
	if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
	    hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
	{
		return std::nullopt;
	}
	// Counts the full years before this one, with their leap days. For 1970 that is 1969 * 365 +
	// 492 - 19 + 4 = 719162 days, matching UnixEpochTicks.
	const int64_t previousYears = year - 1;
	const auto& table = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
	const int64_t days = previousYears * 365 + previousYears / 4 - previousYears / 100 + previousYears / 400 +
	                     table[static_cast<std::size_t>(month - 1)] + day - 1;
	return DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
	                millisecond * TicksPerMillisecond);
}

std::optional<DateTime> DateTime::FromUnixSeconds(int64_t seconds)
{
	// Dividing the limits instead of multiplying the input keeps the check free of overflow. The
	// accepted range is -62135596800 to 253402300799.
	constexpr int64_t Lowest = -UnixEpochTicks / TicksPerSecond;
	constexpr int64_t Highest = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
	if (seconds < Lowest || seconds > Highest)
	{
		return std::nullopt;
	}
	return DateTime(UnixEpochTicks + seconds * TicksPerSecond);
}

std::optional<DateTime> DateTime::FromUnixMilliseconds(int64_t milliseconds)
{
	constexpr int64_t Lowest = -UnixEpochTicks / TicksPerMillisecond;
	constexpr int64_t Highest = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond;
	if (milliseconds < Lowest || milliseconds > Highest)
	{
		return std::nullopt;
	}
	return DateTime(UnixEpochTicks + milliseconds * TicksPerMillisecond);
}

int DateTime::Year() const
{
	// Each getter repeats the whole decomposition; code that needs several fields can call ToCivil
	// once, as ToIsoString does.
	return ToCivil(ticks).Year;
}

int DateTime::Month() const
{
	return ToCivil(ticks).Month;
}

int DateTime::Day() const
{
	return ToCivil(ticks).Day;
}

int DateTime::DayOfYear() const
{
	return ToCivil(ticks).DayOfYear;
}

int64_t DateTime::ToUnixSeconds() const
{
	// The floor matters before 1970: one tick before the epoch belongs to second -1, not 0.
	return FloorDivide(ticks - UnixEpochTicks, TicksPerSecond);
}

int64_t DateTime::ToUnixMilliseconds() const
{
	return FloorDivide(ticks - UnixEpochTicks, TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryAdd(TimeSpan span) const
{
	// Both operands are bounded (ticks by MaxTicks), so the check cannot overflow.
	if (span.Ticks() > MaxTicks - ticks || span.Ticks() < -ticks)
	{
		return std::nullopt;
	}
	return DateTime(ticks + span.Ticks());
}

DateTime DateTime::Add(TimeSpan span) const
{
	std::optional<DateTime> moved = TryAdd(span);
	if (!moved)
	{
		throw ArgumentOutOfRangeError("The added or subtracted value results in an un-representable DateTime.");
	}
	return *moved;
}

std::string DateTime::ToIsoString() const
{
	const CivilDate date = ToCivil(ticks);
	std::string text;
	text.reserve(28);
	AppendDigits(text, date.Year, 4);
	text += '-';
	AppendDigits(text, date.Month, 2);
	text += '-';
	AppendDigits(text, date.Day, 2);
	text += 'T';
	AppendDigits(text, Hour(), 2);
	text += ':';
	AppendDigits(text, Minute(), 2);
	text += ':';
	AppendDigits(text, Second(), 2);
	text += '.';
	// The fraction is written even when zero, unlike in TimeSpan::ToString, so all results have 28
	// characters and sort as text in time order.
	AppendDigits(text, ticks % TicksPerSecond, 7);
	text += 'Z';
	return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text)
{
	std::size_t pos = 0;
	// The steps run on after a failure and are judged together below; this works because both
	// helpers check the bounds of the text themselves.
	const std::optional<int> year = ReadFixed(text, pos, 4);
	const bool dash1 = Expect(text, pos, '-');
	const std::optional<int> month = ReadFixed(text, pos, 2);
	const bool dash2 = Expect(text, pos, '-');
	const std::optional<int> day = ReadFixed(text, pos, 2);
	const bool separator = Expect(text, pos, 'T');
	const std::optional<int> hour = ReadFixed(text, pos, 2);
	const bool colon1 = Expect(text, pos, ':');
	const std::optional<int> minute = ReadFixed(text, pos, 2);
	const bool colon2 = Expect(text, pos, ':');
	const std::optional<int> second = ReadFixed(text, pos, 2);
	if (!year || !dash1 || !month || !dash2 || !day || !separator || !hour || !colon1 || !minute || !colon2 || !second)
	{
		return std::nullopt;
	}
	int64_t fraction = 0;
	if (Expect(text, pos, '.'))
	{
		int digits = 0;
		// Stops after seven digits; an eighth stays unread and makes the end-of-text check fail.
		while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 7)
		{
			fraction = fraction * 10 + (text[pos++] - '0');
			++digits;
		}
		if (digits == 0)
		{
			return std::nullopt;
		}
		// Scales the fraction to ticks: ".5" reads as 5 with one digit, and six more factors of
		// ten give 5,000,000.
		for (; digits < 7; ++digits)
		{
			fraction *= 10;
		}
	}
	Expect(text, pos, 'Z');
	if (pos != text.size())
	{
		return std::nullopt;
	}
	// FromParts rejects impossible dates such as 2023-02-30. The fraction is below one second, so
	// adding it cannot pass MaxTicks.
	std::optional<DateTime> whole = FromParts(*year, *month, *day, *hour, *minute, *second, 0);
	return whole ? whole->TryAdd(TimeSpan(fraction)) : std::nullopt;
}

bool DateTime::IsLeapYear(int year)
{
	return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month)
{
	if (month < 1 || month > 12)
	{
		return 0;
	}
	const auto& table = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
	// For February of a leap year this is 60 - 31 = 29.
	return table[static_cast<std::size_t>(month)] - table[static_cast<std::size_t>(month - 1)];
}

} // namespace platform::runtime
