#pragma once

#include "platform/runtime/TypeId.h"
#include "platform/runtime/TypeInfo.h"

#include <vector>

namespace OlvernLib::Utilities
{

/// Type listings over the closed type registry (platform::runtime::TypeRegistry): only types that code registered
/// at start-up are ever listed, so no outside name can reach an unregistered type.
struct ReflectionUtils
{
	using TypeInfo = platform::runtime::TypeInfo;
	using TypeId = platform::runtime::TypeId;

	/// Registered classes with `base` in their class chain, `base` excluded, abstract ones only when includeAbstract;
	/// registration order. Empty when `base` has no registered subclass.
	static std::vector<const TypeInfo*> GetSubclasses(TypeId base, bool includeAbstract);
	/// Registered types other than `target` that `target` can stand for (subclasses, implementing classes,
	/// extending interfaces), abstract ones included; registration order.
	static std::vector<const TypeInfo*> GetAssignables(TypeId target);

	template <class T>
	static std::vector<const TypeInfo*> GetSubclasses(bool includeAbstract)
	{
		return GetSubclasses(TypeId::Of<T>(), includeAbstract);
	}
	template <class T>
	static std::vector<const TypeInfo*> GetAssignables()
	{
		return GetAssignables(TypeId::Of<T>());
	}
};

} // namespace OlvernLib::Utilities
