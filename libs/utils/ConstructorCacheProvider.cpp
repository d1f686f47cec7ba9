/*
 * Resolves a type to its registry entry and wraps that in a function creating objects. The
 * inherited Get stores the function, so later requests for the type skip the lookup.
 */
#include "libs/utils/ConstructorCacheProvider.h"

#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeRegistry.h"

#include <string>

namespace Kuv::Utils::Caching::Specific
{

ObjectConstructor ConstructorCacheProvider::ExtractFromCache(const platform::runtime::TypeId& type)
{
	const platform::runtime::TypeInfo* info = platform::runtime::TypeRegistry::FindById(type);
	if (info == nullptr || !info->HasFactory())
	{
		// An unregistered type has no entry to name it, so the compiler's name is reported.
		throw platform::runtime::RuntimeError("No parameterless constructor for type '" +
		                                      (info != nullptr ? info->FullName() : std::string(type.CompilerName())) +
		                                      "'");
	}
	// Captures the pointer, not a copy: the registry entry must outlive the function.
	return [info]() { return info->CreateObject(); };
}

} // namespace Kuv::Utils::Caching::Specific
