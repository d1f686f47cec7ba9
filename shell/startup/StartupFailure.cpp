/*
 * Reports a fatal start-up error on standard error and in the log, then requests the quit; Stop
 * itself returns to its caller.
 */
#include "shell/startup/StartupFailure.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace Zarnok
{

void StartupFailure::Stop(const std::string& message)
{
	std::fprintf(stderr, "zarnok: the start-up failed: %s\n", message.c_str());
	std::fflush(stderr);
	platform::core::Log::Error("The start-up failed: " + message);
	platform::core::FrameLoop::RequestQuit(ExitCode);
}

} // namespace Zarnok
