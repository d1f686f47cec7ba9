/*
 * Collects facts about the process, its device and its paths in one settable object. The
 * constructor takes a snapshot of the environment, uname and the command line, so later changes to
 * those do not show, while the debugger check and the reachability probe run afresh at each call.
 * One process-wide instance sits behind Current and lives until SetCurrent replaces it. The
 * persistent directory and the device id are worked out on demand: asking for an uncached id first
 * makes sure its directory was tried, and changing the directory resets both.
 */
#include "platform/core/Application.h"

#include "platform/core/Assert.h"
#include "platform/core/DeviceId.h"
#include "platform/core/Log.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#if !defined(ZARNOK_VERSION_MAJOR) || !defined(ZARNOK_VERSION_MINOR) || !defined(ZARNOK_VERSION_PATCH)
#error "the build passes the project version as ZARNOK_VERSION_MAJOR, _MINOR and _PATCH"
#endif

namespace platform::core
{

namespace
{

// An unset variable gives nullopt and one set to nothing gives an empty view, so callers must
// handle both. The view points into the environment's own storage and must be used before the
// variable is changed.
std::optional<std::string_view> Environment(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr ? std::optional<std::string_view>(value) : std::nullopt;
}

std::string ReadProcFile(const char* path)
{
	// Reads to end of file because /proc files report no useful size. A file that cannot be opened
	// gives an empty string.
	std::ifstream stream(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::vector<std::string> ProcessArguments()
{
	const std::string text = ReadProcFile("/proc/self/cmdline");
	std::vector<std::string> arguments;
	std::size_t start = 0;
	// Each argument ends with a NUL. For "zarnok\0-x\0" the cuts fall at 6 and 9, start then
	// becomes 10, the text's size, and the loop ends without adding an empty last argument. An
	// empty argument in the middle is kept.
	while (start < text.size())
	{
		const std::size_t end = text.find('\0', start);
		arguments.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos)
		{
			break;
		}
		start = end + 1;
	}
	return arguments;
}

std::unique_ptr<Application>& CurrentSlot()
{
	// Built on first use, so code running during static initialisation in other files can already
	// call Current.
	static std::unique_ptr<Application> current = std::make_unique<Application>();
	return current;
}

} // namespace

// Version 1.2.3 gives the text "1.2" and the code 10203. Codes keep the order of versions only
// while minor and patch stay below 100.
Application::Application()
	: version(std::to_string(ZARNOK_VERSION_MAJOR) + "." + std::to_string(ZARNOK_VERSION_MINOR))
	, buildVersionCode(ZARNOK_VERSION_MAJOR * 10000 + ZARNOK_VERSION_MINOR * 100 + ZARNOK_VERSION_PATCH)
	, persistentDataPath(DefaultPersistentDataPath(Environment("XDG_DATA_HOME"), Environment("HOME")))
	, dataPath(CurrentDirectory() / "data")
	, language(SystemLanguageFromEnvironment(Environment("LC_ALL"), Environment("LC_MESSAGES"), Environment("LANG")))
	, reachabilityProbe(DetectNetworkReachability)
	, commandLineArguments(ProcessArguments())
{
#ifdef NDEBUG
	developmentBuild = false;
#else
	developmentBuild = true;
#endif
	utsname names{};
	// When uname fails, the device model and name stay empty.
	if (uname(&names) == 0)
	{
		deviceModel = std::string(names.sysname) + " " + names.machine;
		deviceName = names.nodename;
	}
}

Application& Application::Current()
{
	return *CurrentSlot();
}

void Application::SetCurrent(std::unique_ptr<Application> application)
{
	// The assignment destroys the previous instance, so references obtained earlier from Current
	// must not be used afterwards.
	CurrentSlot() = application ? std::move(application) : std::make_unique<Application>();
}

const std::filesystem::path& Application::PersistentDataPath()
{
	if (!persistentDataPathChecked)
	{
		// Set before the attempt, so a failed creation is logged once and not retried until
		// SetPersistentDataPath clears the flag.
		persistentDataPathChecked = true;
		std::error_code error;
		std::filesystem::create_directories(persistentDataPath, error);
		if (error)
		{
			Log::Error("cannot create the persistent data directory " + persistentDataPath.string() + ": " +
			           error.message());
		}
	}
	return persistentDataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path)
{
	persistentDataPath = std::move(path);
	persistentDataPathChecked = false;
	deviceUniqueIdentifier.clear();
}

std::filesystem::path Application::DefaultPersistentDataPath(std::optional<std::string_view> xdgDataHome,
                                                             std::optional<std::string_view> home)
{
	// The XDG base directory rules ignore a relative XDG_DATA_HOME.
	if (xdgDataHome && !xdgDataHome->empty() && std::filesystem::path(*xdgDataHome).is_absolute())
	{
		return std::filesystem::path(*xdgDataHome) / ProductNameText;
	}
	if (home && !home->empty())
	{
		return std::filesystem::path(*home) / ".local" / "share" / ProductNameText;
	}
	// Being relative, this ends up under whatever the working directory is when it is used.
	return std::filesystem::path("zarnok-data");
}

std::filesystem::path Application::CurrentDirectory()
{
	// The error_code overload keeps a deleted or unreadable directory from throwing out of the
	// constructor, where the data path then becomes plain "data".
	std::error_code error;
	std::filesystem::path directory = std::filesystem::current_path(error);
	return error ? std::filesystem::path() : directory;
}

const std::string& Application::DeviceUniqueIdentifier()
{
	// Empty means not loaded yet, so a non-empty id given to SetDeviceUniqueIdentifier keeps this
	// from touching the file.
	if (deviceUniqueIdentifier.empty())
	{
		deviceUniqueIdentifier = LoadOrCreateDeviceId(PersistentDataPath(), DeviceIdFileName);
	}
	return deviceUniqueIdentifier;
}

void Application::SetScreenSize(int width, int height)
{
	// Throws before either field is written, so a refused size leaves the old one whole.
	Assert(width > 0 && height > 0,
	       "Screen size must be positive, got " + std::to_string(width) + "x" + std::to_string(height));
	screenWidth = width;
	screenHeight = height;
}

void Application::SetReachabilityProbe(std::function<NetworkReachability()> probe)
{
	// Calling an empty std::function throws, so InternetReachability relies on the probe never
	// being empty.
	reachabilityProbe = probe ? std::move(probe) : std::function<NetworkReachability()>(DetectNetworkReachability);
}

int Application::ProcessId()
{
	return static_cast<int>(getpid());
}

bool Application::IsDebuggerAttached()
{
	return StatusShowsTracer(ReadProcFile("/proc/self/status"));
}

bool Application::StatusShowsTracer(std::string_view statusText)
{
	constexpr std::string_view Key = "TracerPid:";
	std::size_t position = 0;
	while (position < statusText.size())
	{
		// On a last line without a newline, find returns npos and min turns it into the text's
		// size; position then passes the end and the loop stops.
		const std::size_t end = std::min(statusText.find('\n', position), statusText.size());
		std::string_view line = statusText.substr(position, end - position);
		if (line.substr(0, Key.size()) == Key)
		{
			line.remove_prefix(Key.size());
			const std::size_t digit = line.find_first_not_of(" \t");
			// The first digit is enough, as a non-zero pid has no leading zero: "TracerPid:\t4321"
			// gives true and "TracerPid:\t0" gives false. The first matching line decides.
			return digit != std::string_view::npos && line[digit] >= '1' && line[digit] <= '9';
		}
		position = end + 1;
	}
	return false;
}

void Application::SetSleepTimeout(int seconds)
{
	if (seconds < SleepTimeoutSystemSetting)
	{
		Log::Warning("screen sleep time-out " + std::to_string(seconds) + " refused: seconds, or -1 (never) or -2 "
		             "(the device's setting)");
		return;
	}
	sleepTimeout = seconds;
	if (sleepTimeoutApplier)
	{
		sleepTimeoutApplier(sleepTimeout);
	}
}

void Application::SetSleepTimeoutApplier(std::function<void(int)> applier)
{
	sleepTimeoutApplier = std::move(applier);
	// Passes on a time-out that was stored before there was a screen to apply it to.
	if (sleepTimeoutApplier)
	{
		sleepTimeoutApplier(sleepTimeout);
	}
}

void Application::SetQualityLevel(int level)
{
	// Level 7 becomes 2 and level -1 becomes 0, each with a warning.
	const int clamped = std::clamp(level, 0, QualityLevelMax);
	if (clamped != level)
	{
		Log::Warning("graphics quality level " + std::to_string(level) + " is outside 0.." +
		             std::to_string(QualityLevelMax) + "; using " + std::to_string(clamped));
	}
	qualityLevel = clamped;
}

} // namespace platform::core
