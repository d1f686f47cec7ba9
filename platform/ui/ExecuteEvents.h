#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <vector>

namespace platform::ui
{

/// Delivery of UI events to handler components (interfaces such as IPointerDownHandler). Only active, enabled
/// components receive events. Main thread only.
class ExecuteEvents
{
public:
	/// Calls call(handler) on every handler H of target, in component order. Returns whether there was one.
	template <class H, class F>
	static bool Execute(core::SceneObject& target, F&& call)
	{
		// Snapshot: a handler may add or remove components.
		const std::vector<H*> handlers = LiveHandlers<H>(target);
		for (H* handler : handlers)
		{
			call(*handler);
		}
		return !handlers.empty();
	}

	/// The first object from start up through its ancestors that has a handler H; nullptr when none.
	template <class H>
	static core::SceneObject* GetEventHandler(core::SceneObject* start)
	{
		for (core::SceneObject* object = start; object != nullptr; object = object->Parent())
		{
			if (!LiveHandlers<H>(*object).empty())
			{
				return object;
			}
		}
		return nullptr;
	}

	/// Executes on GetEventHandler<H>(start); returns the object that handled it, nullptr when none.
	template <class H, class F>
	static core::SceneObject* ExecuteHierarchy(core::SceneObject* start, F&& call)
	{
		core::SceneObject* handler = GetEventHandler<H>(start);
		if (handler != nullptr)
		{
			Execute<H>(*handler, call);
		}
		return handler;
	}

private:
	template <class H>
	static std::vector<H*> LiveHandlers(const core::SceneObject& object)
	{
		std::vector<H*> live;
		for (H* handler : object.GetComponents<H>())
		{
			const auto* component = dynamic_cast<const core::Component*>(handler);
			if (component != nullptr && component->IsActiveAndEnabled())
			{
				live.push_back(handler);
			}
		}
		return live;
	}
};

} // namespace platform::ui
