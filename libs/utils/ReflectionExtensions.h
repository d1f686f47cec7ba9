#pragma once

#include "platform/runtime/TypeId.h"
#include "platform/runtime/TypeInfo.h"

#include <string_view>

namespace Kuv::Utils::Extensions
{

/// Type lookups over the closed type registry (platform::runtime::TypeRegistry), which stands for the loaded
/// assemblies: only types registered at start-up are found.
struct ReflectionExtensions
{
	/// Of the registered concrete classes that are baseType or derive from or implement it, taken in short-name
	/// order, the first that none of them names as its direct base class; nullptr when there is none.
	static const platform::runtime::TypeInfo* GetTheMostDerivedType(platform::runtime::TypeId baseType);
	/// The registered type whose full name is typeFullName (the first registered of that name); nullptr when none.
	/// A short name alone finds nothing.
	static const platform::runtime::TypeInfo* GetTypeByName(std::string_view typeFullName);
};

} // namespace Kuv::Utils::Extensions
