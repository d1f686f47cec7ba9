#pragma once

#include "platform/core/Routine.h"

#include <functional>

namespace platform::core
{
class Component;
}

namespace TavrikLib::Utils
{

/// Waits and delayed calls for resumable routines.
struct RoutineUtil
{
	/// A routine (to start or await) that ends once `time` seconds of real time, unaffected by the time scale, have
	/// passed since its first step; checked once per frame. time <= 0 ends at the first step.
	static platform::core::Routine WaitForRealSeconds(float time);
	/// Starts on host a routine that calls callBack (when set) after rendering of the current frame.
	static platform::core::RoutineHandle WaitForEndFrame(platform::core::Component& host,
	                                                     std::function<void()> callBack);
	/// Starts on host a routine that calls callBack (when set) after delay seconds of scaled game time.
	static platform::core::RoutineHandle DelayMethod(platform::core::Component& host, float delay,
	                                                 std::function<void()> callBack);
};

} // namespace TavrikLib::Utils
