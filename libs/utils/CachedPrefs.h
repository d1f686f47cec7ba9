#pragma once

#include <string_view>

namespace TavrikLib::Utils
{

/// Integer preferences read once from the current local preferences and then served from memory for the process.
/// Changes made to the preferences by other code are not seen once a key is cached. Main thread only.
struct CachedPrefs
{
	/// Caches value and writes it to the preferences (without saving them).
	static void SetInt(std::string_view key, int value);
	/// The cached value; on the first read of key, the preferences' int or else defaultValue, which stays cached.
	static int GetInt(std::string_view key, int defaultValue = 0);
};

} // namespace TavrikLib::Utils
