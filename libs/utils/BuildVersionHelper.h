#pragma once

#include <string>

/// The build version text the settings screen shows and copies.
class BuildVersionHelper
{
public:
	/// "v. " + the application's version text + "." + GetAndroidCodeVersion() in decimal ("v. 1.2.57"), computed
	/// on the first call and kept for the process.
	static const std::string& GetBuildVersion();
	/// The build version code: on this platform a build constant (platform::core::Application::BuildVersionCode)
	/// standing in for the mobile package's version code.
	static int GetAndroidCodeVersion();
};
