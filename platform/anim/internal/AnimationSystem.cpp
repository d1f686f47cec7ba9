/*
 * Keeps one list of components per engine and advances it from a hook on that engine's animation
 * phase. Add finds the engine's system or creates one, whose constructor installs the hook; Remove
 * destroys a system once its list is empty, and the destructor takes the hook out again. The
 * engine must therefore outlive its system.
 */
#include "platform/anim/internal/AnimationSystem.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/internal/PhaseHooks.h"

#include <algorithm>
#include <memory>

namespace platform::anim::internal
{
namespace
{

std::vector<std::unique_ptr<AnimationSystem>>& Systems()
{
	// Held by pointer because the hook captures this, so a system must keep its address when the
	// vector grows.
	static std::vector<std::unique_ptr<AnimationSystem>> systems;
	return systems;
}

} // namespace

AnimationSystem::AnimationSystem(core::Engine& owner) : engine(owner)
{
	hook = engine.Hooks().Add(core::FramePhase::Animation, [this] { AdvanceAll(); });
}

AnimationSystem::~AnimationSystem()
{
	engine.Hooks().Remove(hook);
}

void AnimationSystem::Add(core::Component& component, AdvanceFunction advance, AnimationStage stage)
{
	core::Engine& engine = core::Engine::Require();
	AnimationSystem* system = nullptr;
	for (const std::unique_ptr<AnimationSystem>& candidate : Systems())
	{
		if (&candidate->engine == &engine)
		{
			system = candidate.get();
		}
	}
	if (system == nullptr)
	{
		Systems().push_back(std::make_unique<AnimationSystem>(engine));
		system = Systems().back().get();
	}
	system->entries.push_back({core::Handle<core::Component>(component), advance, stage});
}

void AnimationSystem::Remove(core::Component& component)
{
	core::Engine* engine = core::Engine::Current();
	for (auto system = Systems().begin(); system != Systems().end(); ++system)
	{
		if (&(*system)->engine != engine)
		{
			continue;
		}
		// Entries whose component has died are swept out here too, so they cannot keep an
		// otherwise empty system alive.
		std::erase_if((*system)->entries, [&component](const Entry& entry)
		              { return entry.Target.Get() == &component || !entry.Target.IsAlive(); });
		// Erasing during AdvanceAll would destroy the object whose method is still running.
		if ((*system)->entries.empty() && !(*system)->advancing)
		{
			Systems().erase(system);
		}
		return;
	}
}

void AnimationSystem::AdvanceAll()
{
	// Animation events and behaviours run game code that may enable, disable or destroy components: walk a copy.
	const std::vector<Entry> snapshot = entries;
	advancing = true;
	const float deltaTime = core::Time::DeltaTime();
	for (const AnimationStage stage :
	     {AnimationStage::Animators, AnimationStage::Constraints, AnimationStage::Particles})
	{
		for (const Entry& entry : snapshot)
		{
			// The handle is resolved again in each stage, as an earlier callback may have
			// destroyed the target. Components added during the walk wait for the next pass.
			if (core::Component* target = entry.Target.Get(); target != nullptr && entry.Stage == stage)
			{
				entry.Advance(*target, deltaTime);
			}
		}
	}
	advancing = false;
}

} // namespace platform::anim::internal
