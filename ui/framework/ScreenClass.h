#pragma once

#include "libs/utils/TypeNames.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/TypeId.h"

#include <string>

namespace Zarnok::UI
{

/// The component class of a screen: its identity, its simple name (the default template name) and how to find
/// its component on a screen object.
struct ScreenClass
{
	platform::runtime::TypeId Type;
	std::string Name;
	platform::core::Component* (*FindOn)(const platform::core::SceneObject& object) = nullptr;

	template <class T>
	static ScreenClass Of()
	{
		const platform::runtime::TypeId type = platform::runtime::TypeId::Of<T>();
		return {type, TavrikLib::Utils::TypeNames::Short(type),
		        [](const platform::core::SceneObject& object) -> platform::core::Component*
		        { return object.GetComponent<T>(); }};
	}

	friend bool operator==(const ScreenClass& a, const ScreenClass& b) { return a.Type == b.Type; }
};

} // namespace Zarnok::UI
