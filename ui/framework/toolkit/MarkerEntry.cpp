/*
 * Keeps one process-wide list of enabled marker entries and announces changes to it. The list is
 * updated before the event is raised, so handlers see the new state.
 */
#include "ui/framework/toolkit/MarkerEntry.h"

#include <algorithm>

namespace OlvernLib::UI
{
namespace
{

std::vector<MarkerEntry*>& Registry()
{
	static std::vector<MarkerEntry*> instances = []
	{
		std::vector<MarkerEntry*> list;
		list.reserve(100);
		return list;
	}();
	return instances;
}

} // namespace

// The span views the live list: enabling or disabling an entry can invalidate it, so copy it
// before running code that may do so.
std::span<MarkerEntry* const> MarkerEntry::Instances()
{
	return Registry();
}

Event<MarkerEntry&>& MarkerEntry::OnInstanceRegistred()
{
	static Event<MarkerEntry&> event;
	return event;
}

Event<MarkerEntry&>& MarkerEntry::OnInstanceUnregistred()
{
	static Event<MarkerEntry&> event;
	return event;
}

void MarkerEntry::OnEnable()
{
	Registry().push_back(this);
	OnInstanceRegistred().Raise(*this);
}

void MarkerEntry::OnDisable()
{
	std::vector<MarkerEntry*>& instances = Registry();
	instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
	OnInstanceUnregistred().Raise(*this);
}

} // namespace OlvernLib::UI
