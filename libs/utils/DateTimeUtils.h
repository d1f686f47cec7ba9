#pragma once

#include "platform/runtime/Ticks.h"

#include <cstdint>

namespace TavrikLib::Utils
{

/// Unix time of date-times.
struct DateTimeUtils
{
	/// Seconds from 1970-01-01 00:00:00 to dateTime as it reads (no zone conversion), truncated towards zero.
	static constexpr int64_t TotalSeconds(platform::runtime::DateTime dateTime)
	{
		return (dateTime.Ticks() - platform::runtime::DateTime::UnixEpochTicks) / platform::runtime::TicksPerSecond;
	}
};

} // namespace TavrikLib::Utils
