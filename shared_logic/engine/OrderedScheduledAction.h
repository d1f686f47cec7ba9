#pragma once

#include "libs/utils/Event.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <tuple>

namespace TavrikLib::SharedLogicBase
{

/// One queue of deferred actions shared by all ordered events of an engine.
class IOrderedScheduledActionCaller
{
public:
	using Action = std::function<void()>;

	virtual ~IOrderedScheduledActionCaller() = default;
	/// Appends action; an empty action is ignored.
	virtual void Schedule(Action action) = 0;
	/// Runs queued actions in order (see OrderedScheduledActionCaller).
	virtual void Execute() = 0;
};

/// The engine's ordered queue. Execute runs at most MaxActionsCount actions per call, including those that running
/// actions append; the rest wait for the next call. An action that throws is gone, the later ones stay queued.
class OrderedScheduledActionCaller final : public IOrderedScheduledActionCaller
{
public:
	static constexpr std::size_t MaxActionsCount = 100000;

	void Schedule(Action action) override;
	void Execute() override;

	/// Number of queued actions.
	std::size_t QueuedCount() const { return actionQueue.size(); }
	/// Drops the actions queued after the first `count` (the engine undoes the posts of a failed command).
	void TruncateTo(std::size_t count);

private:
	std::deque<Action> actionQueue;
};

/// A module event whose calls go to the engine's shared ordered queue, so calls of different ordered events run in
/// schedule order. Args holds 0 to 3 argument types. Without arguments the call captures the handlers present when
/// it is scheduled; with arguments it calls the handlers present when it runs, with the arguments captured at
/// scheduling time. The event must outlive the drain of the calls it posted. Main thread only.
template <class... Args>
class OrderedScheduledAction
{
	static_assert(sizeof...(Args) <= 3, "ordered scheduled actions take at most three arguments");

public:
	using Handler = typename Event<Args...>::Handler;

	/// The caller must outlive the event.
	explicit OrderedScheduledAction(IOrderedScheduledActionCaller& orderedCaller) : caller(orderedCaller) {}
	OrderedScheduledAction(const OrderedScheduledAction&) = delete;
	OrderedScheduledAction& operator=(const OrderedScheduledAction&) = delete;

	/// Appends handler.
	void Subscribe(Handler handler) { callbacks.Add(std::move(handler)); }
	/// Removes the last entry equal to handler.
	void Unsubscribe(const Handler& handler) { callbacks.Remove(handler); }

	/// Posts one call to the shared queue.
	void Schedule(Args... args)
	{
		if constexpr (sizeof...(Args) == 0)
		{
			caller.Schedule([snapshot = callbacks]() mutable { snapshot.Raise(); });
		}
		else
		{
			caller.Schedule([this, arguments = std::tuple<Args...>(std::move(args)...)]() mutable
			                { std::apply([this](auto&... values) { callbacks.Raise(values...); }, arguments); });
		}
	}

private:
	IOrderedScheduledActionCaller& caller;
	Event<Args...> callbacks;
};

} // namespace TavrikLib::SharedLogicBase
