/*
 * Keeps the list of component types that documents may name and answers lookups by name, by live
 * component and by inheritance. Add copies a complete registration into a list shared by the whole
 * program, and the lookups hand out pointers to the entries in that list. IsA combines two
 * sources: the component must be in this list, while the wanted type is looked up in the wider
 * type registry.
 */
#include "platform/core/ComponentTypes.h"

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/runtime/TypeRegistry.h"

#include <memory>

namespace platform::core
{

namespace
{

// Registration order is kept; lookups are linear over a few hundred types at most and run at load time only.
std::vector<std::unique_ptr<ComponentType>>& Types()
{
	// Entries are held by unique_ptr so that pointers returned by Find, Of and All stay valid when
	// a later Add makes the vector grow.
	static std::vector<std::unique_ptr<ComponentType>> types;
	return types;
}

} // namespace

void ComponentTypes::Add(const ComponentType& type)
{
	Assert(type.Info != nullptr && type.CppType != nullptr && type.AddTo != nullptr && type.FieldOwner != nullptr,
	       "ComponentTypes::Add: incomplete component type");
	for (const std::unique_ptr<ComponentType>& known : Types())
	{
		Assert(known->Info != type.Info && *known->CppType != *type.CppType,
		       "ComponentTypes::Add: component type '" + type.Info->ShortName() + "' registered twice");
		Assert(known->Info->ShortName() != type.Info->ShortName() && known->Info->FullName() != type.Info->FullName(),
		       "ComponentTypes::Add: component type name '" + type.Info->ShortName() + "' registered twice");
	}
	Types().push_back(std::make_unique<ComponentType>(type));
}

const ComponentType* ComponentTypes::Find(std::string_view name)
{
	for (const std::unique_ptr<ComponentType>& type : Types())
	{
		if (type->Info->ShortName() == name || type->Info->FullName() == name)
		{
			return type.get();
		}
	}
	return nullptr;
}

const ComponentType* ComponentTypes::Of(const Component& component)
{
	// The match is on the exact type: a class derived from a registered component but not
	// registered itself gives nullptr, not its base's entry.
	const std::type_info& cppType = typeid(component);
	for (const std::unique_ptr<ComponentType>& type : Types())
	{
		if (*type->CppType == cppType)
		{
			return type.get();
		}
	}
	return nullptr;
}

std::vector<const ComponentType*> ComponentTypes::All()
{
	std::vector<const ComponentType*> all;
	for (const std::unique_ptr<ComponentType>& type : Types())
	{
		all.push_back(type.get());
	}
	return all;
}

bool ComponentTypes::IsA(std::string_view type, std::string_view wanted)
{
	const ComponentType* component = Find(type);
	const runtime::TypeInfo* target = runtime::TypeRegistry::Find(wanted);
	return component != nullptr && target != nullptr && component->Info->IsAssignableTo(target->Id());
}

} // namespace platform::core
