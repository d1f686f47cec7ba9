#pragma once

#include "platform/core/DelayedCall.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::core::internal
{

class TimeState;

/// Pending delayed calls of one engine, in scheduling order (id order).
class DelayedCallQueue
{
public:
	explicit DelayedCallQueue(const TimeState& frameClocks) : time(frameClocks) {}

	DelayedCallId Add(float seconds, std::function<void()> action, DelayedCallOptions options);
	bool Cancel(DelayedCallId id);
	void CancelAll();
	bool IsPending(DelayedCallId id) const;
	/// Runs every call that is due, in id order; calls scheduled meanwhile wait for the next pass.
	void RunDue();

private:
	struct Call
	{
		DelayedCallId Id = 0;
		std::int64_t Due = 0;
		std::function<void()> Action; // empty once run or cancelled
		DelayClock Clock = DelayClock::Scaled;
		bool Cancellable = true;
	};

	const TimeState& time;
	std::vector<Call> calls;
	DelayedCallId lastId = 0;
};

} // namespace platform::core::internal
