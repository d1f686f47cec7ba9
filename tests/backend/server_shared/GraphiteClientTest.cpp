/*
 * Runs the stats client against a real listener on the loopback interface and checks the exact
 * text that arrives. The client connects in the background, so tests poll for the state they need,
 * while the retry delay follows a manual clock that moves only when a test advances it. Lines sent
 * without a connection wait in a bounded queue; a later send starts a new attempt once the retry
 * interval has passed, and a send on a live connection writes the queue first. The last tests
 * cover the wrapper that puts a prefix before each stat name.
 */
#include "backend/server_shared/stats/GraphiteClient.h"

#include "backend/server_shared/stats/TavrikStatsClient.h"
#include "platform/core/LogCapture.h"
#include "tests/backend/server_shared/LoopbackListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using namespace TavrikLib::ServerShared;
using platform::core::LogCapture;
using platform::core::LogLevel;
using platform::runtime::DateTime;
using platform::runtime::ManualClock;
using platform::runtime::TimeSpan;
using serverstats_test::LoopbackListener;
using serverstats_test::WaitUntil;

// Appears as 1740830400 in expected lines, the same moment in Unix seconds.
const DateTime Now = *DateTime::FromParts(2025, 3, 1, 12, 0, 0, 0);
constexpr const char* Loopback = "127.0.0.1";

/// Makes the client's first attempt fail and waits until it has ended.
void AwaitRefusedAttempt(GraphiteClient& client)
{
	// The constructor starts the attempt and returns before it ends, so checking the connection at
	// once would prove nothing. A failed assertion here leaves only this helper, not the calling
	// test.
	ASSERT_TRUE(WaitUntil([&] { return !client.IsConnecting(); }));
	ASSERT_FALSE(client.IsConnected());
}

TEST(GraphiteClient, SendsPlaintextLines)
{
	LoopbackListener listener;
	// Must come before the client is built, otherwise its first attempt is refused and no retry
	// follows while the clock stands still.
	listener.Listen();
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));

	client.SendStat("svc.players", 42, 1700000000);
	client.SendStat("svc.load", 1.5f, 1);
	client.SendStat("svc.ratio", 0.1, 2);
	// The float is widened to double before formatting, so 15 significant digits expose its
	// rounding error, while the double 0.1 above prints as 0.1.
	client.SendStat("svc.single", 0.1f, 3);
	// Outside the 32-bit range, so a narrowing conversion would change the number.
	client.SendStat("svc.big", int64_t{-9000000000}, 4);
	// Without a timestamp the client's clock supplies it.
	client.SendStat("svc.now", 7);
	EXPECT_EQ(listener.WaitForLines(6), "svc.players 42 1700000000\n"
	                                    "svc.load 1.5 1\n"
	                                    "svc.ratio 0.1 2\n"
	                                    "svc.single 0.100000001490116 3\n"
	                                    "svc.big -9000000000 4\n"
	                                    "svc.now 7 1740830400\n");
	EXPECT_EQ(client.ConnectionAttempts(), 1);
}

/// A numeric facet with a comma as decimal separator and dot grouping, as some cultures use.
struct CommaNumpunct : std::numpunct<char>
{
	char do_decimal_point() const override { return ','; }
	char do_thousands_sep() const override { return '.'; }
	// Groups of three digits, so a stream using this facet prints 1000000 as 1.000.000.
	std::string do_grouping() const override { return "\3"; }
};

// Replaces the C++ global locale and, where possible, the C locale, because number formatting may
// go through either. Both are process-wide and must be put back for the tests that follow.
class GraphiteClientLocale : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The locale takes ownership of the facet, so nothing deletes it here.
		previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
		// A null argument only queries the name. It is copied into a string because later
		// setlocale calls may overwrite the returned buffer.
		previousC = std::setlocale(LC_ALL, nullptr);
		for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
		{
			// Locale names differ between systems and may not be installed. If none can be set,
			// the C locale stays as it was and only the C++ facet is exercised.
			if (std::setlocale(LC_ALL, name) != nullptr)
			{
				break;
			}
		}
	}
	void TearDown() override
	{
		std::setlocale(LC_ALL, previousC.c_str());
		std::locale::global(previousGlobal);
	}

	std::locale previousGlobal;
	std::string previousC;
};

TEST_F(GraphiteClientLocale, NumbersAreInvariantUnderAnyLocale)
{
	// A new stream picks up the global locale, so this confirms that the setup works before the
	// client is judged by it.
	std::ostringstream probe;
	probe << 1.5;
	ASSERT_EQ(probe.str(), "1,5") << "the test locale is not in effect";

	LoopbackListener listener;
	listener.Listen();
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));
	client.SendStat("f", 1.5f, 1);
	client.SendStat("d", 1234567.25, 1234567890);
	client.SendStat("i", 1000000, 2);
	EXPECT_EQ(listener.WaitForLines(3), "f 1.5 1\nd 1234567.25 1234567890\ni 1000000 2\n");
}

TEST(GraphiteClient, ThrottlesReconnectsAndFlushesTheQueueOldestFirst)
{
	LogCapture log;
	LoopbackListener listener; // bound but not listening: connecting is refused
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	AwaitRefusedAttempt(client);
	EXPECT_EQ(client.ConnectionAttempts(), 1);
	EXPECT_TRUE(log.Contains(LogLevel::Warning,
	                         std::string(Loopback) + ":" + std::to_string(listener.Port()) + " connection error: "));

	client.SendStat("a", 1, 10);
	client.SendStat("b", 2, 11);
	// One tick short of the interval: the third line is queued without a new attempt.
	clock.Advance(GraphiteClient::RetryInterval - TimeSpan::FromTicks(1));
	client.SendStat("c", 3, 12);
	EXPECT_EQ(client.ConnectionAttempts(), 1);
	EXPECT_EQ(client.QueuedCount(), 3);

	listener.Listen();
	// Now exactly the interval has passed since the first attempt, which is enough for the next
	// send to retry.
	clock.Advance(TimeSpan::FromTicks(1));
	client.SendStat("d", 4, 13); // starts the second attempt and waits in the queue
	EXPECT_EQ(client.ConnectionAttempts(), 2);
	EXPECT_EQ(client.QueuedCount(), 4);
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));

	// Sending on the live connection flushes the four waiting lines before this one.
	client.SendStat("e", 5, 14);
	EXPECT_EQ(listener.WaitForLines(5), "a 1 10\nb 2 11\nc 3 12\nd 4 13\ne 5 14\n");
	EXPECT_EQ(client.QueuedCount(), 0);
	EXPECT_EQ(client.ConnectionAttempts(), 2);
}

TEST(GraphiteClient, QueueDropsOldestLinesBeyondCapacity)
{
	LoopbackListener listener;
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	AwaitRefusedAttempt(client);
	for (int32_t index = 0; index <= GraphiteClient::QueueCapacity; ++index)
	{
		client.SendStat("s", index, 0);
	}
	EXPECT_EQ(client.QueuedCount(), GraphiteClient::QueueCapacity);

	listener.Listen();
	clock.Advance(GraphiteClient::RetryInterval);
	client.SendStat("s", -1, 0); // starts the attempt; drops line 1 for itself
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));
	client.SendStat("last", 0, 0);
	const std::string text = listener.WaitForLines(GraphiteClient::QueueCapacity + 1);
	EXPECT_TRUE(text.starts_with("s 2 0\ns 3 0\n")) << text.substr(0, 40);
	EXPECT_TRUE(text.ends_with("s 50000 0\ns -1 0\nlast 0 0\n"));
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), GraphiteClient::QueueCapacity + 1);
}

TEST(GraphiteClient, DisposedClientWarnsAndDropsTheLine)
{
	LogCapture log;
	LoopbackListener listener;
	listener.Listen();
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));
	client.Dispose();
	EXPECT_FALSE(client.IsConnected());

	client.SendStat("gone", 1, 2);
	// The warning carries the complete line, which is otherwise lost: a disposed client does not
	// queue it.
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't send stat gone 1 2. Client disposed"));
	EXPECT_EQ(client.QueuedCount(), 0);
	// Even after the retry interval a send must not start another attempt.
	clock.Advance(GraphiteClient::RetryInterval);
	client.SendStat("gone", 1, 3);
	EXPECT_EQ(client.ConnectionAttempts(), 1);
}

TEST(GraphiteClient, DisposeDuringAnAttemptStopsIt)
{
	LoopbackListener listener;
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	client.Dispose();
	// Checked without polling: once Dispose has returned, no attempt may still be running.
	EXPECT_FALSE(client.IsConnecting());
	EXPECT_FALSE(client.IsConnected());
}

TEST(GraphiteClient, FailedWriteQueuesTheLineAndReconnects)
{
	LogCapture log;
	LoopbackListener listener;
	listener.Listen();
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));
	client.SendStat("before", 1, 1);
	ASSERT_EQ(listener.WaitForLines(1), "before 1 1\n");

	listener.DropConnections();
	// The peer's reset shows up on one of the next writes; each failed one is queued, not lost.
	int32_t sent = 0;
	// The number of writes that succeed after the drop is unpredictable, so this sends until the
	// client notices.
	ASSERT_TRUE(WaitUntil(
		[&]
		{
			client.SendStat("during", sent++, 2);
			return !client.IsConnected();
		}));
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't send stat. Error: "));
	EXPECT_GE(client.QueuedCount(), 1);

	// The first attempt happened at the starting time, so without this step the send below would
	// only be queued.
	clock.Advance(GraphiteClient::RetryInterval);
	client.SendStat("retry", 0, 3);
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));
	client.SendStat("after", 1, 4);
	// How many "during" lines reach the listener is unknown, so the wait looks for the last line
	// instead of a count.
	ASSERT_TRUE(WaitUntil([&] { return listener.Received().ends_with("after 1 4\n"); })) << listener.Received();
	// The line whose write failed went out again, ahead of the later ones.
	const std::string text = listener.Received();
	// The counter was increased after the last send, so the line that failed carries sent - 1.
	const std::string failedLine = "during " + std::to_string(sent - 1) + " 2\n";
	EXPECT_NE(text.find(failedLine + "retry 0 3\nafter 1 4\n"), std::string::npos) << text;
	EXPECT_EQ(client.QueuedCount(), 0);
}

TEST(GraphiteClient, ConcurrentSendersWriteWholeLines)
{
	LoopbackListener listener;
	listener.Listen();
	ManualClock clock(Now);
	GraphiteClient client(Loopback, listener.Port(), clock);
	constexpr int Threads = 4;
	constexpr int PerThread = 300;
	{
		// The inner block joins the senders at its end, so "done" is sent after all their lines
		// and flushes those still queued.
		std::vector<std::jthread> senders;
		for (int thread = 0; thread < Threads; ++thread)
		{
			senders.emplace_back(
				[&, thread]
				{
					for (int index = 0; index < PerThread; ++index)
					{
						client.SendStat("thread" + std::to_string(thread), index, 100);
						(void)client.IsConnected();
					}
				});
		}
	}
	ASSERT_TRUE(WaitUntil([&] { return client.IsConnected(); }));
	client.SendStat("done", 0, 0);
	const std::string text = listener.WaitForLines(Threads * PerThread + 1);
	client.Dispose();

	std::vector<int> nextIndex(Threads, 0);
	std::istringstream lines(text);
	int count = 0;
	for (std::string line; std::getline(lines, line); ++count)
	{
		if (line == "done 0 0")
		{
			// The loop header still counts this line, which is why the total includes one extra.
			continue;
		}
		// Expect "thread<t> <index> 100", whole and in each thread's own order.
		ASSERT_TRUE(line.starts_with("thread") && line.ends_with(" 100") && line.size() > 12 && line[7] == ' ') << line;
		// A single digit is enough because there are fewer than ten threads.
		const int thread = line[6] - '0';
		ASSERT_TRUE(thread >= 0 && thread < Threads) << line;
		// Eight characters precede the index and four follow it: "thread2 17 100" has 14, leaving
		// 2 for "17". Comparing with a counter per thread catches lost, repeated and reordered
		// lines.
		EXPECT_EQ(line.substr(8, line.size() - 12), std::to_string(nextIndex[thread]++)) << line;
	}
	EXPECT_EQ(count, Threads * PerThread + 1);
	EXPECT_EQ(nextIndex, std::vector<int>(Threads, PerThread));
}

TEST(GraphiteClient, RejectsBadConfiguration)
{
	ManualClock clock(Now);
	EXPECT_THROW(GraphiteClient("", 2003, clock), std::invalid_argument);
	// Valid TCP ports run from 1 to 65535, so this and the next value lie just outside each end.
	EXPECT_THROW(GraphiteClient(Loopback, 0, clock), std::invalid_argument);
	EXPECT_THROW(GraphiteClient(Loopback, 65536, clock), std::invalid_argument);
	EXPECT_THROW(TavrikStatsClient("svc", TavrikStatsSettings{}, clock), std::invalid_argument);
}

TEST(TavrikStatsClient, PrefixNamesServiceMachineAndDirectoryHash)
{
	// 3421780262 is the standard CRC-32 check value of "123456789".
	EXPECT_EQ(TavrikStatsClient::MakePrefix("matchmaker", "box-1", "123456789"), "matchmaker.box-1.h3421780262");
	EXPECT_EQ(TavrikStatsClient::MakePrefix("svc", "m", ""), "svc.m.h0");
}

TEST(TavrikStatsClient, SendsPrefixedStatsToTheConfiguredServer)
{
	LogCapture log;
	auto logger = platform::core::Log::Named("TavrikStatsClient");
	const auto previousLevel = logger.Level();
	// Creation logs the prefix at debug level, so the level must be lowered before Create; it is
	// restored right after.
	logger.SetLevel(LogLevel::Debug);
	LoopbackListener listener;
	listener.Listen();
	ManualClock clock(Now);
	const auto client = TavrikStatsClient::Create("matchmaker", {Loopback, listener.Port()}, clock);
	logger.SetLevel(previousLevel);

	EXPECT_TRUE(client->Prefix().starts_with("matchmaker."));
	EXPECT_TRUE(log.Contains(LogLevel::Debug, ", stats prefix: " + client->Prefix() + "."));
	// Lines sent before the connection is up wait and go out first.
	client->SendStat("rooms", 3);
	// Repeats the send because a line sent before the connection is up only waits in the queue,
	// and a later send has to flush it.
	ASSERT_TRUE(WaitUntil(
		[&]
		{
			client->SendStat("players", 7);
			return listener.Received().find("players") != std::string::npos;
		}));
	const std::string text = listener.WaitForLines(2);
	// Only the first line is compared, since the number of "players" lines varies from run to run.
	EXPECT_EQ(text.substr(0, text.find('\n') + 1), client->Prefix() + ".rooms 3 1740830400\n");
}

} // namespace
