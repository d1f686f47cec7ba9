/*
 * Tests a server log that numbers messages, queues them, posts them in batches and can save them
 * to a file for the next run. Messages stay queued until a success status confirms their batch, so
 * a failed post loses nothing. The fixture supplies fixed time and player providers, a scripted
 * transport and a clock moved by hand. Log objects made in one test share the same preferences and
 * directory, which is how a later object plays the next run.
 */
#include "backend/client/ServerLog.h"

#include "QueueTestSupport.h"
#include "backend/client/IPlayerIdProvider.h"
#include "backend/client/ITimeProvider.h"
#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace TavrikLib::Backend
{
namespace
{

using platform::http::FakeReply;

// Reports itself as synced and returns one constant moment, so message times do not depend on the
// real clock.
class FixedTime final : public ITimeProvider
{
public:
	bool IsSynced() const override { return true; }
	platform::runtime::DateTime Now() override
	{
		return platform::runtime::DateTime::FromTicks(638'000'000'000'000'000).value();
	}
};

class FixedPlayer final : public IPlayerIdProvider
{
public:
	platform::runtime::Guid PlayerId() const override { return id; }
	bool SetPlayerId(const platform::runtime::Guid& value) override
	{
		id = value;
		return true;
	}
	int32_t ShortId() const override { return 5; }
	const std::string& DeviceId() const override { return device; }
	platform::runtime::Guid id = platform::runtime::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e").value();
	std::string device = "d";
};

class ServerLogTest : public QueueTests::QueueEnvironment
{
protected:
	ServerLogSettings LogSettings() const
	{
		ServerLogSettings settings;
		settings.LogServerEnabled = true;
		settings.LogServer = "http://127.0.0.1:7000/log/";
		settings.GameName = "zarnok";
		settings.BuildVersion = "1.2.3";
		settings.DataDirectory = dir;
		return settings;
	}
	// Every log gets the same preferences, so the message counter carries over from one log object
	// to the next.
	std::unique_ptr<ServerLog> MakeLog(ServerLogSettings settings)
	{
		return std::make_unique<ServerLog>(settings, transport, clock, &time, &player, preferences);
	}
	// Polls before the step, so a reply landing in this second is seen by the same Update.
	void Second(ServerLog& log)
	{
		clock.AdvanceSeconds(1.0);
		transport.Poll();
		log.Update();
	}

	platform::http::FakeTransport transport;
	FixedTime time;
	FixedPlayer player;
};

TEST_F(ServerLogTest, NumbersMessagesAcrossRunsAndDropsThemWhenOffOrWithoutProviders)
{
	{
		auto log = MakeLog(LogSettings());
		log->LogMessage(ServerLogLevel::Error, "SaveSystem", "disk full");
		log->LogMessage(ServerLogLevel::Log, "SaveSystem", "second");
		ASSERT_EQ(log->QueuedCount(), 2u);
		EXPECT_EQ(log->Messages()[0].Message, "1 disk full");
		EXPECT_EQ(log->Messages()[0].PlayerId, player.id);
		EXPECT_EQ(log->Messages()[0].Type, ServerLogLevel::Error);
	}
	{
		auto log = MakeLog(LogSettings());
		log->LogMessage(ServerLogLevel::Log, "t", "next run");
		// The first log used numbers 1 and 2, so a new object continues with 3 instead of starting
		// over.
		EXPECT_EQ(log->Messages()[0].Message, "3 next run");
	}
	ServerLogSettings off = LogSettings();
	off.LogServerEnabled = false;
	auto disabled = MakeLog(off);
	disabled->LogMessage(ServerLogLevel::Log, "t", "x");
	ServerLog noTime(LogSettings(), transport, clock, nullptr, &player, preferences);
	noTime.LogMessage(ServerLogLevel::Log, "t", "x");
	EXPECT_EQ(disabled->QueuedCount() + noTime.QueuedCount(), 0u);
	// Five seconds is well past the two-second wait before a post, so silence here means that
	// nothing was queued.
	for (int second = 0; second < 5; ++second)
	{
		Second(*disabled);
	}
	EXPECT_TRUE(transport.Sent().empty());
	// The last number used is still 3: a dropped message does not consume one.
	EXPECT_EQ(disabled->MessageNumber(), 3);
}

TEST_F(ServerLogTest, PostsBatchesAndKeepsMessagesLoggedWhileInFlight)
{
	auto log = MakeLog(LogSettings());
	log->LogMessage(ServerLogLevel::Log, "t", "a");
	Second(*log);
	EXPECT_TRUE(transport.Sent().empty()); // nothing before two seconds
	Second(*log);
	Second(*log);
	ASSERT_EQ(transport.Sent().size(), 1u);
	EXPECT_EQ(transport.Sent()[0].Url, "http://127.0.0.1:7000/log/WriteLog.ashx");
	std::deque<struct LogMessage> posted;
	ASSERT_TRUE(
		ServerLog::FromJson(std::string(transport.Sent()[0].Body.begin(), transport.Sent()[0].Body.end()), posted));
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].Message, "1 a");
	EXPECT_EQ(posted[0].Game, "zarnok");
	// Logged while the first post is unanswered, so it is not part of that batch. The confirmation
	// may remove only what was posted, and this message has to remain.
	log->LogMessage(ServerLogLevel::Log, "t", "b");
	transport.Script(FakeReply::Ok({}));
	Second(*log);
	ASSERT_EQ(log->QueuedCount(), 1u);
	EXPECT_EQ(log->Messages()[0].Message, "2 b");
	EXPECT_FALSE(std::filesystem::exists(log->ServerLogPath()));
}

TEST_F(ServerLogTest, OnlyASuccessStatusConfirmsAndRetriesWaitLongerEachTime)
{
	auto log = MakeLog(LogSettings());
	log->LogMessage(ServerLogLevel::Log, "t", "a");
	clock.AdvanceSeconds(2.5);
	log->Update(); // first post
	ASSERT_EQ(transport.Sent().size(), 1u);
	platform::core::LogCapture capture;
	// After failure 2, for example, the log waits 2 s: at 1.99 s there are still two posts, and at
	// 2.01 s the third goes out. The wait grows by one second per failure.
	for (int failure = 1; failure <= ServerLog::MaxResendAttemps; ++failure)
	{
		transport.Script(FakeReply::WithStatus(500, "Internal Server Error"));
		transport.Poll();
		clock.AdvanceSeconds(1.0);
		log->Update(); // sees the failure, waits `failure` seconds
		clock.AdvanceSeconds(failure - 0.01);
		log->Update();
		EXPECT_EQ(transport.Sent().size(), std::size_t(failure)) << failure;
		clock.AdvanceSeconds(0.02);
		log->Update();
		EXPECT_EQ(transport.Sent().size(), std::size_t(failure + 1)) << failure;
	}
	// The first post and all the resends have now failed, so this failure makes the log give up
	// for a while instead of scheduling another retry.
	transport.Script(FakeReply::Error("refused"));
	transport.Poll();
	clock.AdvanceSeconds(1.0);
	log->Update();
	EXPECT_TRUE(capture.Contains(platform::core::LogLevel::Error, "Unable to send log to server"));
	EXPECT_EQ(log->QueuedCount(), 1u); // kept for a later batch
	clock.AdvanceSeconds(ServerLog::GiveUpPause - 1.0);
	log->Update();
	// One first post and fifteen resends make sixteen.
	EXPECT_EQ(transport.Sent().size(), 16u); // quiet after giving up
	// This ends half a second past the pause, when the message that was kept goes out again.
	clock.AdvanceSeconds(1.5);
	log->Update();
	EXPECT_EQ(transport.Sent().size(), 17u);
}

TEST_F(ServerLogTest, RestoresTheSavedFileUnlessItIsTooBigOrBroken)
{
	{
		auto log = MakeLog(LogSettings());
		log->LogMessage(ServerLogLevel::Exception, "t", "saved");
		log->SaveLogs();
	}
	auto restored = MakeLog(LogSettings());
	restored->LogMessage(ServerLogLevel::Log, "t", "new");
	restored->TryToRestoreMessagesFromPrevSession();
	ASSERT_EQ(restored->QueuedCount(), 2u);
	// The saved message goes in front of the one already logged in this run, so the queue stays in
	// numeric order.
	EXPECT_EQ(restored->Messages()[0].Message, "1 saved");
	EXPECT_EQ(restored->Messages()[0].Type, ServerLogLevel::Exception);
	EXPECT_EQ(restored->Messages()[1].Message, "2 new");

	const struct
	{
		std::uintmax_t size;
		// A file of exactly the maximum size is restored, and one byte more makes the log ignore
		// and delete it.
		bool kept;
	} sizes[] = {{ServerLog::MaxFileBytes, true}, {ServerLog::MaxFileBytes + 1, false}};
	for (const auto& sizeCase : sizes)
	{
		// A valid group padded with trailing spaces up to the size.
		std::string json = ServerLog::ToJson(restored->Messages());
		// Trailing spaces leave the JSON valid, so size is the only difference between the two
		// cases.
		json.resize(sizeCase.size, ' ');
		// The temporary stream closes at the end of this statement, so the file is complete before
		// the next log reads it.
		std::ofstream(restored->ServerLogPath(), std::ios::binary | std::ios::trunc) << json;
		auto log = MakeLog(LogSettings());
		log->TryToRestoreMessagesFromPrevSession();
		EXPECT_EQ(log->QueuedCount(), sizeCase.kept ? 2u : 0u) << sizeCase.size;
		EXPECT_EQ(std::filesystem::exists(log->ServerLogPath()), sizeCase.kept);
	}
	std::ofstream(restored->ServerLogPath(), std::ios::binary | std::ios::trunc) << R"({"Messages":[{"Time":"x"}]})";
	auto broken = MakeLog(LogSettings());
	broken->TryToRestoreMessagesFromPrevSession();
	EXPECT_EQ(broken->QueuedCount(), 0u);
}

// Five messages go into a queue that holds three. Numbers 1 and 2 are dropped and 3 is now the
// oldest, so dropping does not renumber what is left.
TEST_F(ServerLogTest, QueueIsCappedDroppingTheOldest)
{
	ServerLogSettings settings = LogSettings();
	settings.MaxQueuedMessages = 3;
	auto log = MakeLog(settings);
	for (int index = 0; index < 5; ++index)
	{
		log->LogMessage(ServerLogLevel::Log, "t", "m");
	}
	ASSERT_EQ(log->QueuedCount(), 3u);
	EXPECT_EQ(log->Messages()[0].Message, "3 m");
}

} // namespace
} // namespace TavrikLib::Backend
