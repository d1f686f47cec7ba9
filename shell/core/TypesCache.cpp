/*
 * Builds a type's injection list on its first request by scanning its own fields and then its
 * bases; later requests return the stored entry.
 */
#include "shell/core/TypesCache.h"

#include "platform/runtime/TypeRegistry.h"

namespace DependencyInjectionCore
{

namespace
{

using platform::runtime::FieldMarks;

void AddInjected(const platform::runtime::TypeInfo& declaring, platform::runtime::TypeId objectType, FieldMarks wanted,
                 CachedType& entry)
{
	for (const platform::runtime::FieldInfo& field : declaring.Fields())
	{
		if (!field.Has(FieldMarks::Injectable) || !field.Has(wanted) || field.Has(FieldMarks::Public))
		{
			continue;
		}
		const std::string& name = field.Tag().Text;
		entry.Dependencies.push_back(CachedDependency{&field,
		                                              platform::runtime::BoundField{&field, &declaring, objectType},
		                                              InjectionRegistry::FindFieldKind(field.Type()),
		                                              name.empty() ? RegistrationName() : RegistrationName(name)});
	}
}

} // namespace

const CachedType& TypesCache::GetFromCache(platform::runtime::TypeId type)
{
	// An unregistered type is cached too, with an empty entry, so registering it after its first
	// request changes nothing here.
	if (auto found = cache.find(type); found != cache.end())
	{
		return found->second;
	}
	CachedType entry;
	if (const platform::runtime::TypeInfo* info = platform::runtime::TypeRegistry::FindById(type))
	{
		// Both passes bind to the requested type, not to the declaring one, so an inherited field
		// is located inside the derived object.
		AddInjected(*info, type, FieldMarks::None, entry);
		for (const platform::runtime::TypeInfo* base : info->BaseChain())
		{
			AddInjected(*base, type, FieldMarks::Protected, entry);
		}
	}
	return cache.emplace(type, std::move(entry)).first->second;
}

} // namespace DependencyInjectionCore
