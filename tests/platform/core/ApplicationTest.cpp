/*
 * Exercises the Application object and the device id functions through their public calls. Tests
 * that touch the disk work inside a ScratchDirectory: they point the application or
 * LoadOrCreateDeviceId at it and then read the files back. Refusals and fallbacks are checked
 * twice, by the value that remains and by what a LogCapture recorded. Rules with many inputs are
 * written as tables of input and expected result. Application::Current is shared by the whole
 * process, so the test that replaces it also has to reset it.
 */
#include "platform/core/Application.h"

#include "platform/core/Assert.h"
#include "platform/core/DeviceId.h"
#include "platform/core/LogCapture.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::core
{
namespace
{

// Builds the full path from the same constant the application uses, so the tests follow a change
// of the file name.
std::string DeviceIdFile(const ScratchDirectory& scratch)
{
	return (scratch.Path() / Application::DeviceIdFileName).string();
}

TEST(Application, DeviceIdIsCreatedOnceAndKeptAcrossRuns)
{
	ScratchDirectory scratch;
	std::string firstId;
	{
		// The inner scope destroys the first application before the second one starts, so the id
		// can only survive through the file.
		Application firstRun;
		firstRun.SetPersistentDataPath(scratch.Path());
		firstId = firstRun.DeviceUniqueIdentifier();
	}
	EXPECT_TRUE(IsValidDeviceId(firstId)) << firstId;
	// The stored form is the id plus one newline, while the returned id has none.
	EXPECT_EQ(ScratchDirectory::ReadFile(DeviceIdFile(scratch)), firstId + "\n");

	Application secondRun;
	secondRun.SetPersistentDataPath(scratch.Path());
	EXPECT_EQ(secondRun.DeviceUniqueIdentifier(), firstId);
	// A listing with just this one name also shows that saving leaves no temporary file behind.
	EXPECT_EQ(scratch.Entries(), std::set<std::string>{"device-id"});
}

TEST(Application, InvalidDeviceIdFileIsReplacedByANewId)
{
	// The entries include near misses of the accepted form, which is lower-case hex with hyphens
	// and nothing else: upper-case digits, braces, missing hyphens, and two valid ids on one line.
	// None of them may be repaired or partly used; the file is replaced as a whole.
	const std::string invalidContents[] = {
		"",
		"not-a-guid",
		"00000000-0000-0000-0000-000000000000",
		"3F2504E0-4F89-41D3-9A0C-0305E82C3301",
		"{3f2504e0-4f89-41d3-9a0c-0305e82c3301}",
		"3f2504e04f8941d39a0c0305e82c3301",
		"3f2504e0-4f89-41d3-9a0c-0305e82c3301 3f2504e0-4f89-41d3-9a0c-0305e82c3301",
		std::string(1000, 'a'),
	};
	for (const std::string& content : invalidContents)
	{
		SCOPED_TRACE(content);
		ScratchDirectory scratch;
		ScratchDirectory::WriteFile(DeviceIdFile(scratch), content);
		// Created anew for each entry, so a warning from an earlier entry cannot satisfy the check
		// below.
		LogCapture capture;
		const std::string id = LoadOrCreateDeviceId(scratch.Path(), Application::DeviceIdFileName);
		EXPECT_TRUE(IsValidDeviceId(id)) << id;
		EXPECT_TRUE(capture.Contains(LogLevel::Warning, "invalid"));
		EXPECT_EQ(ScratchDirectory::ReadFile(DeviceIdFile(scratch)), id + "\n");
		// Loading again must return the replacement, which proves that the new id was stored in a
		// form the loader accepts.
		EXPECT_EQ(LoadOrCreateDeviceId(scratch.Path(), Application::DeviceIdFileName), id);
	}
}

TEST(Application, DeviceIdFileMayCarrySurroundingWhitespace)
{
	ScratchDirectory scratch;
	// Two leading spaces and a Windows line end are trimmed before the id is checked, so a file
	// edited by hand keeps its id.
	ScratchDirectory::WriteFile(DeviceIdFile(scratch), "  3f2504e0-4f89-41d3-9a0c-0305e82c3301\r\n");
	EXPECT_EQ(LoadOrCreateDeviceId(scratch.Path(), Application::DeviceIdFileName),
	          "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
}

TEST(Application, UnwritableDeviceIdStillGivesAnIdForThisRun)
{
	ScratchDirectory scratch;
	// A plain file stands where the directory should be, so the id file can be neither read nor
	// created below it.
	ScratchDirectory::WriteFile(scratch.Path() / "blocker", "plain file");
	LogCapture capture;
	const std::string id = LoadOrCreateDeviceId(scratch.Path() / "blocker", Application::DeviceIdFileName);
	EXPECT_TRUE(IsValidDeviceId(id));
	// The error text has to contain the id itself, so the log still tells which id this run used.
	EXPECT_TRUE(capture.Contains(LogLevel::Error, id));
}

TEST(Application, PersistentDirectoryIsCreatedOnDemand)
{
	ScratchDirectory scratch;
	Application application;
	const std::filesystem::path nested = scratch.Path() / "a" / "b";
	application.SetPersistentDataPath(nested);
	// Setting the path must not touch the disk. This check has to come before PersistentDataPath
	// is called, because that getter creates the directory, including the missing parent "a".
	EXPECT_FALSE(std::filesystem::exists(nested));
	EXPECT_EQ(application.PersistentDataPath(), nested);
	EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST(Application, DefaultPersistentDirectoryFollowsXdgRules)
{
	using Text = std::optional<std::string_view>;
	// An absolute data home wins and gets the product name appended: "/data/xdg" becomes
	// "/data/xdg/zarnok". When it is unset or relative, the home directory is used with
	// ".local/share". With neither available, the result is the relative path "zarnok-data".
	const struct
	{
		Text xdgDataHome;
		Text home;
		const char* expected;
	} table[] = {
		{"/data/xdg", "/home/u", "/data/xdg/zarnok"},   {std::nullopt, "/home/u", "/home/u/.local/share/zarnok"},
		{"", "/home/u", "/home/u/.local/share/zarnok"}, {"relative/xdg", "/home/u", "/home/u/.local/share/zarnok"},
		{std::nullopt, std::nullopt, "zarnok-data"},    {"", "", "zarnok-data"},
	};
	for (const auto& row : table)
	{
		EXPECT_EQ(Application::DefaultPersistentDataPath(row.xdgDataHome, row.home), row.expected) << row.expected;
	}
}

TEST(Application, VersionTextAndCodeComeFromOneProjectVersion)
{
	const Application application;
	const std::string& version = application.Version();
	const std::size_t dot = version.find('.');
	// Stops here if there is no dot: npos + 1 wraps to 0, so the minor number would be parsed from
	// the start of the text.
	ASSERT_NE(dot, std::string::npos) << version;
	const int major = std::stoi(version.substr(0, dot));
	const int minor = std::stoi(version.substr(dot + 1));
	// Rebuilding the text catches what stoi skips over. For "1.2.3" the parts would be 1 and 2,
	// and "1.2" would not match.
	EXPECT_EQ(version, std::to_string(major) + "." + std::to_string(minor));
	// The code packs major * 10000 + minor * 100 plus a rest below 100. Version 1.2 with code
	// 10200 gives 10200 / 10000 = 1 and 10200 / 100 % 100 = 2. The minor number must stay below
	// 100 for this to hold.
	EXPECT_EQ(application.BuildVersionCode() / 10000, major);
	EXPECT_EQ(application.BuildVersionCode() / 100 % 100, minor);
	EXPECT_EQ(application.ProductName(), "zarnok");
	EXPECT_FALSE(application.IsEditor());
}

TEST(Application, HeadlessDefaultsAndCheckedSetters)
{
	Application application;
	EXPECT_EQ(application.GraphicsDeviceName(), "Null Device");
	EXPECT_EQ(application.ScreenWidth(), 1920);
	EXPECT_EQ(application.ScreenHeight(), 1080);
	EXPECT_EQ(application.Platform(), PlatformKind::DesktopStandalone);
	EXPECT_FALSE(application.IsMobilePlatform());
	application.SetPlatform(PlatformKind::Android);
	EXPECT_TRUE(application.IsMobilePlatform());

	LogCapture capture;
	EXPECT_THROW(application.SetScreenSize(0, 1080), AssertionException);
	EXPECT_THROW(application.SetScreenSize(1280, -1), AssertionException);
	// The width 1280 in the second call was valid, so a remaining 1920 shows that both values are
	// checked before either is stored.
	EXPECT_EQ(application.ScreenWidth(), 1920);

	// Levels are clamped to 0..2 rather than refused: -1 is stored as 0 and 3 as 2, each with
	// exactly one warning.
	const struct
	{
		int requested;
		int stored;
		bool warns;
	} qualityTable[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {-1, 0, true}, {3, 2, true}};
	for (const auto& row : qualityTable)
	{
		capture.Clear();
		application.SetQualityLevel(row.requested);
		EXPECT_EQ(application.QualityLevel(), row.stored) << row.requested;
		EXPECT_EQ(capture.Count(LogLevel::Warning), row.warns ? 1u : 0u) << row.requested;
	}
}

TEST(Application, TheSleepTimeOutReachesTheScreensApplierAndBadValuesAreRefused)
{
	Application application;
	EXPECT_EQ(application.SleepTimeout(), Application::SleepTimeoutSystemSetting);
	// Set before an applier exists, so that installing one has a non-default value to deliver.
	application.SetSleepTimeout(Application::SleepTimeoutNeverSleep);
	std::vector<int> applied;
	application.SetSleepTimeoutApplier([&applied](int seconds) { applied.push_back(seconds); });
	application.SetSleepTimeout(30);
	LogCapture capture;
	// A negative value that is neither of the named constants is refused with one warning. It must
	// not reach the applier, so it is missing from the list below.
	application.SetSleepTimeout(-3);
	EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
	application.SetSleepTimeout(Application::SleepTimeoutSystemSetting);
	// An empty function removes the applier; the later change is still stored but no longer
	// delivered.
	application.SetSleepTimeoutApplier({});
	application.SetSleepTimeout(Application::SleepTimeoutNeverSleep);
	EXPECT_EQ(applied, (std::vector<int>{Application::SleepTimeoutNeverSleep, 30, Application::SleepTimeoutSystemSetting}))
		<< "the current value at once, then each change, and nothing once the applier is gone";
	EXPECT_EQ(application.SleepTimeout(), Application::SleepTimeoutNeverSleep);
}

TEST(Application, ReachabilityProbeCanBeInjectedAndRestored)
{
	Application application;
	int calls = 0;
	application.SetReachabilityProbe(
		[&calls]
		{
			++calls;
			return NetworkReachability::ReachableViaCarrierDataNetwork;
		});
	EXPECT_EQ(application.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
	EXPECT_EQ(application.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
	// Two queries make two calls, so the result is not cached and a change of network shows at the
	// next query.
	EXPECT_EQ(calls, 2);
	application.SetReachabilityProbe(nullptr);
	// A null probe brings back the built-in detection. The expected value is detected on the spot,
	// since it depends on the machine running the test.
	EXPECT_EQ(application.InternetReachability(), DetectNetworkReachability());
	EXPECT_EQ(calls, 2);
}

TEST(Application, TracerPidDecidesDebuggerAttached)
{
	// The label counts only at the start of a line, so a process that is itself named "TracerPid:"
	// does not look traced. Blanks before the number may be tabs or spaces, the last line needs no
	// newline, and a missing number counts as no tracer.
	const struct
	{
		const char* status;
		bool attached;
	} table[] = {
		{"Name:\tx\nTracerPid:\t0\nUid:\t0\n", false},
		{"Name:\tx\nTracerPid:\t4242\nUid:\t0\n", true},
		{"TracerPid:  17", true},
		{"TracerPid:\t", false},
		{"Name:\tTracerPid:\t5\n", false},
		{"", false},
	};
	for (const auto& row : table)
	{
		EXPECT_EQ(Application::StatusShowsTracer(row.status), row.attached) << row.status;
	}
}

TEST(Application, ProcessValuesComeFromTheRunningProgram)
{
	const Application application;
	ASSERT_FALSE(application.CommandLineArguments().empty());
	// Depends on the test executable having this text in its name or path; renaming the target
	// means changing it here.
	EXPECT_NE(application.CommandLineArguments().front().find("tests_platform_core"), std::string::npos);
	EXPECT_FALSE(application.DeviceModel().empty());
}

TEST(Application, CurrentCanBeReplacedAndReset)
{
	auto custom = std::make_unique<Application>();
	custom->SetGraphicsDeviceName("Test GPU");
	Application::SetCurrent(std::move(custom));
	EXPECT_EQ(Application::Current().GraphicsDeviceName(), "Test GPU");
	// Null drops the custom instance and brings back a default one. Without this, tests that run
	// later in the same process would see "Test GPU".
	Application::SetCurrent(nullptr);
	EXPECT_EQ(Application::Current().GraphicsDeviceName(), "Null Device");
}

} // namespace
} // namespace platform::core
