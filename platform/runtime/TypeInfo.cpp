/*
 * Carries out the run-time side of type descriptions: reading and writing members through stored
 * callbacks, walking base classes and creating objects. Base links hold only type ids, so each
 * step up the chain asks TypeRegistry, and results depend on what is registered at the time of the
 * call.
 */
#include "platform/runtime/TypeInfo.h"

#include "platform/runtime/TypeRegistry.h"

#include <algorithm>

namespace platform::runtime
{

void FieldInfo::Assign(void* owner, const ObjectValue& value) const
{
	if (owner == nullptr || !assigner)
	{
		throw InvalidCastError("Field '" + name + "' cannot be assigned here");
	}
	assigner(accessor(owner), value);
}

ObjectValue PropertyInfo::Get(void* owner) const
{
	if (owner == nullptr)
	{
		throw InvalidCastError("Property '" + name + "' read on no object");
	}
	return getter(owner);
}

void PropertyInfo::Set(void* owner, const ObjectValue& value) const
{
	if (owner == nullptr || !setter)
	{
		throw InvalidCastError("Property '" + name + "' cannot be set here");
	}
	setter(owner, value);
}

void* BoundField::Address(void* owner) const
{
	// The owner is moved to the declaring base first, because that base may lie at another address
	// inside the object and the accessor casts blindly. If no registered path exists, Upcast gives
	// null and so does this.
	return Field->Address(TypeRegistry::Upcast(owner, ObjectType, DeclaringType->Id()));
}

TypeInfo::TypeInfo(std::string shortTypeName, std::string fullTypeName, TypeId typeId, TypeKind typeKind, bool abstract,
                   Factory typeFactory)
	: shortName(std::move(shortTypeName))
	, fullName(std::move(fullTypeName))
	, id(typeId)
	, kind(typeKind)
	, isAbstract(abstract)
	, factory(typeFactory)
{
}

std::vector<const TypeInfo*> TypeInfo::BaseChain() const
{
	std::vector<const TypeInfo*> chain;
	// An undeclared base has an invalid id, which is not found either, so one null test covers
	// both ends of the walk.
	for (const TypeInfo* next = TypeRegistry::FindById(base.Type); next != nullptr;
	     next = TypeRegistry::FindById(next->base.Type))
	{
		chain.push_back(next);
	}
	return chain;
}

bool TypeInfo::IsAssignableTo(TypeId target) const
{
	return TypeRegistry::IsAssignableTo(id, target);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
	auto found = std::find_if(fields.begin(), fields.end(),
	                          [fieldName](const FieldInfo& field) { return field.Name() == fieldName; });
	// Points into the vector, so adding another field may invalidate it.
	return found != fields.end() ? &*found : nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view propertyName) const
{
	auto found = std::find_if(properties.begin(), properties.end(),
	                          [propertyName](const PropertyInfo& property) { return property.Name() == propertyName; });
	return found != properties.end() ? &*found : nullptr;
}

std::vector<BoundField> TypeInfo::FieldsWithBases() const
{
	std::vector<BoundField> result;
	std::vector<const TypeInfo*> declaringTypes = BaseChain();
	declaringTypes.insert(declaringTypes.begin(), this);
	for (const TypeInfo* declaring : declaringTypes)
	{
		for (const FieldInfo& field : declaring->fields)
		{
			// Inherited fields also keep this type's id, since callers will pass a pointer to the
			// whole object.
			result.push_back(BoundField{&field, declaring, id});
		}
	}
	return result;
}

ObjectValue TypeInfo::CreateObject() const
{
	if (!HasFactory())
	{
		return {};
	}
	// A void pointer cannot be deleted by type, so the factory's own Destroy goes along as the
	// deleter.
	return ObjectValue::Adopt(std::shared_ptr<void>(factory.Construct(), factory.Destroy), id);
}

} // namespace platform::runtime
