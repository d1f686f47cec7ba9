/*
 * Keeps one map from tag string to the list of components carrying it. Components enter and leave
 * through AddObject and RemoveObject, and lookups go through Find, which separates a tag never
 * registered (null) from one whose list has become empty. Failed object lookups log a warning and
 * return null.
 */
#include "libs/utils/TagRegistry.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <map>

namespace TavrikLib::Utils
{

namespace
{

std::map<std::string, std::vector<Tag*>, std::less<>>& Registry()
{
	// Built on first call, so it does not depend on static initialisation order. std::less<> lets
	// Find search by string_view without building a string.
	static std::map<std::string, std::vector<Tag*>, std::less<>> registry;
	return registry;
}

} // namespace

void TagRegistry::AddObject(Tag& tag)
{
	for (const std::string& name : tag.Tags)
	{
		std::vector<Tag*>& carriers = Registry()[name];
		if (std::find(carriers.begin(), carriers.end(), &tag) == carriers.end())
		{
			carriers.push_back(&tag);
		}
	}
}

void TagRegistry::RemoveObject(Tag& tag)
{
	// Only the sets named in Tags now are searched, so Tags must still hold the strings used at
	// registration.
	for (const std::string& name : tag.Tags)
	{
		// find, unlike operator[], does not create an entry for an unknown name.
		const auto found = Registry().find(name);
		if (found != Registry().end())
		{
			std::erase(found->second, &tag);
		}
	}
}

const std::vector<Tag*>* TagRegistry::Find(std::string_view t)
{
	const auto found = Registry().find(t);
	// Map nodes do not move and entries are not erased, so the pointer outlives later
	// registrations, though the list's contents may change.
	return found != Registry().end() ? &found->second : nullptr;
}

platform::core::SceneObject* TagRegistry::FirstObject(const std::vector<Tag*>& carriers, std::string_view t)
{
	if (carriers.empty())
	{
		Warn("Object with custom tag: " + std::string(t) + " not found");
		return nullptr;
	}
	return &carriers.front()->Object();
}

platform::core::SceneObject* TagRegistry::GetObjectByTag(std::string_view t)
{
	const std::vector<Tag*>* carriers = Find(t);
	if (carriers == nullptr)
	{
		Warn("Object with custom tag: " + std::string(t) + " not found");
		return nullptr;
	}
	return FirstObject(*carriers, t);
}

const std::vector<Tag*>* TagRegistry::GetObjectsByTag(std::string_view t)
{
	const std::vector<Tag*>* carriers = Find(t);
	if (carriers == nullptr)
	{
		Warn("Objects with custom tag: " + std::string(t) + " not found");
	}
	return carriers;
}

void TagRegistry::Warn(const std::string& message)
{
	platform::core::Log::Warning(message);
}

} // namespace TavrikLib::Utils
