#pragma once

#include "platform/runtime/TypeId.h"
#include "platform/runtime/TypeInfo.h"

#include <vector>

/// Marks a field as holding a type chosen from the registered types assignable to BaseType (what an editor of the
/// scenes offers for it).
class TypeSelectorAttribute
{
public:
	TypeSelectorAttribute(platform::runtime::TypeId baseType, bool acceptAbstract, bool acceptInterface,
	                      platform::runtime::TypeId acceptableAttributeType = {})
		: BaseType(baseType)
		, AcceptAbstract(acceptAbstract)
		, AcceptInterface(acceptInterface)
		, AcceptableAttributeType(acceptableAttributeType)
	{
	}

	const platform::runtime::TypeId BaseType;
	const bool AcceptAbstract;
	const bool AcceptInterface;
	/// Kept for the editor; the registry carries no class attributes to filter by.
	const platform::runtime::TypeId AcceptableAttributeType;

	/// True when type is assignable to BaseType and is a concrete class, an abstract class with AcceptAbstract or
	/// an interface with AcceptInterface.
	bool Accepts(const platform::runtime::TypeInfo& type) const;
	/// The registered types Accepts takes, in registration order.
	std::vector<const platform::runtime::TypeInfo*> AcceptableTypes() const;
};
