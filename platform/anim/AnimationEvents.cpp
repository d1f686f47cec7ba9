/*
 * Maps event names to handlers and delivers a clip's event to an object's components. Add fills
 * the shared map and Dispatch looks names up in it, so a name must be registered before playback
 * reaches its event.
 */
#include "platform/anim/AnimationEvents.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <map>
#include <set>
#include <string>

namespace platform::anim
{
namespace
{

std::map<std::string, AnimationEvents::Handler, std::less<>>& Handlers()
{
	// Built on first use, so registration works even from another file's static initialisers.
	static std::map<std::string, AnimationEvents::Handler, std::less<>> handlers;
	return handlers;
}

} // namespace

int AnimationEvents::Dispatch(core::SceneObject& object, const AnimationEvent& event)
{
	const auto found = Handlers().find(event.FunctionName);
	if (found == Handlers().end())
	{
		static std::set<std::string> warned;
		if (warned.insert(event.FunctionName).second)
		{
			core::Log::Warning("Animation event '" + event.FunctionName + "' on " + object.FullPath() +
			                   " has no registered handler; skipped");
		}
		return 0;
	}
	int called = 0;
	// Handlers may add components: walk a snapshot.
	std::vector<core::Component*> components;
	// A component added by a handler is not in the snapshot and does not receive this event.
	for (const std::unique_ptr<core::Component>& component : object.Components())
	{
		components.push_back(component.get());
	}
	for (core::Component* component : components)
	{
		// The handler returns false for a component of another type, which keeps it out of the
		// count.
		called += found->second(*component, event) ? 1 : 0;
	}
	return called;
}

void AnimationEvents::Add(std::string_view name, Handler handler)
{
	// Checked first because emplace would silently keep the old handler for a name already
	// present.
	core::Assert(!Handlers().contains(name), "AnimationEvents: '" + std::string(name) + "' is already registered");
	Handlers().emplace(std::string(name), std::move(handler));
}

} // namespace platform::anim
