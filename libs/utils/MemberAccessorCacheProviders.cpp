/*
 * Builds the functions that read or write one registered member of an object whose type is known
 * only at run time. Each provider checks its key once with Require, then returns a function that
 * holds a reference to the member description, not a copy, so the description must outlive the
 * function. On each call that function first has ViewAs turn the target into a pointer to the
 * declaring class, then hands the pointer to the field or property.
 */
#include "libs/utils/MemberAccessorCacheProviders.h"

#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeRegistry.h"

namespace Kuv::Utils::Caching::Specific
{
namespace
{

using platform::runtime::ObjectValue;
using platform::runtime::TypeId;

/// `target` viewed as `declaringType`.
void* ViewAs(const ObjectValue& target, TypeId declaringType)
{
	// Members work on the address of their declaring class, and in C++ a base part may lie at
	// another address than the whole object, so target.Get() can't simply be passed on.
	void* owner = platform::runtime::TypeRegistry::Upcast(target.Get(), target.Type(), declaringType);
	if (owner == nullptr)
	{
		// The lookup serves the message alone; a declaring type that isn't registered is named by
		// its compiler name instead.
		const platform::runtime::TypeInfo* declaring = platform::runtime::TypeRegistry::FindById(declaringType);
		throw platform::runtime::InvalidCastError(
			"The object is not a " +
			(declaring != nullptr ? declaring->FullName() : std::string(declaringType.CompilerName())));
	}
	return owner;
}

/// A member accessor with a missing member is a programming error found when it is built.
template <class Member>
const Member& Require(const Member* member)
{
	if (member == nullptr)
	{
		throw platform::runtime::InvalidCastError("No member to access");
	}
	return *member;
}

} // namespace

ObjectGetter FieldGetterCacheProvider::ExtractFromCache(const platform::runtime::FieldInfo* const& key)
{
	const platform::runtime::FieldInfo& field = Require(key);
	return [&field](const ObjectValue& target)
	{ return target.Alias(field.Address(ViewAs(target, field.DeclaringType())), field.Type()); };
}

ObjectSetter FieldSetterCacheProvider::ExtractFromCache(const platform::runtime::FieldInfo* const& key)
{
	const platform::runtime::FieldInfo& field = Require(key);
	return [&field](const ObjectValue& target, const ObjectValue& value)
	{ field.Assign(ViewAs(target, field.DeclaringType()), value); };
}

ObjectGetter PropertyGetterCacheProvider::ExtractFromCache(const platform::runtime::PropertyInfo* const& key)
{
	const platform::runtime::PropertyInfo& property = Require(key);
	return [&property](const ObjectValue& target) { return property.Get(ViewAs(target, property.DeclaringType())); };
}

ObjectSetter PropertySetterCacheProvider::ExtractFromCache(const platform::runtime::PropertyInfo* const& key)
{
	const platform::runtime::PropertyInfo& property = Require(key);
	return [&property](const ObjectValue& target, const ObjectValue& value)
	{ property.Set(ViewAs(target, property.DeclaringType()), value); };
}

} // namespace Kuv::Utils::Caching::Specific
