#pragma once

#include "libs/utils/CacheProvider.h"
#include "platform/runtime/ObjectValue.h"
#include "platform/runtime/TypeId.h"

#include <functional>

namespace Kuv::Utils::Caching::Specific
{

using ObjectConstructor = std::function<platform::runtime::ObjectValue()>;

/// Per registered class (platform::runtime::TypeRegistry), a function making a new default-constructed object.
/// Building it throws platform::runtime::RuntimeError for a type that is not registered or has no parameterless
/// constructor (abstract classes and interfaces included).
class ConstructorCacheProvider final : public CacheProvider<platform::runtime::TypeId, ObjectConstructor>
{
protected:
	ObjectConstructor ExtractFromCache(const platform::runtime::TypeId& type) override;
};

} // namespace Kuv::Utils::Caching::Specific
