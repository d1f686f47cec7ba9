#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::core
{
class Component;
class Engine;
} // namespace platform::core

namespace platform::anim::internal
{

/// When a component advances within the animation phase.
enum class AnimationStage
{
	Animators,
	Constraints, // rig constraints, after the poses
	Particles,
};

/// The enabled animators, rig constraints and particle systems of one engine, advanced in its animation phase with
/// the scaled delta, stage by stage, each stage in enable order. Exists while the engine has one.
class AnimationSystem
{
public:
	/// Advances one component by the delta (seconds).
	using AdvanceFunction = void (*)(core::Component&, float);

	/// Adds component to the current engine's system (created on first use); asserts without an engine.
	static void Add(core::Component& component, AdvanceFunction advance, AnimationStage stage);
	/// Removes component from the current engine's system, if any.
	static void Remove(core::Component& component);

	explicit AnimationSystem(core::Engine& owner);
	~AnimationSystem();
	AnimationSystem(const AnimationSystem&) = delete;
	AnimationSystem& operator=(const AnimationSystem&) = delete;

private:
	struct Entry
	{
		core::Handle<core::Component> Target;
		AdvanceFunction Advance = nullptr;
		AnimationStage Stage = AnimationStage::Animators;
	};

	void AdvanceAll();

	core::Engine& engine;
	core::PhaseHookId hook = 0;
	std::vector<Entry> entries;
	bool advancing = false; // the system outlives removals made while it advances
};

} // namespace platform::anim::internal
