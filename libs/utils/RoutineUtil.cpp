/*
 * Runs waits as coroutines. The two callback helpers start a file-local routine on the host
 * component and return its handle, while the real-time wait is returned for the caller to start or
 * await.
 */
#include "libs/utils/RoutineUtil.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace TavrikLib::Utils
{

using platform::core::Routine;

namespace
{

// callBack is taken by value so that the coroutine frame owns it while suspended; a reference
// could dangle once WaitForEndFrame has returned.
Routine WaitForEndFrameRoutine(std::function<void()> callBack)
{
	co_await platform::core::WaitEndOfFrame{};
	if (callBack)
	{
		callBack();
	}
}

Routine WaitForDelay(float delay, std::function<void()> callBack)
{
	co_await platform::core::WaitSeconds{delay};
	if (callBack)
	{
		callBack();
	}
}

} // namespace

Routine RoutineUtil::WaitForRealSeconds(float time)
{
	const float start = platform::core::Time::RealtimeSinceStartup();
	// The test precedes the wait, so the routine ends on the first check at or past the limit and
	// may overrun it by a frame.
	while (platform::core::Time::RealtimeSinceStartup() - start < time)
	{
		co_await platform::core::WaitFrame{};
	}
}

platform::core::RoutineHandle RoutineUtil::WaitForEndFrame(platform::core::Component& host,
                                                           std::function<void()> callBack)
{
	return host.StartRoutine(WaitForEndFrameRoutine(std::move(callBack)));
}

platform::core::RoutineHandle RoutineUtil::DelayMethod(platform::core::Component& host, float delay,
                                                       std::function<void()> callBack)
{
	return host.StartRoutine(WaitForDelay(delay, std::move(callBack)));
}

} // namespace TavrikLib::Utils
