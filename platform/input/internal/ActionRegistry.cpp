/*
 * Holds one process-wide list of action pointers in the order they were added, without owning
 * them.
 */
#include "platform/input/internal/ActionRegistry.h"

#include <algorithm>

namespace platform::input::internal
{

ActionRegistry& ActionRegistry::Instance()
{
	static ActionRegistry registry;
	return registry;
}

void ActionRegistry::Add(InputAction& action)
{
	// Prevents a double entry, which would update the action twice per pass.
	if (!Contains(action))
	{
		actions.push_back(&action);
	}
}

void ActionRegistry::Remove(InputAction& action)
{
	std::erase(actions, &action);
}

bool ActionRegistry::Contains(const InputAction& action) const
{
	return std::find(actions.begin(), actions.end(), &action) != actions.end();
}

} // namespace platform::input::internal
