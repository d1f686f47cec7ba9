#pragma once

#include "platform/runtime/Ticks.h"

#include <string>
#include <string_view>

namespace TavrikLib::Utils
{

/// Texts of time spans with composite formats (invariant culture).
struct FormatTime
{
	/// "{0:D1}:{1:D2}:{2:D2}" with the whole total hours (truncated towards zero), the minutes and the seconds
	/// components: 25 h 3 min 4 s gives "25:03:04".
	static std::string Format(platform::runtime::TimeSpan span);
	/// A day or longer: longFormat with {0} = days, {1} = hours components; otherwise shortFormat with {0} = hours,
	/// {1} = minutes, {2} = seconds components. A bad format comes back unformatted (and is reported to the
	/// installed format error handler).
	static std::string FormatAuto(platform::runtime::TimeSpan remaining, std::string_view shortFormat,
	                              std::string_view longFormat);
};

} // namespace TavrikLib::Utils
