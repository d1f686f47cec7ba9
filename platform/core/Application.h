#pragma once

#include "platform/core/NetworkReachability.h"
#include "platform/core/SystemLanguage.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{

/// Where the build runs. We ship desktop standalone; tests inject the mobile kinds the game branches on.
enum class PlatformKind
{
	DesktopStandalone,
	Android,
	IPhone,
};

/// Build, path, device and process information. Every value is settable so that tests and the headless app fix
/// them; a new instance reads the real process (environment, uname, /proc) once. Main thread only.
class Application
{
public:
	static constexpr std::string_view ProductNameText = "zarnok";
	/// Device id file inside the persistent data directory.
	static constexpr std::string_view DeviceIdFileName = "device-id";
	static constexpr int ScreenWidthDefault = 1920;
	static constexpr int ScreenHeightDefault = 1080;
	/// Graphics quality levels 0 (low) .. 2 (high).
	static constexpr int QualityLevelMax = 2;

	Application();

	/// The process-wide instance (a default one until SetCurrent).
	static Application& Current();
	/// Replaces the process-wide instance; nullptr installs a fresh default one (tests use it to reset).
	static void SetCurrent(std::unique_ptr<Application> application);

	// Build.

	/// Always false unless a developer sets it (it stands in where the game branches on the editor).
	bool IsEditor() const { return isEditor; }
	void SetIsEditor(bool value) { isEditor = value; }
	/// True in builds without NDEBUG unless set.
	bool IsDevelopmentBuild() const { return developmentBuild; }
	void SetDevelopmentBuild(bool value) { developmentBuild = value; }
	/// "zarnok".
	std::string_view ProductName() const { return ProductNameText; }
	/// "<major>.<minor>" of the project version.
	const std::string& Version() const { return version; }
	void SetVersion(std::string_view value) { version = std::string(value); }
	/// major * 10000 + minor * 100 + patch of the project version (stands in for a mobile version code).
	int BuildVersionCode() const { return buildVersionCode; }
	void SetBuildVersionCode(int value) { buildVersionCode = value; }
	PlatformKind Platform() const { return platform; }
	void SetPlatform(PlatformKind value) { platform = value; }
	/// True for Android and IPhone.
	bool IsMobilePlatform() const { return platform != PlatformKind::DesktopStandalone; }

	// Paths.

	/// The persistent data directory, created when missing (a failure is logged once as an error and the path is
	/// still returned). Default: $XDG_DATA_HOME/zarnok, else $HOME/.local/share/zarnok.
	const std::filesystem::path& PersistentDataPath();
	/// Sets the directory (e.g. from --data-dir); it is created on the next PersistentDataPath call. Clears the
	/// cached device id, which lives there.
	void SetPersistentDataPath(std::filesystem::path path);
	/// The default persistent directory for these variable values: XDG_DATA_HOME when set and absolute, else
	/// HOME/.local/share; "zarnok" appended; a relative "zarnok-data" when neither is usable.
	static std::filesystem::path DefaultPersistentDataPath(std::optional<std::string_view> xdgDataHome,
	                                                       std::optional<std::string_view> home);
	/// The application data root (resources); default "<current directory>/data".
	const std::filesystem::path& DataPath() const { return dataPath; }
	void SetDataPath(std::filesystem::path path) { dataPath = std::move(path); }
	/// The process's current working directory; empty when it cannot be read.
	static std::filesystem::path CurrentDirectory();

	// Device.

	/// Random UUID text kept in "device-id" in the persistent directory; created on first use (see DeviceId.h).
	const std::string& DeviceUniqueIdentifier();
	void SetDeviceUniqueIdentifier(std::string_view value) { deviceUniqueIdentifier = std::string(value); }
	/// "<system> <machine>" from uname, e.g. "Linux x86_64".
	const std::string& DeviceModel() const { return deviceModel; }
	void SetDeviceModel(std::string_view value) { deviceModel = std::string(value); }
	/// The host name from uname.
	const std::string& DeviceName() const { return deviceName; }
	void SetDeviceName(std::string_view value) { deviceName = std::string(value); }
	/// The renderer's device name; "Null Device" until the renderer sets it.
	const std::string& GraphicsDeviceName() const { return graphicsDeviceName; }
	void SetGraphicsDeviceName(std::string_view value) { graphicsDeviceName = std::string(value); }
	/// Screen size in pixels; 1920x1080 headless.
	int ScreenWidth() const { return screenWidth; }
	int ScreenHeight() const { return screenHeight; }
	/// Asserts that both are positive.
	void SetScreenSize(int width, int height);
	/// From LC_ALL / LC_MESSAGES / LANG at construction.
	SystemLanguage Language() const { return language; }
	void SetLanguage(SystemLanguage value) { language = value; }
	/// Asks the reachability probe (getifaddrs by default) each call.
	NetworkReachability InternetReachability() const { return reachabilityProbe(); }
	/// Replaces the probe; an empty function restores the default one.
	void SetReachabilityProbe(std::function<NetworkReachability()> probe);

	// Process.

	/// The arguments the program was started with (from /proc/self/cmdline until set), program name first.
	const std::vector<std::string>& CommandLineArguments() const { return commandLineArguments; }
	void SetCommandLineArguments(std::vector<std::string> arguments) { commandLineArguments = std::move(arguments); }
	/// getpid().
	static int ProcessId();
	/// True when /proc/self/status has a non-zero TracerPid.
	static bool IsDebuggerAttached();
	/// True when status text (the /proc/<pid>/status format) has a TracerPid line with a non-zero number.
	static bool StatusShowsTracer(std::string_view statusText);

	// Screen.

	/// SleepTimeout values: the screen never sleeps while the game runs, or sleeps as the device's setting says.
	static constexpr int SleepTimeoutNeverSleep = -1;
	static constexpr int SleepTimeoutSystemSetting = -2;
	/// Seconds without input before the device screen may sleep, or one of the two values above; SystemSetting
	/// until set.
	int SleepTimeout() const { return sleepTimeout; }
	/// Stores the time-out and hands it to the screen's applier (the window's; headless: only stored). A value
	/// below SleepTimeoutSystemSetting is refused with a warning and changes nothing.
	void SetSleepTimeout(int seconds);
	/// What applies the time-out to the real screen (the window sets it while open), called at once with the
	/// current value and on every change; empty: none.
	void SetSleepTimeoutApplier(std::function<void(int)> applier);

	// Graphics quality.

	/// 0..2; 2 (high) until set.
	int QualityLevel() const { return qualityLevel; }
	/// Stores level clamped to 0..2; an out-of-range level (e.g. from stored settings) is clamped with a warning.
	void SetQualityLevel(int level);

private:
	bool isEditor = false;
	bool developmentBuild = false;
	std::string version;
	int buildVersionCode = 0;
	PlatformKind platform = PlatformKind::DesktopStandalone;
	std::filesystem::path persistentDataPath;
	bool persistentDataPathChecked = false;
	std::filesystem::path dataPath;
	std::string deviceUniqueIdentifier;
	std::string deviceModel;
	std::string deviceName;
	std::string graphicsDeviceName = "Null Device";
	int screenWidth = ScreenWidthDefault;
	int screenHeight = ScreenHeightDefault;
	SystemLanguage language = SystemLanguage::Unknown;
	std::function<NetworkReachability()> reachabilityProbe;
	std::vector<std::string> commandLineArguments;
	int qualityLevel = QualityLevelMax;
	int sleepTimeout = SleepTimeoutSystemSetting;
	std::function<void(int)> sleepTimeoutApplier;
};

} // namespace platform::core
