#pragma once

#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

namespace TavrikLib::ServerShared
{

/// A statistics value: any number, bool or text (see platform::runtime::FormatArg).
using StatValue = platform::runtime::FormatArg;

/// The text of a statistics value with the invariant culture: floats and doubles as a double with at most 15
/// significant digits and a full stop, everything else in its ordinary text form. Independent of the locale.
std::string StatValueText(const StatValue& value);

/// Reports named numeric counters.
class StatsClient
{
public:
	/// `utcClock` stamps sends without a timestamp; it must outlive the client.
	explicit StatsClient(const platform::runtime::IClock& utcClock) : clock(utcClock) {}
	virtual ~StatsClient() = default;
	StatsClient(const StatsClient&) = delete;
	StatsClient& operator=(const StatsClient&) = delete;

	/// Reports `value` of `counter` at `timestamp` (Unix seconds).
	virtual void SendStat(std::string_view counter, const StatValue& value, int64_t timestamp) = 0;
	/// Reports `value` of `counter` stamped with the clock's current time.
	void SendStat(std::string_view counter, const StatValue& value);

protected:
	const platform::runtime::IClock& clock;
};

/// Writes each sample as one line "'<counter>': '<value>' (<timestamp>)" to a stream, the value in its ordinary
/// invariant text form. Thread-safe.
class ConsoleStatsClient final : public StatsClient
{
public:
	/// `output` defaults to standard output; it must outlive the client.
	explicit ConsoleStatsClient(const platform::runtime::IClock& utcClock);
	ConsoleStatsClient(const platform::runtime::IClock& utcClock, std::ostream& output);

	using StatsClient::SendStat;
	void SendStat(std::string_view counter, const StatValue& value, int64_t timestamp) override;

private:
	std::mutex writeSync;
	std::ostream& output;
};

} // namespace TavrikLib::ServerShared
