/*
 * Turns statistics values into text and supplies the sending parts that need no network. A send
 * without a timestamp reads the clock and forwards to the virtual overload, so a derived client
 * implements only that one.
 */
#include "backend/server_shared/stats/StatsClient.h"

#include "backend/server_shared/ServerUtils.h"

#include <iostream>

namespace TavrikLib::ServerShared
{

std::string StatValueText(const StatValue& value)
{
	const auto& stored = value.Get();
	// A float is widened first, so its binary error shows within the 15 digits: 0.1f gives
	// 0.100000001490116.
	if (const float* single = std::get_if<float>(&stored))
	{
		return StatValue(static_cast<double>(*single)).ToText("G15").value_or("");
	}
	if (std::holds_alternative<double>(stored))
	{
		return value.ToText("G15").value_or("");
	}
	return value.ToText("").value_or("");
}

void StatsClient::SendStat(std::string_view counter, const StatValue& value)
{
	SendStat(counter, value, TimeUtils::ConvertToUnixTimestamp(clock.UtcNow()));
}

ConsoleStatsClient::ConsoleStatsClient(const platform::runtime::IClock& utcClock)
	: ConsoleStatsClient(utcClock, std::cout)
{
}

ConsoleStatsClient::ConsoleStatsClient(const platform::runtime::IClock& utcClock, std::ostream& stream)
	: StatsClient(utcClock)
	, output(stream)
{
}

void ConsoleStatsClient::SendStat(std::string_view counter, const StatValue& value, int64_t timestamp)
{
	const std::string line = platform::runtime::Format("'{0}': '{1}' ({2})", counter, value, timestamp);
	// The line is formatted before locking; the lock keeps lines from different threads from
	// mixing.
	std::lock_guard lock(writeSync);
	output << line << '\n';
	output.flush();
}

} // namespace TavrikLib::ServerShared
