/*
 * Checks how log lines travel from the static Log functions to listeners, either at once on the
 * logging call or through a queue that the main thread drains. It also covers per-name levels,
 * stack trace switches and the asserts that log before they throw. Listeners, switches and levels
 * are shared by the whole process, so tests have to undo what they change. LogCapture records only
 * lines logged while it exists and is therefore created before the calls under test.
 */
#include "platform/core/Log.h"

#include "platform/core/Assert.h"
#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform::core
{
namespace
{

class LogTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::SetConsoleEnabled(false); }
	// Runs even when an ASSERT macro has ended the test body early, so the listeners are removed
	// in that case too.
	void TearDown() override
	{
		for (LogListenerId id : listeners)
		{
			Log::RemoveListener(id);
		}
		Log::SetConsoleEnabled(true);
	}

	// Registers an id for removal in TearDown and passes it through. The listeners here capture
	// local variables by reference, so one left behind would later write to variables of a
	// finished test.
	LogListenerId Keep(LogListenerId id)
	{
		listeners.push_back(id);
		return id;
	}

	std::vector<LogListenerId> listeners;
};

TEST_F(LogTest, EngineLinesReachTheEventWithLevelSourceAndRawText)
{
	LogCapture capture;
	Log::Info("plain {0} braces stay");
	Log::Warning("<color=#cc5555ff>tagged</color>");
	Log::Error("broken <b>thing</b>");
	Log::Assertion("failed check");

	const std::vector<LogMessage> lines = capture.Messages();
	// Stops the test on a wrong count, because the loop below uses the same index for both arrays.
	ASSERT_EQ(lines.size(), 4u);
	const struct
	{
		LogLevel level;
		const char* text;
	} expected[] = {
		{LogLevel::Info, "plain {0} braces stay"},
		{LogLevel::Warning, "<color=#cc5555ff>tagged</color>"},
		{LogLevel::Error, "broken <b>thing</b>"},
		{LogLevel::Assert, "failed check"},
	};
	for (std::size_t i = 0; i < lines.size(); ++i)
	{
		EXPECT_EQ(lines[i].Level, expected[i].level) << i;
		EXPECT_EQ(lines[i].Message, expected[i].text) << i;
		EXPECT_EQ(lines[i].Source, "Engine") << i;
	}
}

TEST_F(LogTest, ExceptionLineNamesContextTypeAndWhat)
{
	LogCapture capture;
	Log::Exception(std::out_of_range("index 7"), "Inventory on Root/Player");
	// With an empty context the line starts at the type name, without a leading ": ".
	Log::Exception(std::runtime_error("no context"), "");

	const std::vector<LogMessage> lines = capture.Messages();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0].Level, LogLevel::Exception);
	EXPECT_EQ(lines[0].Message, "Inventory on Root/Player: std::out_of_range: index 7");
	EXPECT_EQ(lines[1].Message, "std::runtime_error: no context");
}

TEST_F(LogTest, StackTraceFollowsThePerLevelSwitch)
{
	EXPECT_FALSE(Log::IsStackTraceEnabled(LogLevel::Info));
	EXPECT_TRUE(Log::IsStackTraceEnabled(LogLevel::Error));
	EXPECT_TRUE(Log::IsStackTraceEnabled(LogLevel::Exception));
	EXPECT_TRUE(Log::IsStackTraceEnabled(LogLevel::Assert));

	// The switch acts when a line is logged, so one capture can hold a line of each kind. Turning
	// it on again also restores the setting for later tests.
	Log::SetStackTraceEnabled(LogLevel::Error, false);
	LogCapture capture;
	Log::Error("without trace");
	Log::SetStackTraceEnabled(LogLevel::Error, true);
	Log::Error("with trace");

	const std::vector<LogMessage> lines = capture.Messages();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_TRUE(lines[0].StackTrace.empty());
	// Where the toolchain has no stack trace the text is empty, never a placeholder.
	EXPECT_EQ(lines[1].StackTrace.empty(), Log::CaptureStackTrace().empty());
}

TEST_F(LogTest, NamedLoggerFiltersBelowItsLevelAndSharesLevelByName)
{
	// Levels are kept by name for the whole process, so the name is one that other tests do not
	// use.
	NamedLogger queue = Log::Named("RequestQueueLogTest");
	EXPECT_EQ(queue.Name(), "RequestQueueLogTest");
	EXPECT_EQ(queue.Level(), LogLevel::Info);

	// Sets the level through a second logger of the same name, and the first one must follow.
	Log::Named("RequestQueueLogTest").SetLevel(LogLevel::Warning);
	EXPECT_EQ(queue.Level(), LogLevel::Warning);

	LogCapture capture;
	queue.Debug("d");
	queue.Info("i");
	queue.Warning("w");
	queue.Error("e");
	const std::vector<LogMessage> lines = capture.Messages();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0].Level, LogLevel::Warning);
	EXPECT_EQ(lines[0].Message, "w");
	EXPECT_EQ(lines[0].Source, "RequestQueueLogTest");
	EXPECT_EQ(lines[1].Level, LogLevel::Error);

	queue.SetLevel(LogLevel::Debug);
	EXPECT_TRUE(queue.IsEnabled(LogLevel::Debug));
	capture.Clear();
	queue.Debug("now visible");
	EXPECT_TRUE(capture.Contains(LogLevel::Debug, "now visible"));
	// The Debug level set above belongs to one name and must not leak to another.
	EXPECT_FALSE(Log::Named("OtherLogTest").IsEnabled(LogLevel::Debug));
}

TEST_F(LogTest, MainThreadListenerGetsQueuedLinesOnlyWhenDrained)
{
	std::vector<std::string> received;
	std::vector<std::thread::id> threads;
	Keep(Log::AddMainThreadListener(
		[&](const LogMessage& line)
		{
			received.push_back(line.Message);
			threads.push_back(std::this_thread::get_id());
		}));

	Log::Info("first");
	std::thread worker([] { Log::Warning("from worker"); });
	// Joining before the next line fixes the order of the three messages, so the expected sequence
	// does not depend on thread timing.
	worker.join();
	Log::Error("third");
	EXPECT_TRUE(received.empty());

	EXPECT_EQ(Log::DrainMainThreadMessages(), 3u);
	EXPECT_EQ(received, (std::vector<std::string>{"first", "from worker", "third"}));
	// The line logged on the worker must also be delivered on the thread that drains.
	for (std::thread::id id : threads)
	{
		EXPECT_EQ(id, std::this_thread::get_id());
	}
	EXPECT_EQ(Log::DrainMainThreadMessages(), 0u);
	EXPECT_EQ(received.size(), 3u);
}

TEST_F(LogTest, MainThreadQueueDropsOldestPastItsLimit)
{
	std::vector<std::string> received;
	Keep(Log::AddMainThreadListener([&](const LogMessage& line) { received.push_back(line.Message); }));
	// The drop counter runs on over the whole process, so only the difference is compared.
	const std::size_t droppedBefore = Log::DroppedMainThreadMessages();
	// Logs the numbers 0 to limit + 1, two more than fit. 0 and 1 are dropped, so delivery starts
	// at "2".
	for (std::size_t i = 0; i < Log::MainThreadQueueLimit + 2; ++i)
	{
		Log::Info(std::to_string(i));
	}
	EXPECT_EQ(Log::DrainMainThreadMessages(), Log::MainThreadQueueLimit);
	EXPECT_EQ(Log::DroppedMainThreadMessages() - droppedBefore, 2u);
	ASSERT_FALSE(received.empty());
	EXPECT_EQ(received.front(), "2");
	EXPECT_EQ(received.back(), std::to_string(Log::MainThreadQueueLimit + 1));
}

TEST_F(LogTest, NothingIsQueuedWithoutMainThreadListener)
{
	// Logged before the listener exists, so it must not be waiting when that listener is added.
	Log::Info("nobody waits for this");
	const LogListenerId id = Log::AddMainThreadListener([](const LogMessage&) {});
	EXPECT_EQ(Log::DrainMainThreadMessages(), 0u);
	Log::Info("queued");
	Log::RemoveListener(id);
	// One line was queued, but its only listener is gone, so nothing is delivered.
	EXPECT_EQ(Log::DrainMainThreadMessages(), 0u);
}

TEST_F(LogTest, LoggingOrThrowingListenersNeitherRecurseNorStopOthers)
{
	int loggingCalls = 0;
	// The line logged from inside the listener reaches nobody: the listener is called once, and
	// the capture sees only "outer".
	Keep(Log::AddListener(
		[&](const LogMessage&)
		{
			++loggingCalls;
			Log::Error("logged from inside a listener");
		}));
	Keep(Log::AddListener([](const LogMessage&) { throw std::runtime_error("listener failure"); }));
	// Registered after the throwing listener, so it shows that the exception did not end the
	// delivery.
	LogCapture capture;

	Log::Info("outer");
	EXPECT_EQ(loggingCalls, 1);
	const std::vector<LogMessage> lines = capture.Messages();
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0].Message, "outer");
}

TEST_F(LogTest, RemovedListenerIsNotCalledAgain)
{
	int calls = 0;
	const LogListenerId id = Log::AddListener([&](const LogMessage&) { ++calls; });
	Log::Info("one");
	Log::RemoveListener(id);
	// Removing the same id twice must be accepted without effect.
	Log::RemoveListener(id);
	Log::Info("two");
	EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, FailedAssertThrowsItsMessageAndLogsItAtAssertLevel)
{
	LogCapture capture;
	EXPECT_NO_THROW(Assert(true, "never shown"));
	EXPECT_EQ(capture.Messages().size(), 0u);

	try
	{
		Assert(false, "Scene '2' already loaded.");
		// Without this line, an Assert that returned would leave the try block unnoticed.
		FAIL() << "Assert(false) returned";
	}
	catch (const AssertionException& exception)
	{
		EXPECT_STREQ(exception.what(), "Scene '2' already loaded.");
	}
	EXPECT_EQ(capture.Count(LogLevel::Assert), 1u);
	EXPECT_TRUE(capture.Contains(LogLevel::Assert, "Scene '2' already loaded."));
}

TEST_F(LogTest, AssertNotNullChecksRawAndSmartPointers)
{
	LogCapture capture;
	int value = 3;
	const int* missing = nullptr;
	std::unique_ptr<int> emptyOwner;
	std::shared_ptr<int> sharedValue = std::make_shared<int>(4);

	EXPECT_NO_THROW(AssertNotNull(&value, "raw"));
	EXPECT_NO_THROW(AssertNotNull(sharedValue, "shared"));
	EXPECT_THROW(AssertNotNull(missing, "missing raw"), AssertionException);
	// A unique_ptr cannot be copied, so this call also needs the check to take its argument by
	// reference.
	EXPECT_THROW(AssertNotNull(emptyOwner, "missing owner"), AssertionException);
	EXPECT_EQ(capture.Count(LogLevel::Assert), 2u);
	EXPECT_TRUE(capture.Contains(LogLevel::Assert, "missing owner"));
}

} // namespace
} // namespace platform::core
