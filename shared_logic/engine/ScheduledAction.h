#pragma once

#include "libs/utils/Event.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

/// The engine side of module events: the delivery hook lists the Execute of every event created against it, in
/// creation order. The command processor invokes OnExecuteScheduled once after each successful command; the
/// engine invokes OnDiscardScheduled after a failed one, so subscribers never see events of a command whose
/// changes were undone.
class IScheduledActionCaller
{
public:
	virtual ~IScheduledActionCaller() = default;
	/// The delivery hook: one Execute per event, in creation order.
	virtual Event<>& OnExecuteScheduled() = 0;
	/// Drops every event's pending calls; raised by the engine when a command fails.
	virtual Event<>& OnDiscardScheduled() = 0;
};

/// A module event whose calls are queued while a command runs and delivered after it by the delivery hook.
/// Args holds 0 to 4 argument types; argument values are copied into the queue. Delivery order: event by event in
/// creation order, within one event in schedule order. A handler that schedules the same event again is served in
/// the same loop; a nested delivery pass started by a handler returns at once for an event already delivering.
/// A handler that throws drops the event's remaining pending calls and the error leaves Execute. Main thread only.
template <class... Args>
class ScheduledAction
{
	static_assert(sizeof...(Args) <= 4, "scheduled actions take at most four arguments");

public:
	using Handler = typename Event<Args...>::Handler;

	/// Appends this event's Execute (and its discard) to the caller's hooks. The caller must outlive the event.
	explicit ScheduledAction(IScheduledActionCaller& caller)
	{
		caller.OnExecuteScheduled().Add(platform::runtime::BindMethod<&ScheduledAction::Execute>(this));
		caller.OnDiscardScheduled().Add(platform::runtime::BindMethod<&ScheduledAction::Discard>(this));
	}
	ScheduledAction(const ScheduledAction&) = delete;
	ScheduledAction& operator=(const ScheduledAction&) = delete;

	/// Appends handler; the same handler twice is called twice per call.
	void Subscribe(Handler handler) { callbacks.Add(std::move(handler)); }
	/// Removes the last entry equal to handler; an unknown handler changes nothing.
	void Unsubscribe(const Handler& handler) { callbacks.Remove(handler); }

	/// Queues one call with these arguments (copied).
	void Schedule(Args... args)
	{
		if constexpr (sizeof...(Args) == 0)
		{
			++pendingCount;
		}
		else
		{
			calls.emplace_back(std::move(args)...);
		}
	}

	/// Delivers the pending calls, counted afresh before each step, to the handlers present at each call.
	void Execute()
	{
		if (inExec || PendingCount() == 0)
		{
			return;
		}
		inExec = true;
		try
		{
			for (std::size_t index = 0; index < PendingCount(); ++index)
			{
				if constexpr (sizeof...(Args) == 0)
				{
					callbacks.Raise();
				}
				else
				{
					// A copy: a handler that schedules may grow the list under the reference.
					std::tuple<Args...> arguments = calls[index];
					std::apply([this](auto&... values) { callbacks.Raise(values...); }, arguments);
				}
			}
		}
		catch (...)
		{
			Discard();
			inExec = false;
			throw;
		}
		Discard();
		inExec = false;
	}

	/// Drops the pending calls without delivering them.
	void Discard()
	{
		pendingCount = 0;
		calls.clear();
	}

	/// Number of calls waiting for the next delivery.
	std::size_t PendingCount() const
	{
		if constexpr (sizeof...(Args) == 0)
		{
			return pendingCount;
		}
		else
		{
			return calls.size();
		}
	}

private:
	Event<Args...> callbacks;
	std::size_t pendingCount = 0;
	std::vector<std::tuple<Args...>> calls;
	bool inExec = false;
};

} // namespace TavrikLib::SharedLogicBase
