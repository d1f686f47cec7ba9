/*
 * Exercises two ways of delaying event calls until a caller releases them. With the first, calls
 * wait inside their own event, and a delivery pass visits the events in creation order, so calls
 * to different events can be reordered. With the second, calls from several events share one queue
 * and run in the order they were scheduled, up to a limit per drain. The tests also fix what
 * happens to waiting calls when handlers schedule more, start a nested pass, unsubscribe or throw.
 */
#include "shared_logic/engine/ScheduledAction.h"

#include "shared_logic/engine/OrderedScheduledAction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace TavrikLib::SharedLogicBase;

// Minimal caller that owns the execute and discard events, so a test decides exactly when a pass
// starts. It is declared before the scheduled actions built on it, so it is destroyed after them.
class Caller final : public IScheduledActionCaller
{
public:
	Event<>& OnExecuteScheduled() override { return execute; }
	Event<>& OnDiscardScheduled() override { return discard; }
	void Deliver() { execute.Raise(); }

private:
	Event<> execute;
	Event<> discard;
};

// Wraps a callable in the handler type for the given argument list. The argument types must be
// spelled out, as they cannot be deduced from a lambda; only the callable's type is.
template <class... A, class F>
typename ScheduledAction<A...>::Handler Handler(F&& callable)
{
	return ScheduledAction<A...>::Handler::FromCallable(std::forward<F>(callable));
}

TEST(ScheduledAction, DeliversEventByEventInCreationOrder)
{
	Caller caller;
	ScheduledAction<std::string, int32_t> currencyChanged(caller);
	ScheduledAction<std::string> itemAdded(caller);
	ScheduledAction<> seen(caller);
	std::vector<std::string> log;
	currencyChanged.Subscribe(Handler<std::string, int32_t>([&](const std::string& type, int32_t count)
	                                                        { log.push_back(type + std::to_string(count)); }));
	itemAdded.Subscribe(Handler<std::string>([&](const std::string& item) { log.push_back("item " + item); }));
	seen.Subscribe(Handler<>([&] { log.push_back("seen"); }));

	itemAdded.Schedule("knife");
	currencyChanged.Schedule("soft", 1);
	seen.Schedule();
	currencyChanged.Schedule("hard", 2);
	seen.Schedule();
	seen.Schedule();
	EXPECT_TRUE(log.empty());
	caller.Deliver();
	// The knife was scheduled first, but currencyChanged was created first, so both of its calls
	// come out before it.
	EXPECT_EQ(log, (std::vector<std::string>{"soft1", "hard2", "item knife", "seen", "seen", "seen"}));
	// A second pass adds nothing, because delivered calls have left their events.
	caller.Deliver();
	EXPECT_EQ(log.size(), 6u);
}

TEST(ScheduledAction, ReentrantSchedulesAndSubscriptionChanges)
{
	Caller caller;
	ScheduledAction<int32_t> early(caller);
	ScheduledAction<int32_t> late(caller);
	std::vector<std::string> log;
	// Scheduling the same event again is served in the same loop; a later event in the same pass; an earlier event
	// waits for the next pass.
	early.Subscribe(Handler<int32_t>(
		[&](int32_t value)
		{
			log.push_back("early" + std::to_string(value));
			if (value == 1)
			{
				early.Schedule(2);
				late.Schedule(3);
			}
		}));
	late.Subscribe(Handler<int32_t>(
		[&](int32_t value)
		{
			log.push_back("late" + std::to_string(value));
			if (value == 3)
			{
				// By now the pass has moved beyond the earlier event, so value 4 stays pending
				// until the next delivery.
				early.Schedule(4);
			}
		}));
	early.Schedule(1);
	caller.Deliver();
	EXPECT_EQ(log, (std::vector<std::string>{"early1", "early2", "late3"}));
	EXPECT_EQ(early.PendingCount(), 1u);
	caller.Deliver();
	EXPECT_EQ(log.back(), "early4");

	// A handler that unsubscribes itself is not called for the later calls of the pass.
	ScheduledAction<> once(caller);
	int calls = 0;
	// Declared before it is assigned so that the lambda can capture it by reference and pass the
	// same handler to Unsubscribe.
	ScheduledAction<>::Handler self;
	self = Handler<>(
		[&]
		{
			++calls;
			once.Unsubscribe(self);
		});
	once.Subscribe(self);
	once.Schedule();
	once.Schedule();
	caller.Deliver();
	// Two calls were scheduled, but the first one removed the only handler, so the second finds
	// nobody to call.
	EXPECT_EQ(calls, 1);
}

TEST(ScheduledAction, NestedPassSkipsTheDeliveringEvent)
{
	Caller caller;
	ScheduledAction<int32_t> outer(caller);
	ScheduledAction<int32_t> inner(caller);
	std::vector<std::string> log;
	outer.Subscribe(Handler<int32_t>(
		[&](int32_t value)
		{
			log.push_back("outer" + std::to_string(value));
			if (value == 1)
			{
				outer.Schedule(2);
				inner.Schedule(9);
				// Starts a pass from inside a handler. The outer event is already delivering and
				// is skipped, so 9 runs now, and 2 runs once this handler has returned.
				caller.Deliver();
			}
		}));
	inner.Subscribe(Handler<int32_t>([&](int32_t value) { log.push_back("inner" + std::to_string(value)); }));
	outer.Schedule(1);
	caller.Deliver();
	EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner9", "outer2"}));
}

TEST(ScheduledAction, AThrowingHandlerDropsTheRestAndLeavesTheEventIdle)
{
	Caller caller;
	ScheduledAction<int32_t> event(caller);
	ScheduledAction<int32_t> after(caller);
	int delivered = 0;
	event.Subscribe(Handler<int32_t>(
		[&](int32_t value)
		{
			if (value == 1)
			{
				throw std::runtime_error("handler");
			}
			++delivered;
		}));
	after.Subscribe(Handler<int32_t>([&](int32_t) { ++delivered; }));
	event.Schedule(1);
	event.Schedule(2);
	after.Schedule(3);
	EXPECT_THROW(caller.Deliver(), std::runtime_error);
	// Value 1 throws before counting, value 2 is dropped with it, and the second event is not
	// reached, so it still holds its value 3.
	EXPECT_EQ(delivered, 0);
	EXPECT_EQ(event.PendingCount(), 0u);
	EXPECT_EQ(after.PendingCount(), 1u);
	event.Schedule(5);
	caller.Deliver();
	// The count comes from value 5 on the first event and the leftover 3 on the second, which
	// shows that the failed event can deliver again.
	EXPECT_EQ(delivered, 2);
}

TEST(ScheduledAction, DiscardDropsPendingCalls)
{
	Caller caller;
	ScheduledAction<int32_t, int32_t, int32_t, int32_t> wide(caller);
	int sum = 0;
	wide.Subscribe(Handler<int32_t, int32_t, int32_t, int32_t>([&](int32_t a, int32_t b, int32_t c, int32_t d)
	                                                           { sum += a + b + c + d; }));
	wide.Schedule(1, 2, 3, 4);
	// Discarding empties the event but keeps its subscription: the same call scheduled again
	// afterwards adds 1 + 2 + 3 + 4 = 10.
	caller.OnDiscardScheduled().Raise();
	caller.Deliver();
	EXPECT_EQ(sum, 0);
	wide.Schedule(1, 2, 3, 4);
	caller.Deliver();
	EXPECT_EQ(sum, 10);
}

TEST(OrderedScheduledAction, RunsInScheduleOrderAcrossEvents)
{
	OrderedScheduledActionCaller queue;
	OrderedScheduledAction<int32_t> first(queue);
	OrderedScheduledAction<> second(queue);
	std::vector<std::string> log;
	first.Subscribe(OrderedScheduledAction<int32_t>::Handler::FromCallable(
		[&](int32_t value) { log.push_back("first" + std::to_string(value)); }));
	first.Schedule(1);
	second.Schedule();
	first.Schedule(2);
	// Handlers added before the drain: seen by calls with arguments, not by the no-argument call.
	second.Subscribe(OrderedScheduledAction<>::Handler::FromCallable([&] { log.push_back("second"); }));
	first.Subscribe(OrderedScheduledAction<int32_t>::Handler::FromCallable(
		[&](int32_t value) { log.push_back("late" + std::to_string(value)); }));
	queue.Execute();
	// Each call with an argument runs both handlers before the next call starts. The no-argument
	// call leaves no entry, as it had no handler when it was scheduled.
	EXPECT_EQ(log, (std::vector<std::string>{"first1", "late1", "first2", "late2"}));
	second.Schedule();
	queue.Execute();
	EXPECT_EQ(log.back(), "second");
}

TEST(OrderedScheduledAction, OneDrainRunsAtMostTheLimit)
{
	OrderedScheduledActionCaller queue;
	std::size_t ran = 0;
	// One action more than the limit, so exactly one is left for the second drain.
	for (std::size_t index = 0; index < OrderedScheduledActionCaller::MaxActionsCount + 1; ++index)
	{
		queue.Schedule([&ran] { ++ran; });
	}
	// A null action is accepted: it neither throws nor adds to the count.
	queue.Schedule(nullptr);
	queue.Execute();
	EXPECT_EQ(ran, OrderedScheduledActionCaller::MaxActionsCount);
	queue.Execute();
	EXPECT_EQ(ran, OrderedScheduledActionCaller::MaxActionsCount + 1);

	queue.Schedule([] { throw std::runtime_error("action"); });
	queue.Schedule([&ran] { ++ran; });
	EXPECT_THROW(queue.Execute(), std::runtime_error);
	// The throwing action has left the queue, while the one behind it is still waiting.
	EXPECT_EQ(queue.QueuedCount(), 1u);
	// Dropping the waiting action keeps the count unchanged through the last drain.
	queue.TruncateTo(0);
	queue.Execute();
	EXPECT_EQ(ran, OrderedScheduledActionCaller::MaxActionsCount + 1);
}

} // namespace
