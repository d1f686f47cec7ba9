/*
 * Holds components sorted by order, then serial, and puts off structural changes while a run is
 * stepping through them. New components wait in pending, removed ones leave a hole, and Prepare
 * cleans up and merges once no run is active.
 */
#include "platform/core/internal/PhaseList.h"

#include <algorithm>

namespace platform::core::internal
{
namespace
{

template <typename Entry>
bool Before(const Entry& a, const Entry& b)
{
	return a.Order != b.Order ? a.Order < b.Order : a.Serial < b.Serial;
}

} // namespace

void PhaseList::Add(Component& component, int order, std::uint64_t serial)
{
	pending.push_back(Entry{order, serial, &component});
}

void PhaseList::Remove(Component& component, int order, std::uint64_t serial)
{
	// A component still pending is not in the sorted entries, so it can be erased directly, even
	// during a run.
	const auto inPending =
		std::find_if(pending.begin(), pending.end(), [&](const Entry& entry) { return entry.Target == &component; });
	if (inPending != pending.end())
	{
		pending.erase(inPending);
		return;
	}
	const Entry key{order, serial, nullptr};
	// Holes keep their order and serial, so the entries stay sorted and the binary search still
	// works.
	const auto found = std::lower_bound(entries.begin(), entries.end(), key, Before<Entry>);
	if (found != entries.end() && found->Target == &component)
	{
		found->Target = nullptr; // compacted before the next run: many removals in a row stay cheap
		++holes;
	}
}

std::size_t PhaseList::Count() const
{
	return entries.size() - holes + pending.size();
}

void PhaseList::Clear()
{
	entries.clear();
	pending.clear();
	holes = 0;
}

void PhaseList::Prepare()
{
	Compact();
	if (running > 0 || pending.empty())
	{
		return;
	}
	std::sort(pending.begin(), pending.end(), Before<Entry>);
	const std::size_t middle = entries.size();
	entries.insert(entries.end(), pending.begin(), pending.end());
	pending.clear();
	// Merging is needed only if the new block starts before the old one ends: after orders 0 and
	// 5, a block starting at 7 is already in place, one starting at 3 is not.
	if (middle > 0 && Before(entries[middle], entries[middle - 1]))
	{
		std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(middle), entries.end(),
		                   Before<Entry>);
	}
}

void PhaseList::Compact()
{
	if (running > 0 || holes == 0)
	{
		return;
	}
	std::erase_if(entries, [](const Entry& entry) { return entry.Target == nullptr; });
	holes = 0;
}

} // namespace platform::core::internal
