/*
 * Keeps one list of trees per engine and ticks it from a hook on the engine's update phase.
 * Acquire creates the system that belongs to the current engine, and removing the last tree
 * destroys it again. The hook lives exactly as long as the system.
 */
#include "platform/bt/internal/TreeSystem.h"

#include "platform/bt/BehaviorTree.h"
#include "platform/core/Engine.h"
#include "platform/core/internal/PhaseHooks.h"

#include <algorithm>
#include <memory>

namespace platform::bt::internal
{
namespace
{

std::vector<std::unique_ptr<TreeSystem>>& Systems()
{
	static std::vector<std::unique_ptr<TreeSystem>> systems;
	return systems;
}

} // namespace

TreeSystem& TreeSystem::Acquire()
{
	if (TreeSystem* existing = Find())
	{
		return *existing;
	}
	Systems().push_back(std::make_unique<TreeSystem>(core::Engine::Require()));
	return *Systems().back();
}

TreeSystem* TreeSystem::Find()
{
	core::Engine* engine = core::Engine::Current();
	for (const std::unique_ptr<TreeSystem>& system : Systems())
	{
		// A system refers to a real engine, so a null current engine matches none.
		if (&system->engine == engine)
		{
			return system.get();
		}
	}
	return nullptr;
}

TreeSystem::TreeSystem(core::Engine& owner) : engine(owner)
{
	hook = engine.Hooks().Add(core::FramePhase::Update, [this] { TickAll(); });
}

TreeSystem::~TreeSystem()
{
	// The hook captured this and must not outlive it.
	engine.Hooks().Remove(hook);
}

void TreeSystem::Add(BehaviorTree& tree)
{
	trees.emplace_back(&tree);
}

void TreeSystem::Remove(BehaviorTree& tree)
{
	std::erase_if(trees, [&tree](const core::Handle<BehaviorTree>& entry) { return entry.Get() == &tree; });
	if (!trees.empty())
	{
		return;
	}
	std::vector<std::unique_ptr<TreeSystem>>& systems = Systems();
	// Destroys this object, so no member may be touched afterwards.
	std::erase_if(systems, [this](const std::unique_ptr<TreeSystem>& system) { return system.get() == this; });
}

void TreeSystem::TickAll()
{
	// Tasks run game code that may add, remove or destroy trees: tick a snapshot, skipping the dead.
	const std::vector<core::Handle<BehaviorTree>> snapshot = trees;
	for (const core::Handle<BehaviorTree>& entry : snapshot)
	{
		if (BehaviorTree* tree = entry.Get())
		{
			// The loop uses only the local snapshot, because a task may remove the last tree and
			// with it this system. Trees added meanwhile wait for the next pass.
			BehaviorManager::Tick(*tree);
		}
	}
}

} // namespace platform::bt::internal
