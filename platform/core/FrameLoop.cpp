/*
 * Forwards each static call to the engine that Engine::Require() returns, looked up anew every
 * time, so no loop state is kept here. Stepping, running and quit requests go to the engine
 * itself, phase hooks to its hook registry, and pause and focus changes to its object world as
 * broadcasts.
 */
#include "platform/core/FrameLoop.h"

#include "platform/core/Engine.h"
#include "platform/core/internal/ObjectWorld.h"
#include "platform/core/internal/PhaseHooks.h"

#include <array>
#include <utility>

namespace platform::core
{

std::string_view FramePhaseName(FramePhase phase)
{
	// Indexed by the enumerator's value, so the order must match FramePhase. A missing name would
	// still compile and leave an empty last entry.
	static constexpr std::array<std::string_view, FramePhaseCount> names = {
		"PlatformEvents",       "MainThreadQueue", "Network",  "SceneActivation", "Start",       "FixedUpdate",
		"PhysicsStep",          "Update",          "Routines", "Tweens",          "Animation",   "LateUpdate",
		"NetworkSerialization", "UserInterface",   "Render",   "EndOfFrame",      "Destruction", "ClockAdvance",
		"ApplicationQuit"};
	const auto index = static_cast<std::size_t>(phase);
	// A value cast from outside the enumeration, such as 19, gets the fallback name.
	return index < names.size() ? names[index] : std::string_view("UnknownPhase");
}

void FrameLoop::Step()
{
	Engine::Require().Step();
}

int FrameLoop::Run(const RunOptions& options)
{
	return Engine::Require().Run(options);
}

PhaseHookId FrameLoop::AddPhaseHook(FramePhase phase, std::function<void()> callback)
{
	return Engine::Require().Hooks().Add(phase, std::move(callback));
}

bool FrameLoop::RemovePhaseHook(PhaseHookId id)
{
	return Engine::Require().Hooks().Remove(id);
}

void FrameLoop::RequestQuit(int exitCode)
{
	Engine::Require().RequestQuit(exitCode);
}

bool FrameLoop::IsQuitRequested()
{
	return Engine::Require().IsQuitRequested();
}

void FrameLoop::RaiseApplicationPause(bool paused)
{
	Engine::Require().Objects().RaiseApplicationCallback(internal::ObjectWorld::Broadcast::Pause, paused);
}

void FrameLoop::RaiseApplicationFocus(bool focused)
{
	Engine::Require().Objects().RaiseApplicationCallback(internal::ObjectWorld::Broadcast::Focus, focused);
}

} // namespace platform::core
