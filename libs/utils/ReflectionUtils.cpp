/*
 * Lists the registered types below a given one, keeping the registry's order. GetSubclasses
 * follows the class chain, while GetAssignables tests each registered type and so covers
 * interfaces too.
 */
#include "libs/utils/ReflectionUtils.h"

#include "platform/runtime/TypeRegistry.h"

namespace OlvernLib::Utilities
{

using platform::runtime::TypeRegistry;

std::vector<const ReflectionUtils::TypeInfo*> ReflectionUtils::GetSubclasses(TypeId base, bool includeAbstract)
{
	std::vector<const TypeInfo*> subclasses;
	for (const TypeInfo* type : TypeRegistry::SubclassesOf(base))
	{
		if (includeAbstract || !type->IsAbstract())
		{
			subclasses.push_back(type);
		}
	}
	return subclasses;
}

std::vector<const ReflectionUtils::TypeInfo*> ReflectionUtils::GetAssignables(TypeId target)
{
	std::vector<const TypeInfo*> assignables;
	for (const TypeInfo* type : TypeRegistry::All())
	{
		// The id test keeps target itself out, whatever IsAssignableTo answers for it.
		if (type->Id() != target && type->IsAssignableTo(target))
		{
			assignables.push_back(type);
		}
	}
	return assignables;
}

} // namespace OlvernLib::Utilities
