/*
 * Joins the application's version and build code into one text, kept in a function-local static.
 */
#include "libs/utils/BuildVersionHelper.h"

#include "platform/core/Application.h"

const std::string& BuildVersionHelper::GetBuildVersion()
{
	static std::string cachedVersion;
	// Empty means not built yet; the built text starts with "v. ".
	if (cachedVersion.empty())
	{
		cachedVersion =
			"v. " + platform::core::Application::Current().Version() + "." + std::to_string(GetAndroidCodeVersion());
	}
	return cachedVersion;
}

int BuildVersionHelper::GetAndroidCodeVersion()
{
	return platform::core::Application::Current().BuildVersionCode();
}
