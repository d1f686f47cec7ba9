/*
 * Keeps a process-wide map in front of the preferences: writes go to both, reads reach the
 * preferences only when the map lacks the key.
 */
#include "libs/utils/CachedPrefs.h"

#include "platform/core/Preferences.h"

#include <map>
#include <string>

namespace TavrikLib::Utils
{

namespace
{

std::map<std::string, int, std::less<>>& IntCache()
{
	static std::map<std::string, int, std::less<>> cache;
	return cache;
}

} // namespace

void CachedPrefs::SetInt(std::string_view key, int value)
{
	IntCache().insert_or_assign(std::string(key), value);
	platform::core::Preferences::Current().SetInt(key, value);
}

int CachedPrefs::GetInt(std::string_view key, int defaultValue)
{
	auto& cache = IntCache();
	auto found = cache.find(key);
	if (found == cache.end())
	{
		// For a key absent from the preferences, GetInt("a", 1) followed by GetInt("a", 2) gives 1
		// both times.
		found = cache.emplace(std::string(key), platform::core::Preferences::Current().GetInt(key, defaultValue)).first;
	}
	return found->second;
}

} // namespace TavrikLib::Utils
