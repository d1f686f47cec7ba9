/*
 * Builds the name prefix that tells one service process's counters from another's, and puts it in
 * front of each counter handed to the Graphite client. The constructor gathers the machine name
 * and working directory, feeds them to MakePrefix and keeps the result, so later sends only join
 * strings. Failures to read either input are absorbed by the helpers and do not stop construction.
 */
#include "backend/server_shared/stats/TavrikStatsClient.h"

#include "backend/protocol/Crc32.h"
#include "platform/core/Log.h"
#include "platform/runtime/Format.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <span>
#include <system_error>

namespace TavrikLib::ServerShared
{

namespace
{

std::string MachineName()
{
	std::array<char, 256> name{};
	// One byte less than the array is offered, so the zero-filled last byte still ends the string
	// when the name is cut.
	if (::gethostname(name.data(), name.size() - 1) != 0)
	{
		return "unknown";
	}
	return std::string(name.data());
}

std::string WorkingDirectory()
{
	std::error_code error;
	// The error_code overload reports failure without throwing, for example when the directory has
	// been deleted.
	const auto directory = std::filesystem::current_path(error);
	return error ? std::string() : directory.string();
}

} // namespace

std::unique_ptr<TavrikStatsClient> TavrikStatsClient::Create(std::string_view serviceName,
                                                             const TavrikStatsSettings& settings,
                                                             const platform::runtime::IClock& utcClock)
{
	return std::make_unique<TavrikStatsClient>(serviceName, settings, utcClock);
}

TavrikStatsClient::TavrikStatsClient(std::string_view serviceName, const TavrikStatsSettings& settings,
                                     const platform::runtime::IClock& utcClock)
	: graphiteClient(settings.Host, settings.Port, utcClock)
{
	const std::string machine = MachineName();
	const std::string directory = WorkingDirectory();
	prefix = MakePrefix(serviceName, machine, directory);
	platform::core::Log::Named("TavrikStatsClient")
		.Debug("Machine name: " + machine + ", dir: " + directory + ", stats prefix: " + prefix + ".");
}

void TavrikStatsClient::SendStat(std::string_view statName, const StatValue& value)
{
	graphiteClient.SendStat(prefix + "." + std::string(statName), value);
}

std::string TavrikStatsClient::MakePrefix(std::string_view serviceName, std::string_view machineName,
                                          std::string_view directory)
{
	const auto* bytes = reinterpret_cast<const uint8_t*>(directory.data());
	const uint32_t hash = Crc32::Compute(std::span<const uint8_t>(bytes, directory.size()));
	// A service "shop" on "node1" whose directory hashes to 1234 gets "shop.node1.h1234".
	return platform::runtime::Format("{0}.{1}.h{2}", serviceName, machineName, hash);
}

} // namespace TavrikLib::ServerShared
