#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::core
{
class Component;
}

namespace platform::core::internal
{

/// The components one per-frame phase (fixed update, update, late update) calls, kept sorted by execution-order
/// group, then creation serial. Adds made while the list runs wait for the next run; removals leave a hole that is
/// compacted after the run, so a running pass never sees a freed component or a shifted index. No allocation per
/// run once the list has reached its size.
class PhaseList
{
public:
	void Add(Component& component, int order, std::uint64_t serial);
	void Remove(Component& component, int order, std::uint64_t serial);

	/// Calls call(component) for every listed component in order; call may add and remove components.
	template <typename Call>
	void Run(Call&& call)
	{
		Prepare();
		++running;
		const std::size_t count = entries.size();
		for (std::size_t i = 0; i < count; ++i)
		{
			if (Component* component = entries[i].Target)
			{
				call(*component);
			}
		}
		--running;
		Compact();
	}

	/// Forgets every component (engine teardown).
	void Clear();
	/// Listed components, including adds that wait for the next run.
	std::size_t Count() const;

private:
	struct Entry
	{
		int Order = 0;
		std::uint64_t Serial = 0;
		Component* Target = nullptr;
	};

	void Prepare();
	void Compact();

	std::vector<Entry> entries;
	std::vector<Entry> pending;
	std::size_t holes = 0;
	int running = 0;
};

} // namespace platform::core::internal
