/*
 * Keeps the process-wide tables behind injection: one maps a field's C++ type to the function that
 * stores into it, the others record which classes were declared. The functions share one instance
 * through Data(), without locking. Entries are added and looked up here but not removed or
 * replaced.
 */
#include "shell/core/InjectionRegistry.h"

#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace DependencyInjectionCore
{

namespace
{

struct RegistryData
{
	std::unordered_map<platform::runtime::TypeId, InjectedFieldKind> fieldKinds;
	std::unordered_map<std::type_index, platform::runtime::TypeId> declaredByCppType;
	std::unordered_set<platform::runtime::TypeId> declared;
};

RegistryData& Data()
{
	// Built on first use, so a declaration running during static initialisation finds the tables
	// ready.
	static RegistryData data;
	return data;
}

} // namespace

const InjectedFieldKind* InjectionRegistry::FindFieldKind(platform::runtime::TypeId fieldType)
{
	const auto& kinds = Data().fieldKinds;
	auto found = kinds.find(fieldType);
	return found != kinds.end() ? &found->second : nullptr;
}

const InjectedFieldKind& InjectionRegistry::AddFieldKind(platform::runtime::TypeId fieldType,
                                                         const InjectedFieldKind& kind)
{
	// An existing entry wins, and rehashing does not move map elements, so the reference
	// EnsureFieldKind keeps in a static stays valid.
	return Data().fieldKinds.try_emplace(fieldType, kind).first->second;
}

void InjectionRegistry::AddDeclared(platform::runtime::TypeId type, const std::type_info& cppType)
{
	Data().declaredByCppType.try_emplace(std::type_index(cppType), type);
	Data().declared.insert(type);
}

bool InjectionRegistry::IsDeclared(platform::runtime::TypeId type)
{
	return Data().declared.contains(type);
}

platform::runtime::TypeId InjectionRegistry::FindDeclared(const std::type_info& cppType)
{
	const auto& declared = Data().declaredByCppType;
	auto found = declared.find(std::type_index(cppType));
	return found != declared.end() ? found->second : platform::runtime::TypeId();
}

} // namespace DependencyInjectionCore
