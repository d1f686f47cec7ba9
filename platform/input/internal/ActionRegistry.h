#pragma once

#include <vector>

namespace platform::input
{
class InputAction;
}

namespace platform::input::internal
{

/// Enabled actions in enable order; process wide so that actions outlive or predate any input system.
class ActionRegistry
{
public:
	static ActionRegistry& Instance();

	void Add(InputAction& action);
	void Remove(InputAction& action);
	bool Contains(const InputAction& action) const;
	/// A copy, so that callbacks may enable and disable actions during an update.
	std::vector<InputAction*> Snapshot() const { return actions; }

private:
	std::vector<InputAction*> actions;
};

} // namespace platform::input::internal
