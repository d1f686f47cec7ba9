/*
 * Stateless helpers that put this program's error rules on top of the runtime's hex and date-time
 * conversions: an empty optional from the runtime becomes an exception here. The experiment-group
 * rule and the flattening of exception chains stand on their own.
 */
#include "backend/server_shared/ServerUtils.h"

#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TextEncoding.h"

#include <stdexcept>

namespace TavrikLib::ServerShared
{

std::vector<uint8_t> StringUtils::HexToBytes(std::string_view hex)
{
	std::string digits;
	digits.reserve(hex.size());
	for (const char c : hex)
	{
		// Hyphens are dropped wherever they stand, so "01-AB" and "0-1AB" both give the bytes 1
		// and 171.
		if (c != '-')
		{
			digits.push_back(c);
		}
	}
	std::optional<std::vector<uint8_t>> bytes = platform::runtime::FromHex(digits);
	if (!bytes)
	{
		throw std::invalid_argument("not an even number of hex digits: " + std::string(hex));
	}
	return std::move(*bytes);
}

std::string StringUtils::ArrayToHex(std::span<const uint8_t> data)
{
	return platform::runtime::ToHex(data);
}

platform::runtime::DateTime TimeUtils::ConvertFromUnixTimestamp(int64_t timestamp)
{
	const std::optional<platform::runtime::DateTime> date = platform::runtime::DateTime::FromUnixSeconds(timestamp);
	if (!date)
	{
		throw platform::runtime::ArgumentOutOfRangeError("timestamp");
	}
	return *date;
}

int64_t TimeUtils::ConvertToUnixTimestamp(platform::runtime::DateTime date)
{
	return date.ToUnixSeconds();
}

int64_t TimeUtils::ConvertLocalToUnixTimestamp(platform::runtime::DateTime local, platform::runtime::TimeSpan utcOffset)
{
	const int64_t ticks = local.Ticks() - utcOffset.Ticks() - platform::runtime::DateTime::UnixEpochTicks;
	const int64_t seconds = ticks / platform::runtime::TicksPerSecond;
	// Division truncates toward zero, so a negative remainder needs one second less to round down:
	// one tick before the epoch gives quotient 0 and result -1.
	return ticks % platform::runtime::TicksPerSecond < 0 ? seconds - 1 : seconds;
}

bool AbTesting::IsInExperimentGroup(std::span<const uint8_t> playerId)
{
	if (playerId.empty())
	{
		throw std::invalid_argument("a player id needs at least one byte");
	}
	return playerId[0] % 2 == 0;
}

bool AbTesting::IsInExperimentGroup(const platform::runtime::Guid& playerId)
{
	return IsInExperimentGroup(playerId.ToByteArray());
}

std::string ExceptionExtensions::Flatten(const std::exception_ptr& error)
{
	if (!error)
	{
		return "";
	}
	try
	{
		std::rethrow_exception(error);
	}
	catch (const std::exception& caught)
	{
		// An exception thrown with std::throw_with_nested derives from both types, which this cast
		// detects. The recursion ends at an exception without a nested part, at a null nested
		// pointer, or at a thrown object that is not a std::exception.
		const auto* nested = dynamic_cast<const std::nested_exception*>(&caught);
		return caught.what() + (nested != nullptr ? Flatten(nested->nested_ptr()) : std::string());
	}
	catch (...)
	{
		return "unknown exception";
	}
}

} // namespace TavrikLib::ServerShared
