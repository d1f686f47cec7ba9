/*
 * Keeps a list of callbacks tagged by event kind; raising a kind invokes its entries in order and
 * skips the rest.
 */
#include "platform/ui/EventTrigger.h"

namespace platform::ui
{

UIEvent<PointerEventData&>& EventTrigger::AddEntry(EventTriggerType kind)
{
	triggers.push_back(Entry{kind, {}});
	return triggers.back().Callback;
}

void EventTrigger::Raise(EventTriggerType kind, PointerEventData& eventData)
{
	for (std::size_t i = 0; i < triggers.size(); ++i)
	{
		if (triggers[i].EventId == kind)
		{
			triggers[i].Callback.Invoke(eventData);
		}
	}
}

} // namespace platform::ui
