#pragma once

#include "backend/server_shared/stats/GraphiteClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace TavrikLib::ServerShared
{

/// Where a service sends its statistics. There is no built-in server: the host comes from the configuration.
struct TavrikStatsSettings
{
	std::string Host;
	int32_t Port = 2003;
};

/// Statistics of one service process: every counter is prefixed with "<service>.<machine>.h<directory hash>" and
/// sent to Graphite stamped with the current time.
class TavrikStatsClient
{
public:
	/// The same as the constructor.
	static std::unique_ptr<TavrikStatsClient> Create(std::string_view serviceName, const TavrikStatsSettings& settings,
	                                                 const platform::runtime::IClock& utcClock);

	/// Connects to the configured server and builds the prefix from this machine's name and the working directory,
	/// logging both at debug level. Throws std::invalid_argument for an empty host or a bad port.
	TavrikStatsClient(std::string_view serviceName, const TavrikStatsSettings& settings,
	                  const platform::runtime::IClock& utcClock);

	/// Sends "<prefix>.<statName>" with `value`, stamped with the current time.
	void SendStat(std::string_view statName, const StatValue& value);
	/// "<service>.<machine>.h<directory hash>".
	const std::string& Prefix() const { return prefix; }

	/// "<serviceName>.<machineName>.h<CRC-32 of the UTF-8 directory, unsigned decimal>".
	static std::string MakePrefix(std::string_view serviceName, std::string_view machineName,
	                              std::string_view directory);

private:
	std::string prefix;
	GraphiteClient graphiteClient;
};

} // namespace TavrikLib::ServerShared
