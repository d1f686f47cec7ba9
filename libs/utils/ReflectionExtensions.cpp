/*
 * Searches the type registry for a leaf class below a given base, or for a type by its exact full
 * name.
 */
#include "libs/utils/ReflectionExtensions.h"

#include "platform/runtime/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace Kuv::Utils::Extensions
{

using platform::runtime::TypeInfo;
using platform::runtime::TypeRegistry;

const TypeInfo* ReflectionExtensions::GetTheMostDerivedType(platform::runtime::TypeId baseType)
{
	std::vector<const TypeInfo*> candidates;
	for (const TypeInfo* type : TypeRegistry::All())
	{
		if (type->Kind() == platform::runtime::TypeKind::Class && !type->IsAbstract() && type->IsAssignableTo(baseType))
		{
			candidates.push_back(type);
		}
	}
	// Sorting by name frees the result from registration order; only classes with equal short
	// names keep their order from the registry.
	std::stable_sort(candidates.begin(), candidates.end(),
	                 [](const TypeInfo* a, const TypeInfo* b) { return a->ShortName() < b->ShortName(); });
	// Only direct bases are compared. In a concrete chain Base, Middle, Leaf, the first two are
	// each named as a base by the next, so Leaf is found.
	const auto isSomeonesBase = [&](const TypeInfo* type)
	{
		return std::any_of(candidates.begin(), candidates.end(),
		                   [&](const TypeInfo* other) { return other->Base().Type == type->Id(); });
	};
	const auto found = std::find_if_not(candidates.begin(), candidates.end(), isSomeonesBase);
	return found != candidates.end() ? *found : nullptr;
}

const TypeInfo* ReflectionExtensions::GetTypeByName(std::string_view typeFullName)
{
	const TypeInfo* type = TypeRegistry::Find(typeFullName);
	// The full name is compared again so that a type found under another form of its name is
	// turned down.
	return type != nullptr && type->FullName() == typeFullName ? type : nullptr;
}

} // namespace Kuv::Utils::Extensions
