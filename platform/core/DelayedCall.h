#pragma once

#include <cstdint>
#include <functional>

namespace platform::core
{

/// Which clock a delay counts.
enum class DelayClock
{
	Scaled,   // game time: frozen while the time scale is 0
	Unscaled, // real frame time, whatever the time scale
};

struct DelayedCallOptions
{
	DelayClock Clock = DelayClock::Scaled;
	/// False: Cancel and CancelAll leave the call alone; it always runs.
	bool Cancellable = true;
};

/// Identifies a scheduled call; 0 is never handed out.
using DelayedCallId = std::uint64_t;

/// Calls a function once after a delay, in the routine pass of the frame loop (after the routines), in the order
/// scheduled among calls due in the same frame. Works on the current engine; main thread only. A call that throws
/// is logged.
class DelayedCall
{
public:
	/// Schedules action for the first frame in which seconds of the chosen clock have passed since now (a delay of
	/// 0 or less runs in the next routine pass). Asserts on an empty action.
	static DelayedCallId After(float seconds, std::function<void()> action, DelayedCallOptions options);
	/// Drops a pending cancellable call. False when it already ran, is unknown, or is not cancellable.
	static bool Cancel(DelayedCallId id);
	/// Drops every pending cancellable call.
	static void CancelAll();
	/// True while the call waits.
	static bool IsPending(DelayedCallId id);
};

} // namespace platform::core
