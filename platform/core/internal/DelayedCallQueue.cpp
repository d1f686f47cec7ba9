/*
 * Stores calls with a due time on the scaled or unscaled frame clock and runs those whose time has
 * come when RunDue() is called. An empty Action marks a call as finished or cancelled; such
 * entries stay in place until the end of the pass, where they are removed in one go.
 */
#include "platform/core/internal/DelayedCallQueue.h"

#include "platform/core/Assert.h"
#include "platform/core/Clock.h"
#include "platform/core/internal/CallbackGuard.h"
#include "platform/core/internal/TimeState.h"

#include <algorithm>
#include <utility>

namespace platform::core::internal
{
namespace
{

std::int64_t Now(const TimeState& time, DelayClock clock)
{
	return clock == DelayClock::Scaled ? time.GameTimeNanoseconds() : time.UnscaledTimeNanoseconds();
}

template <typename Calls>
auto FindCall(Calls& calls, DelayedCallId id)
{
	// Ids only grow and removal keeps the order, so the list is sorted for a binary search.
	const auto found = std::lower_bound(calls.begin(), calls.end(), id,
	                                    [](const auto& call, DelayedCallId value) { return call.Id < value; });
	return found != calls.end() && found->Id == id && found->Action ? found : calls.end();
}

} // namespace

DelayedCallId DelayedCallQueue::Add(float seconds, std::function<void()> action, DelayedCallOptions options)
{
	Assert(static_cast<bool>(action), "A delayed call needs an action");
	// Negative delays count as 0: due on the next pass.
	const std::int64_t delay = std::max<std::int64_t>(0, DelayToNanoseconds(seconds));
	calls.push_back(
		Call{++lastId, Now(time, options.Clock) + delay, std::move(action), options.Clock, options.Cancellable});
	return lastId;
}

bool DelayedCallQueue::Cancel(DelayedCallId id)
{
	const auto found = FindCall(calls, id);
	if (found == calls.end() || !found->Cancellable)
	{
		return false;
	}
	// Not erased here, because an action may cancel calls while RunDue() walks the list by index.
	found->Action = nullptr;
	return true;
}

void DelayedCallQueue::CancelAll()
{
	for (Call& call : calls)
	{
		if (call.Cancellable)
		{
			call.Action = nullptr;
		}
	}
}

bool DelayedCallQueue::IsPending(DelayedCallId id) const
{
	return FindCall(calls, id) != calls.end();
}

void DelayedCallQueue::RunDue()
{
	const std::size_t count = calls.size();
	for (std::size_t i = 0; i < count; ++i)
	{
		Call& call = calls[i];
		if (!call.Action || Now(time, call.Clock) < call.Due)
		{
			continue;
		}
		// Moved out first: the action may schedule more calls, which can move the vector.
		std::function<void()> action = std::move(call.Action);
		// A moved-from std::function may still hold something, so it is emptied for the removal
		// below.
		call.Action = nullptr;
		GuardedCall("delayed call", action);
	}
	std::erase_if(calls, [](const Call& call) { return !call.Action; });
}

} // namespace platform::core::internal
