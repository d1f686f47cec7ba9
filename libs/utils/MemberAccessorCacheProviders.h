#pragma once

#include "libs/utils/CacheProvider.h"
#include "platform/runtime/ObjectValue.h"
#include "platform/runtime/TypeInfo.h"

#include <functional>

namespace Kuv::Utils::Caching::Specific
{

/// Reads a member of the given object; the value read is returned as an object.
using ObjectGetter = std::function<platform::runtime::ObjectValue(const platform::runtime::ObjectValue& target)>;
/// Stores a value, converted to the member's type, in a member of the given object.
using ObjectSetter =
	std::function<void(const platform::runtime::ObjectValue& target, const platform::runtime::ObjectValue& value)>;

/// The accessors view the target as the member's declaring class first; a target that is not an instance of it
/// (or no target) makes them throw platform::runtime::InvalidCastError, as a value that does not convert does.

/// Per registered field, a function reading it. The object read is the member itself and keeps its owner alive.
class FieldGetterCacheProvider final : public CacheProvider<const platform::runtime::FieldInfo*, ObjectGetter>
{
protected:
	ObjectGetter ExtractFromCache(const platform::runtime::FieldInfo* const& field) override;
};

/// Per registered field, a procedure storing a value in it.
class FieldSetterCacheProvider final : public CacheProvider<const platform::runtime::FieldInfo*, ObjectSetter>
{
protected:
	ObjectSetter ExtractFromCache(const platform::runtime::FieldInfo* const& field) override;
};

/// Per registered property, a function calling its getter.
class PropertyGetterCacheProvider final : public CacheProvider<const platform::runtime::PropertyInfo*, ObjectGetter>
{
protected:
	ObjectGetter ExtractFromCache(const platform::runtime::PropertyInfo* const& property) override;
};

/// Per registered property, a procedure calling its setter (public or not).
class PropertySetterCacheProvider final : public CacheProvider<const platform::runtime::PropertyInfo*, ObjectSetter>
{
protected:
	ObjectSetter ExtractFromCache(const platform::runtime::PropertyInfo* const& property) override;
};

} // namespace Kuv::Utils::Caching::Specific
