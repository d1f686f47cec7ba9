#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace platform::ui
{

/// dynamic_cast<T*> of a component, the answer remembered per dynamic type: the layout and draw passes ask each
/// component of each object for its interfaces several times a frame, and a failed cross cast walks the whole
/// class tree comparing type names. Complete components only (not from their constructor or destructor), which
/// is all a component list holds. Main thread only, as scene objects are.
template <typename T>
requires std::is_polymorphic_v<T> T* ComponentAs(const core::Component& component)
{
	using Target = std::remove_const_t<T>;
	auto* mutableComponent = const_cast<core::Component*>(&component);
	if constexpr (std::is_final_v<Target> && std::is_base_of_v<core::Component, Target>)
	{
		// Nothing derives from T: the object is exactly a T or not one at all.
		return typeid(component) == typeid(Target) ? static_cast<Target*>(mutableComponent) : nullptr;
	}
	else
	{
		constexpr std::ptrdiff_t notA = std::numeric_limits<std::ptrdiff_t>::min();
		// Key: the dynamic type; value: where its T lies from the start of the complete object.
		static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
		char* complete = static_cast<char*>(dynamic_cast<void*>(mutableComponent));
		auto [entry, added] = offsets.try_emplace(&typeid(component), notA);
		if (added)
		{
			if (auto* typed = dynamic_cast<Target*>(mutableComponent))
			{
				entry->second = reinterpret_cast<char*>(typed) - complete;
			}
		}
		return entry->second == notA ? nullptr : reinterpret_cast<T*>(complete + entry->second);
	}
}

/// Calls visit(T&) for each component of object that is a T, in list order, enabled or not.
template <typename T, typename Visit>
void ForEachComponentOf(const core::SceneObject& object, Visit&& visit)
{
	for (const std::unique_ptr<core::Component>& component : object.Components())
	{
		if (T* typed = ComponentAs<T>(*component))
		{
			visit(*typed);
		}
	}
}

/// The first component of object that is a T, nullptr when none.
template <typename T>
T* FirstComponentOf(const core::SceneObject& object)
{
	for (const std::unique_ptr<core::Component>& component : object.Components())
	{
		if (T* typed = ComponentAs<T>(*component))
		{
			return typed;
		}
	}
	return nullptr;
}

} // namespace platform::ui
