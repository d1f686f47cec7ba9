/*
 * Checks that analytics records are kept in memory and written as one JSON object per line, that
 * user ids are stored only as hashes, and that availability is reported a frame later. Crash
 * reports are tested in child processes: the child installs the handlers and dies, then the parent
 * reads the file it left. Crash metadata is static state shared by the whole process, so the order
 * of the tests matters for it.
 */
#include "platform/services/Analytics.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/runtime/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace platform::services
{
namespace
{

// Create it inside a running test, since the path uses the current test's name. The process id
// keeps parallel runs apart. A forked death-test child inherits the finished path and, as it dies
// without running destructors, leaves the directory for the parent to read.
class TempDirectory
{
public:
	TempDirectory()
		: path(std::filesystem::temp_directory_path() /
	           ("zarnok-analytics-" + std::to_string(::getpid()) + "-" +
	            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
	{
		// Clears leftovers from an earlier aborted run that happened to have the same process id,
		// so exact file comparisons start from nothing.
		std::filesystem::remove_all(path);
		std::filesystem::create_directories(path);
	}
	~TempDirectory() { std::filesystem::remove_all(path); }

	std::filesystem::path path;
};

TEST(Analytics, RecordsEventsWithOrderedTypedParametersInMemoryAndFile)
{
	TempDirectory directory;
	Analytics analytics(directory.path / Analytics::RecordFileName);
	// The explicit types choose how a value is stored and written: integers and doubles appear as
	// bare JSON numbers, strings in quotes.
	analytics.LogEvent("InAppPurchase", {{"TotalPlaytime", std::int64_t{1900}},
	                                     {"Price", 4.99},
	                                     {"Currency", std::string("EUR")},
	                                     {"Amount", std::int64_t{-3}}});
	analytics.LogEvent("TutorialDone", {});
	const std::vector<AnalyticsRecord> events = analytics.Events();
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[0].Name, "InAppPurchase");
	ASSERT_EQ(events[0].Parameters.size(), 4u);
	EXPECT_EQ(events[0].Parameters[0], (AnalyticsParameter{"TotalPlaytime", std::int64_t{1900}}));
	EXPECT_EQ(events[0].Parameters[2].Name, "Currency");
	EXPECT_EQ(events[1].Name, "TutorialDone");
	// The file is read while analytics is still alive, so each line must be readable once LogEvent
	// returns and not only after destruction.
	const std::optional<std::string> text = runtime::ReadAllText(directory.path / Analytics::RecordFileName);
	ASSERT_TRUE(text.has_value());
	// Parameters are written as an array of name and value pairs, which keeps their order; an
	// event without parameters gets an empty array.
	EXPECT_EQ(*text, R"({"kind":"event","name":"InAppPurchase","parameters":[["TotalPlaytime",1900],)"
	                 R"(["Price",4.99],["Currency","EUR"],["Amount",-3]]})"
	                 "\n"
	                 R"({"kind":"event","name":"TutorialDone","parameters":[]})"
	                 "\n");
}

TEST(Analytics, KeepsOnlyAHashOfTheUserIdAndRecordsKeysAndExceptions)
{
	core::LogCapture capture;
	Analytics analytics("");
	analytics.SetUserId("player-12345");
	analytics.SetCustomKey("Build", std::string("0.1"));
	analytics.RecordException(std::out_of_range("slot 9"), "Inventory.Move");
	// An event with an empty name is dropped with a warning, which is why four calls leave three
	// records.
	analytics.LogEvent("", {});
	const std::vector<AnalyticsRecord>& records = analytics.Records();
	ASSERT_EQ(records.size(), 3u);
	EXPECT_EQ(records[0].Kind, AnalyticsRecordKind::UserId);
	EXPECT_EQ(records[0].Name, Analytics::HashUserId("player-12345"));
	EXPECT_EQ(records[0].Name.size(), 16u);
	EXPECT_NE(Analytics::HashUserId("player-12345"), Analytics::HashUserId("player-12346"));
	EXPECT_EQ(records[2].Kind, AnalyticsRecordKind::Exception);
	// The record carries the readable dynamic type of the exception as its name, and the
	// exception's text as its first parameter.
	EXPECT_EQ(records[2].Name, "std::out_of_range");
	EXPECT_EQ(records[2].Parameters[0].Value, AnalyticsValue(std::string("slot 9")));
	// The raw id must not leak through logging either, so the messages captured since before the
	// Analytics object was built are searched for it.
	for (const core::LogMessage& message : capture.Messages())
	{
		EXPECT_EQ(message.Message.find("player-12345"), std::string::npos);
	}
	EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "without a name"));
}

TEST(Analytics, AvailabilityArrivesOnTheNextFrame)
{
	TempDirectory directory;
	core::HeadlessApp app;
	// The "sub" directory does not exist yet, and the target still has to count as available.
	Analytics writable(directory.path / "sub" / Analytics::RecordFileName);
	Analytics unwritable(directory.path / Analytics::RecordFileName / "x" / "y");
	// Puts a regular file where the second path needs a directory, so nothing can be created
	// beneath it and that instance has to report Unavailable.
	runtime::WriteAllText(directory.path / Analytics::RecordFileName, "");
	std::vector<AnalyticsStatus> seen;
	writable.CheckAvailability([&seen](AnalyticsStatus status) { seen.push_back(status); });
	unwritable.CheckAvailability([&seen](AnalyticsStatus status) { seen.push_back(status); });
	// Neither callback may run inside CheckAvailability; both wait for the next frame and then
	// arrive in the order of the calls.
	EXPECT_TRUE(seen.empty());
	EXPECT_EQ(writable.Status(), AnalyticsStatus::Unknown);
	app.Step();
	EXPECT_EQ(seen, (std::vector{AnalyticsStatus::Available, AnalyticsStatus::Unavailable}));
	EXPECT_EQ(writable.Status(), AnalyticsStatus::Available);
}

TEST(AnalyticsDeathTest, UncaughtExceptionIsWrittenToTheCrashReport)
{
	TempDirectory directory;
	const std::filesystem::path crashFile = directory.path / Analytics::CrashFileName;
	// The block runs in a child process, so the handlers are not installed in the test process.
	// The empty pattern accepts whatever the child prints while dying.
	EXPECT_DEATH(
		{
			Analytics::InstallCrashHandlers(crashFile);
			// Nothing catches on a thread of its own, so the exception reaches std::terminate.
			std::thread([] { throw std::runtime_error("boom in frame"); }).join();
		},
		"");
	const std::optional<std::string> text = runtime::ReadAllText(crashFile);
	ASSERT_TRUE(text.has_value());
	EXPECT_NE(text->find(R"("name":"std::runtime_error")"), std::string::npos) << *text;
	EXPECT_NE(text->find("boom in frame"), std::string::npos);
}

TEST(AnalyticsDeathTest, FatalSignalIsWrittenToTheCrashReport)
{
	TempDirectory directory;
	const std::filesystem::path crashFile = directory.path / Analytics::CrashFileName;
	EXPECT_DEATH(
		{
			Analytics::InstallCrashHandlers(crashFile);
			::raise(SIGSEGV);
		},
		"");
	// SIGSEGV is 11 on Linux. Comparing the whole file also shows that no metadata line is written
	// when none was set.
	EXPECT_EQ(runtime::ReadAllText(crashFile), std::optional<std::string>(R"({"kind":"fatal-signal","signal":11})"
	                                                                      "\n"));
}

TEST(AnalyticsDeathTest, CrashReportsBeginWithTheUserMetadata)
{
	TempDirectory directory;
	const std::filesystem::path crashFile = directory.path / Analytics::CrashFileName;
	// The metadata is set inside the child, so it does not remain in the parent for other tests.
	EXPECT_DEATH(
		{
			Analytics::InstallCrashHandlers(crashFile);
			Analytics::SetCrashReportUserMetadata("PlayerId", "0f8fad5b-d9cb-469f-a165-70867728950e");
			Analytics::SetCrashReportUserMetadata("Build", "1.2");
			Analytics::SetCrashReportUserMetadata("PlayerId", "7c9e6679-7425-40de-944b-e07fc1f90ae7");
			::raise(SIGSEGV);
		},
		"");
	// Setting PlayerId again replaces its value but keeps its place before Build, and the metadata
	// line precedes the signal line.
	EXPECT_EQ(runtime::ReadAllText(crashFile),
	          std::optional<std::string>(
				  R"({"kind":"user-metadata","metadata":{"PlayerId":"7c9e6679-7425-40de-944b-e07fc1f90ae7","Build":"1.2"}})"
				  "\n"
				  R"({"kind":"fatal-signal","signal":11})"
				  "\n"));
}

TEST(Analytics, CrashReportMetadataKeepsTheLastValueAndRefusesAnEmptyKeyOrAnOversizedLine)
{
	platform::core::LogCapture log;
	// These values stay set for the rest of the process. GoogleTest runs suites whose names end in
	// DeathTest first, so Session does not show up in the exact reports expected there.
	EXPECT_TRUE(Analytics::SetCrashReportUserMetadata("Session", "first"));
	EXPECT_TRUE(Analytics::SetCrashReportUserMetadata("Session", "second"));
	EXPECT_EQ(Analytics::CrashReportUserMetadata("Session"), std::optional<std::string>("second"));
	EXPECT_FALSE(Analytics::SetCrashReportUserMetadata("", "value"));
	// A value of 3000 characters exceeds what one line may hold. It is refused as a whole instead
	// of being cut, and the entries already stored stay as they were.
	EXPECT_FALSE(Analytics::SetCrashReportUserMetadata("Huge", std::string(3000, 'x')));
	EXPECT_EQ(Analytics::CrashReportUserMetadata("Huge"), std::nullopt);
	EXPECT_EQ(Analytics::CrashReportUserMetadata("Session"), std::optional<std::string>("second"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "crash report metadata refused"));
}

} // namespace
} // namespace platform::services
