/*
 * Checks how statistics are turned into text and how a gatherer passes them from a provider to a
 * client. The provider returns 1, 2, 3 and so on, the gatherer subclass sends that number as both
 * value and timestamp, and the recording client stores one line per sample. A line such as
 * rooms=2@2 therefore shows which call it came from. The recording client is locked so that
 * samples can arrive on another thread while the test waits.
 */
#include "backend/server_shared/stats/StatsClient.h"

#include "backend/server_shared/stats/StatsGathererBase.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace TavrikLib::ServerShared;
using platform::runtime::DateTime;
using platform::runtime::ManualClock;
using platform::runtime::TimeSpan;

const DateTime Now = *DateTime::FromParts(2025, 3, 1, 12, 0, 0, 0);

TEST(StatValueText, InvariantTextOfEachKind)
{
	struct Case
	{
		StatValue value;
		const char* text;
	};
	// Floating-point values show at most 15 significant digits. The float 0.1f is slightly above
	// 0.1, and that difference is visible at this precision, while the double 0.1 prints as 0.1.
	const Case cases[] = {
		{1.5f, "1.5"},
		{0.1f, "0.100000001490116"},
		{0.1, "0.1"},
		{1.0 / 3.0, "0.333333333333333"},
		{-2.0, "-2"},
		{1e20, "1E+20"},
		{42, "42"},
		{int64_t{-9000000000}, "-9000000000"},
		{uint64_t{18446744073709551615u}, "18446744073709551615"},
		{true, "True"},
		{"text", "text"},
	};
	for (const auto& entry : cases)
	{
		EXPECT_EQ(StatValueText(entry.value), entry.text);
	}
}

TEST(ConsoleStatsClient, WritesOneQuotedLinePerSample)
{
	ManualClock clock(Now);
	std::ostringstream output;
	ConsoleStatsClient client(clock, output);
	client.SendStat("rooms", 3, 17);
	client.SendStat("load", 0.25);
	// The first call gives its own timestamp, 17. The second gives none, so the manual clock's
	// time is used: 2025-03-01 12:00 UTC is 1740830400 in Unix seconds.
	EXPECT_EQ(output.str(), "'rooms': '3' (17)\n'load': '0.25' (1740830400)\n");
}

/// Records every sample it is given.
class RecordingStatsClient final : public StatsClient
{
public:
	using StatsClient::SendStat;
	using StatsClient::StatsClient;
	void SendStat(std::string_view counter, const StatValue& value, int64_t timestamp) override
	{
		std::lock_guard lock(sync);
		lines.push_back(std::string(counter) + "=" + StatValueText(value) + "@" + std::to_string(timestamp));
		changed.notify_all();
	}
	/// Waits at most 20 s for `count` samples; returns those recorded.
	std::vector<std::string> WaitFor(size_t count)
	{
		std::unique_lock lock(sync);
		// The predicate is tested before any waiting, so a count of 0 returns the current lines at
		// once. After a timeout the result may be shorter than asked for.
		changed.wait_for(lock, std::chrono::seconds(20), [&] { return lines.size() >= count; });
		return lines;
	}

private:
	std::mutex sync;
	std::condition_variable changed;
	std::vector<std::string> lines;
};

class CountingProvider final : public IStatsProvider<int>
{
public:
	// Increments first, so the first sample is 1.
	int GetStats() override { return ++calls; }

private:
	std::atomic<int> calls = 0;
};

class RoomsGatherer final : public StatsGathererBase<int>
{
public:
	using StatsGathererBase::StatsGathererBase;
	// Disposes here, while the subclass is still whole: once the base destructor runs, a gathering
	// pass could no longer reach the PrepareAndSend override.
	~RoomsGatherer() override { Dispose(); }

protected:
	void PrepareAndSend(StatsClient& client, int stat) override { client.SendStat("rooms", stat, stat); }
};

TEST(StatsGathererBase, GatherHandsTheProviderStatsToTheSubclass)
{
	ManualClock clock(Now);
	RecordingStatsClient client(clock);
	CountingProvider provider;
	RoomsGatherer gatherer(TimeSpan::FromWholeSeconds(60), client, provider);
	gatherer.Gather();
	gatherer.Gather();
	EXPECT_EQ(client.WaitFor(2), (std::vector<std::string>{"rooms=1@1", "rooms=2@2"}));
}

TEST(StatsGathererBase, TimerGathersUntilDisposed)
{
	ManualClock clock(Now);
	RecordingStatsClient client(clock);
	CountingProvider provider;
	RoomsGatherer gatherer(TimeSpan::FromWholeMilliseconds(1), client, provider);
	gatherer.Start();
	// A repeated Start is allowed and must not upset the sequence checked below.
	gatherer.Start();
	const auto lines = client.WaitFor(3);
	gatherer.Dispose();
	ASSERT_GE(lines.size(), 3u);
	EXPECT_EQ(lines[0], "rooms=1@1");
	EXPECT_EQ(lines[2], "rooms=3@3");
	// Counted after the first Dispose, so the comparison shows that disposing again is harmless
	// and adds no sample.
	const size_t afterDispose = client.WaitFor(0).size();
	gatherer.Dispose();
	EXPECT_EQ(client.WaitFor(0).size(), afterDispose);
}

TEST(StatsGathererBase, RejectsAPeriodBelowOneMillisecond)
{
	ManualClock clock(Now);
	RecordingStatsClient client(clock);
	CountingProvider provider;
	// A millisecond has 10000 ticks, so this is the longest period that is still too short.
	EXPECT_THROW(RoomsGatherer(TimeSpan::FromTicks(9999), client, provider), std::invalid_argument);
}

} // namespace
