#pragma once

#include "platform/runtime/TypeInfo.h"
#include "shell/core/ContainerKey.h"
#include "shell/core/InjectionRegistry.h"

#include <unordered_map>
#include <vector>

namespace DependencyInjectionCore
{

/// One injected field as an object of some type sees it.
struct CachedDependency
{
	const platform::runtime::FieldInfo* Field = nullptr;
	/// The field bound to the type it is reached from (its address inside such an object).
	platform::runtime::BoundField Bound;
	/// How the resolved object goes into the field; nullptr when the field's type cannot be injected.
	const InjectedFieldKind* Kind = nullptr;
	/// The registration name the field is resolved under.
	RegistrationName Name;
};

/// The injected fields of one type, in injection order.
struct CachedType
{
	std::vector<CachedDependency> Dependencies;
};

/// The injected fields of each type, worked out once per type from the type registry: the type's own injected
/// fields that are not public, then the protected ones of each base class from the nearest upwards, each class in
/// declaration order. A type that is not registered has none. Main thread only.
class TypesCache
{
public:
	/// The entry of type, computed on first request.
	const CachedType& GetFromCache(platform::runtime::TypeId type);

private:
	std::unordered_map<platform::runtime::TypeId, CachedType> cache; // nodes: entries keep their address
};

} // namespace DependencyInjectionCore
