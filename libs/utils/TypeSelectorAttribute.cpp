/*
 * Filters the registered types down to those a field may hold, with Accepts deciding for each one.
 */
#include "libs/utils/TypeSelectorAttribute.h"

#include "platform/runtime/TypeRegistry.h"

using platform::runtime::TypeInfo;
using platform::runtime::TypeKind;

bool TypeSelectorAttribute::Accepts(const TypeInfo& type) const
{
	if (!type.IsAssignableTo(BaseType))
	{
		return false;
	}
	// Decided before the abstract test, so AcceptAbstract has no say over interfaces.
	if (type.Kind() == TypeKind::Interface)
	{
		return AcceptInterface;
	}
	return !type.IsAbstract() || AcceptAbstract;
}

std::vector<const TypeInfo*> TypeSelectorAttribute::AcceptableTypes() const
{
	std::vector<const TypeInfo*> accepted;
	for (const TypeInfo* type : platform::runtime::TypeRegistry::All())
	{
		if (Accepts(*type))
		{
			accepted.push_back(type);
		}
	}
	return accepted;
}
