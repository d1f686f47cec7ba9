#pragma once

#include "platform/runtime/TypeInfo.h"

#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform::core
{

class Component;
class SceneObject;

/// A component type that documents may name: its registration in the type registry (name, bases, serialisable
/// fields) and how to add one to an object.
struct ComponentType
{
	const runtime::TypeInfo* Info = nullptr;
	/// The C++ type, to recognise live components of it (copies of live objects).
	const std::type_info* CppType = nullptr;
	/// Adds a new component of the type to object (waking it when the object is active) and returns it.
	Component* (*AddTo)(SceneObject& object) = nullptr;
	/// The component as a pointer to the registered type, the owner its fields are addressed from.
	void* (*FieldOwner)(Component& component) = nullptr;
};

/// The closed registry of component types usable in scene and template documents. Register at start-up on the
/// main thread (ComponentRegistration.h); lookups never reach types that were not registered here.
class ComponentTypes
{
public:
	/// Adds a type. Asserts that Info, CppType, AddTo and FieldOwner are set and that neither the type nor its short
	/// or full name was added before.
	static void Add(const ComponentType& type);
	/// The type with this short name (as documents write it) or full name; nullptr when none.
	static const ComponentType* Find(std::string_view name);
	/// The registered type of a live component: its exact C++ type; nullptr when that type was not registered.
	static const ComponentType* Of(const Component& component);
	/// Every registered type, in registration order.
	static std::vector<const ComponentType*> All();
	/// True when a component of registered type name `type` is, derives from or implements the type named
	/// `wanted` (any registered type, component or interface).
	static bool IsA(std::string_view type, std::string_view wanted);
};

} // namespace platform::core
