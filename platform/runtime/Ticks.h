#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::runtime
{

/// Tick units: 100 ns.
inline constexpr int64_t TicksPerMillisecond = 10'000;
inline constexpr int64_t TicksPerSecond = 10'000'000;
inline constexpr int64_t TicksPerMinute = 600'000'000;
inline constexpr int64_t TicksPerHour = 36'000'000'000;
inline constexpr int64_t TicksPerDay = 864'000'000'000;

/// A signed duration in 100 ns ticks.
class TimeSpan
{
public:
	constexpr TimeSpan() = default;
	explicit constexpr TimeSpan(int64_t spanTicks) : ticks(spanTicks) {}

	/// The empty span.
	static constexpr TimeSpan Zero() { return TimeSpan(); }
	/// A span of `spanTicks` 100 ns ticks.
	static constexpr TimeSpan FromTicks(int64_t spanTicks) { return TimeSpan(spanTicks); }
	/// Whole units; no overflow check beyond int64 (callers stay within about 29,000 years).
	static constexpr TimeSpan FromWholeDays(int64_t days) { return TimeSpan(days * TicksPerDay); }
	static constexpr TimeSpan FromWholeHours(int64_t hours) { return TimeSpan(hours * TicksPerHour); }
	static constexpr TimeSpan FromWholeMinutes(int64_t minutes) { return TimeSpan(minutes * TicksPerMinute); }
	static constexpr TimeSpan FromWholeSeconds(int64_t seconds) { return TimeSpan(seconds * TicksPerSecond); }
	static constexpr TimeSpan FromWholeMilliseconds(int64_t milliseconds)
	{
		return TimeSpan(milliseconds * TicksPerMillisecond);
	}

	/// Fractional units, rounded to the nearest whole millisecond (halves away from zero), as the managed runtime
	/// the game was written for does. Throws ArgumentOutOfRangeError for NaN or a result outside the tick range.
	static TimeSpan FromDays(double days);
	static TimeSpan FromHours(double hours);
	static TimeSpan FromMinutes(double minutes);
	static TimeSpan FromSeconds(double seconds);
	static TimeSpan FromMilliseconds(double milliseconds);

	/// The length in 100 ns ticks.
	constexpr int64_t Ticks() const { return ticks; }
	/// Components (truncated toward zero, negative for negative spans): days, then hours 0..23 etc.
	constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
	constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
	constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
	constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
	constexpr int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
	/// Totals as doubles (tick count times the reciprocal of the unit, as the managed runtime computes them).
	double TotalDays() const { return static_cast<double>(ticks) * (1.0 / TicksPerDay); }
	double TotalHours() const { return static_cast<double>(ticks) * (1.0 / TicksPerHour); }
	double TotalMinutes() const { return static_cast<double>(ticks) * (1.0 / TicksPerMinute); }
	double TotalSeconds() const { return static_cast<double>(ticks) * (1.0 / TicksPerSecond); }
	double TotalMilliseconds() const { return static_cast<double>(ticks) * (1.0 / TicksPerMillisecond); }

	/// The absolute value.
	constexpr TimeSpan Duration() const { return TimeSpan(ticks < 0 ? -ticks : ticks); }

	/// The constant text form "[-][d.]hh:mm:ss[.fffffff]".
	std::string ToString() const;

	friend constexpr TimeSpan operator+(TimeSpan left, TimeSpan right) { return TimeSpan(left.ticks + right.ticks); }
	friend constexpr TimeSpan operator-(TimeSpan left, TimeSpan right) { return TimeSpan(left.ticks - right.ticks); }
	friend constexpr TimeSpan operator-(TimeSpan span) { return TimeSpan(-span.ticks); }
	friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
	int64_t ticks = 0;
};

enum class DayOfWeek
{
	Sunday,
	Monday,
	Tuesday,
	Wednesday,
	Thursday,
	Friday,
	Saturday,
};

/// A point in time: 100 ns ticks since 0001-01-01 00:00:00, UTC, no zone. Valid ticks are 0..MaxTicks
/// (9999-12-31 23:59:59.9999999); every conversion that would leave that range fails.
class DateTime
{
public:
	static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
	/// Ticks of 1970-01-01 00:00:00.
	static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

	/// 0001-01-01 00:00:00.
	constexpr DateTime() = default;

	/// The first valid point, 0001-01-01 00:00:00.
	static constexpr DateTime MinValue() { return DateTime(); }
	/// The last valid point, 9999-12-31 23:59:59.9999999.
	static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

	/// The date-time of `ticks`; std::nullopt outside 0..MaxTicks.
	static std::optional<DateTime> FromTicks(int64_t ticks);
	/// The date-time of a calendar date and time; std::nullopt for an invalid date or time (year 1..9999, month
	/// 1..12, day within the month, hour 0..23, minute and second 0..59, millisecond 0..999).
	static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
	                                         int millisecond);
	/// Seconds or milliseconds since 1970-01-01 UTC; std::nullopt outside the valid range.
	static std::optional<DateTime> FromUnixSeconds(int64_t seconds);
	static std::optional<DateTime> FromUnixMilliseconds(int64_t milliseconds);

	/// 100 ns ticks since 0001-01-01, 0..MaxTicks.
	constexpr int64_t Ticks() const { return ticks; }
	/// 1..9999.
	int Year() const;
	/// 1..12.
	int Month() const;
	/// 1..31.
	int Day() const;
	/// 1..366.
	int DayOfYear() const;
	/// 0001-01-01 was a Monday.
	::platform::runtime::DayOfWeek DayOfWeek() const
	{
		return static_cast<::platform::runtime::DayOfWeek>((ticks / TicksPerDay + 1) % 7);
	}
	/// Time-of-day fields: hour 0..23, minute and second 0..59, millisecond 0..999.
	int Hour() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
	int Minute() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
	int Second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
	int Millisecond() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
	/// Whole days since 0001-01-01.
	constexpr int64_t CalendarDay() const { return ticks / TicksPerDay; }
	/// Midnight of the same day.
	DateTime Date() const { return DateTime(ticks - ticks % TicksPerDay); }
	/// The time since midnight.
	TimeSpan TimeOfDay() const { return TimeSpan(ticks % TicksPerDay); }

	/// Whole seconds / milliseconds since 1970-01-01 (floor; negative before it).
	int64_t ToUnixSeconds() const;
	int64_t ToUnixMilliseconds() const;

	/// This point moved by `span`; std::nullopt when the result leaves the valid range.
	std::optional<DateTime> TryAdd(TimeSpan span) const;
	/// This point moved by `span`. Throws ArgumentOutOfRangeError when the result leaves the valid range.
	DateTime Add(TimeSpan span) const;

	/// ISO-8601 UTC text with seven fraction digits, e.g. "2024-01-31T12:00:00.0000000Z".
	std::string ToIsoString() const;
	/// Parses "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1 to 7 digits and an optional "Z"; std::nullopt for
	/// anything else (other zones, missing fields, invalid dates).
	static std::optional<DateTime> ParseIso(std::string_view text);

	/// Gregorian leap years (every fourth, except centuries not divisible by 400).
	static bool IsLeapYear(int year);
	/// 28..31; 0 for a month outside 1..12.
	static int DaysInMonth(int year, int month);

	friend TimeSpan operator-(DateTime left, DateTime right) { return TimeSpan(left.ticks - right.ticks); }
	friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
	explicit constexpr DateTime(int64_t validTicks) : ticks(validTicks) {}

	int64_t ticks = 0;
};

} // namespace platform::runtime
