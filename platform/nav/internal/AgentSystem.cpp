/*
 * Keeps one agent system per engine in a static list and steps its agents from a hook in the
 * engine's animation phase. Acquire finds or creates the system, the constructor registers the
 * hook and the destructor takes it out again. Removing the last agent erases the system from the
 * list, which destroys it.
 */
#include "platform/nav/internal/AgentSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/internal/PhaseHooks.h"
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <memory>

namespace platform::nav::internal
{

namespace
{

std::vector<std::unique_ptr<AgentSystem>>& Systems()
{
	static std::vector<std::unique_ptr<AgentSystem>> systems;
	return systems;
}

} // namespace

AgentSystem& AgentSystem::Acquire()
{
	core::Engine& engine = core::Engine::Require();
	for (const std::unique_ptr<AgentSystem>& system : Systems())
	{
		if (&system->engine == &engine)
		{
			return *system;
		}
	}
	Systems().push_back(std::make_unique<AgentSystem>(engine));
	return *Systems().back();
}

AgentSystem::AgentSystem(core::Engine& owner) : engine(owner)
{
	// The hook captures this. The list holds systems by unique_ptr, so their addresses stay valid
	// when the list grows.
	hook = engine.Hooks().Add(core::FramePhase::Animation, [this] { Advance(); });
}

AgentSystem::~AgentSystem()
{
	engine.Hooks().Remove(hook);
}

void AgentSystem::Add(NavMeshAgent& agent)
{
	agent.system = this;
	agents.push_back(&agent);
}

void AgentSystem::Remove(NavMeshAgent& agent)
{
	agent.system = nullptr;
	std::erase(agents, &agent);
	// Must stay the last statement: this system may be gone when the call returns, so no member
	// may be touched after it.
	ReleaseIfEmpty();
}

void AgentSystem::Advance()
{
	// Advancing runs no game code, so the list cannot change meanwhile.
	const float deltaTime = core::Time::DeltaTime();
	for (NavMeshAgent* agent : agents)
	{
		agent->Advance(deltaTime);
	}
}

void AgentSystem::ReleaseIfEmpty()
{
	if (!agents.empty())
	{
		return;
	}
	std::vector<std::unique_ptr<AgentSystem>>& systems = Systems();
	const auto own = std::find_if(systems.begin(), systems.end(),
	                              [this](const std::unique_ptr<AgentSystem>& system) { return system.get() == this; });
	if (own != systems.end())
	{
		systems.erase(own); // destroys this
	}
}

} // namespace platform::nav::internal
