#pragma once

#include <string>

namespace Zarnok
{

/// Ends a start-up that cannot go on: the message goes to standard error and the log, and the frame loop is asked
/// to quit with exit code 1 instead of running on without a game.
class StartupFailure
{
public:
	static constexpr int ExitCode = 1;

	static void Stop(const std::string& message);
};

} // namespace Zarnok
