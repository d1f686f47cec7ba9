/*
 * Keeps booleans as ints in the current preferences; a stored 2 reads as false even when
 * defaultValue is true.
 */
#include "libs/utils/PrefsUtils.h"

#include "platform/core/Preferences.h"

namespace OlvernLib::Utilities
{

using platform::core::Preferences;

void PrefsUtils::SetBool(std::string_view key, bool value)
{
	Preferences::Current().SetInt(key, value ? 1 : 0);
}

bool PrefsUtils::GetBool(std::string_view key, bool defaultValue)
{
	return Preferences::Current().GetInt(key, defaultValue ? 1 : 0) == 1;
}

} // namespace OlvernLib::Utilities
