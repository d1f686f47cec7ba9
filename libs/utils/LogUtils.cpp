/*
 * Joins the frame count and a copy of msg, which needs no terminator, into one line.
 */
#include "libs/utils/LogUtils.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <string>

namespace TavrikLib::Utils
{

void LogUtils::FrameLog(std::string_view msg)
{
	platform::core::Log::Info(std::to_string(platform::core::Time::FrameCount()) + " >> " + std::string(msg));
}

} // namespace TavrikLib::Utils
