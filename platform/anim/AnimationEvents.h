#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

#include <concepts>
#include <functional>
#include <string_view>

namespace platform::anim
{

/// The closed registry of animation event names: each name maps to a method of a component type, called on every
/// component of that type on the animator's object. Register at start-up, main thread.
class AnimationEvents
{
public:
	/// Calls handler on a component when it is a T; false when it is not.
	using Handler = std::function<bool(core::Component&, const AnimationEvent&)>;

	/// Registers name for method of component type T. Asserts when name is already registered.
	template <class T>
	requires std::derived_from<T, core::Component>
	static void Register(std::string_view name, void (T::*method)(const AnimationEvent&))
	{
		Add(name,
		    [method](core::Component& component, const AnimationEvent& event)
		    {
				T* typed = dynamic_cast<T*>(&component);
				if (typed != nullptr)
				{
					(typed->*method)(event);
				}
				return typed != nullptr;
			});
	}

	/// Delivers event to the components of object; an unregistered name is logged (once per name) and skipped.
	/// Returns the number of components called.
	static int Dispatch(core::SceneObject& object, const AnimationEvent& event);

private:
	static void Add(std::string_view name, Handler handler);
};

} // namespace platform::anim
