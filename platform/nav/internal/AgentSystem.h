#pragma once

#include "platform/core/FrameLoop.h"

#include <vector>

namespace platform::core
{
class Engine;
}

namespace platform::nav
{
class NavMeshAgent;
}

namespace platform::nav::internal
{

/// The enabled agents of one engine, advanced in its animation phase in the order they were enabled. Exists
/// while the engine has an enabled agent.
class AgentSystem
{
public:
	/// The system of the current engine, created on first use. Asserts when no engine is current.
	static AgentSystem& Acquire();

	explicit AgentSystem(core::Engine& owner);
	~AgentSystem();
	AgentSystem(const AgentSystem&) = delete;
	AgentSystem& operator=(const AgentSystem&) = delete;

	void Add(NavMeshAgent& agent);
	/// May destroy this system.
	void Remove(NavMeshAgent& agent);

private:
	void Advance();
	void ReleaseIfEmpty();

	core::Engine& engine;
	core::PhaseHookId hook = 0;
	std::vector<NavMeshAgent*> agents;
};

} // namespace platform::nav::internal
