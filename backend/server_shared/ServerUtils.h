#pragma once

#include "platform/runtime/Guid.h"
#include "platform/runtime/Ticks.h"

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::ServerShared
{

/// Hex text helpers.
struct StringUtils
{
	/// Every "-" removed, then each pair of hex digits (either case, high digit first) one byte. Throws
	/// std::invalid_argument for an odd digit count or a character that is not a hex digit.
	static std::vector<uint8_t> HexToBytes(std::string_view hex);
	/// Two lower-case hex digits per byte, no separators; "" for no bytes.
	static std::string ArrayToHex(std::span<const uint8_t> data);
};

/// Unix-time conversions.
struct TimeUtils
{
	/// 1970-01-01 00:00:00 UTC plus `timestamp` seconds. Throws platform::runtime::ArgumentOutOfRangeError outside
	/// the date-time range.
	static platform::runtime::DateTime ConvertFromUnixTimestamp(int64_t timestamp);
	/// Whole seconds from 1970-01-01 00:00:00 UTC to `date`, rounded down. DateTime is always UTC here, so no zone
	/// is ever mixed in; a local time must be converted with ConvertLocalToUnixTimestamp.
	static int64_t ConvertToUnixTimestamp(platform::runtime::DateTime date);
	/// The same for a local wall-clock time `local` whose zone is `utcOffset` ahead of UTC (converted to UTC first).
	static int64_t ConvertLocalToUnixTimestamp(platform::runtime::DateTime local,
	                                           platform::runtime::TimeSpan utcOffset);
};

/// The A/B test group rule.
struct AbTesting
{
	/// True when the first byte is even. Throws std::invalid_argument for no bytes.
	static bool IsInExperimentGroup(std::span<const uint8_t> playerId);
	/// The same rule over the GUID's 16 wire bytes.
	static bool IsInExperimentGroup(const platform::runtime::Guid& playerId);
};

/// Exception chains as text.
struct ExceptionExtensions
{
	/// "" for no exception; else "<what>" followed directly by Flatten of the nested exception
	/// (std::nested_exception), so a chain of three gives the three texts one after another.
	static std::string Flatten(const std::exception_ptr& error);
};

} // namespace TavrikLib::ServerShared
