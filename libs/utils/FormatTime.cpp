/*
 * Turns time spans into text, either as running hours or in a format picked by length.
 */
#include "libs/utils/FormatTime.h"

#include "platform/runtime/Format.h"

namespace TavrikLib::Utils
{

std::string FormatTime::Format(platform::runtime::TimeSpan span)
{
	// Total hours keep whole days in the count, where the hours component would restart after 23.
	const auto totalHours = static_cast<int64_t>(span.TotalHours());
	return platform::runtime::Format("{0:D1}:{1:D2}:{2:D2}", totalHours, span.Minutes(), span.Seconds());
}

std::string FormatTime::FormatAuto(platform::runtime::TimeSpan remaining, std::string_view shortFormat,
                                   std::string_view longFormat)
{
	// Exactly 24 hours takes the long format; 23:59:59 and negative spans take the short one.
	if (remaining.TotalDays() >= 1.0)
	{
		return platform::runtime::Format(longFormat, remaining.Days(), remaining.Hours());
	}
	return platform::runtime::Format(shortFormat, remaining.Hours(), remaining.Minutes(), remaining.Seconds());
}

} // namespace TavrikLib::Utils
