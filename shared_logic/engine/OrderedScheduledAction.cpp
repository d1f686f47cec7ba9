/*
 * Keeps deferred actions in a first-in, first-out queue, drains it up to a fixed cap, and can cut
 * off its tail.
 */
#include "shared_logic/engine/OrderedScheduledAction.h"

namespace TavrikLib::SharedLogicBase
{

void OrderedScheduledActionCaller::Schedule(Action action)
{
	if (action)
	{
		actionQueue.push_back(std::move(action));
	}
}

void OrderedScheduledActionCaller::Execute()
{
	for (std::size_t ran = 0; ran < MaxActionsCount && !actionQueue.empty(); ++ran)
	{
		// Taken off the queue before it runs, because the action may itself change the deque.
		Action action = std::move(actionQueue.front());
		actionQueue.pop_front();
		action();
	}
}

void OrderedScheduledActionCaller::TruncateTo(std::size_t count)
{
	if (count < actionQueue.size())
	{
		actionQueue.resize(count);
	}
}

} // namespace TavrikLib::SharedLogicBase
