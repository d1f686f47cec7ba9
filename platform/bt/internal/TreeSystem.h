#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::core
{
class Engine;
}

namespace platform::bt
{
class BehaviorTree;
}

namespace platform::bt::internal
{

/// The automatic trees of one engine, ticked after its update phase in registration order. Exists while the
/// engine has one.
class TreeSystem
{
public:
	/// The system of the current engine, created on first use. Asserts when no engine is current.
	static TreeSystem& Acquire();
	/// The system of the current engine; nullptr when it has none (or no engine is current).
	static TreeSystem* Find();

	explicit TreeSystem(core::Engine& owner);
	~TreeSystem();
	TreeSystem(const TreeSystem&) = delete;
	TreeSystem& operator=(const TreeSystem&) = delete;

	void Add(BehaviorTree& tree);
	/// May destroy this system.
	void Remove(BehaviorTree& tree);

private:
	void TickAll();

	core::Engine& engine;
	core::PhaseHookId hook = 0;
	std::vector<core::Handle<BehaviorTree>> trees;
};

} // namespace platform::bt::internal
