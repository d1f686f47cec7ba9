/*
 * Maps asset types to path prefixes in a list kept in registration order; a type without a match
 * gives an empty string.
 */
#include "libs/utils/AssetsContainer.h"

#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void AssetsContainer::RegisterPath(platform::runtime::TypeId type, std::string_view path)
{
	for (auto& [known, prefix] : loadPathes)
	{
		if (known == type)
		{
			prefix = path;
			return;
		}
	}
	loadPathes.emplace_back(type, std::string(path));
}

std::string AssetsContainer::GetCachedPath(platform::runtime::TypeId type) const
{
	for (const auto& [known, prefix] : loadPathes)
	{
		// The first match wins: a base type registered before a derived one also answers for the
		// derived one.
		if (platform::runtime::TypeRegistry::IsAssignableTo(type, known))
		{
			return prefix;
		}
	}
	return {};
}

} // namespace Zarnok
