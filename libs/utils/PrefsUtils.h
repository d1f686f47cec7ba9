#pragma once

#include <string_view>

namespace OlvernLib::Utilities
{

/// Booleans in the current local preferences (platform::core::Preferences::Current), stored as the ints 1 and 0.
struct PrefsUtils
{
	/// Stores 1 for true, 0 for false under key.
	static void SetBool(std::string_view key, bool value);
	/// True exactly when key holds the int 1; an absent key reads as defaultValue.
	static bool GetBool(std::string_view key, bool defaultValue);
};

} // namespace OlvernLib::Utilities
