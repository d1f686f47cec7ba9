/*
 * Drives a RequestQueue through whole request lifetimes without a network, using a scripted
 * transport and a clock that the tests move by hand. A test queues items, scripts the replies,
 * then runs frames in which the transport is polled and the queue is stepped. What happened is
 * read back from the bodies the transport recorded, from the queue's counters and from an ordered
 * list of raised events. Retry timing, fault events, identity handling, request capture and pushed
 * definitions are all checked this way. Replies are taken from the script in order, so each must
 * be scripted before the poll that should land it.
 */
#include "backend/client/RequestQueue.h"

#include "QueueTestSupport.h"
#include "platform/core/LogCapture.h"
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace TavrikLib::Backend
{
namespace
{

using platform::http::FakeReply;
using platform::http::FakeTransport;

// Flattens the queue's events into one ordered list of strings, so a test can check the order of
// events and callbacks as well as their text.
struct EventLog
{
	std::vector<std::string> entries;

	// The callbacks capture this object's address, so the log has to stay in place for as long as
	// the queue can raise events. Assigning a fresh EventLog over it is fine, because the address
	// stays the same and only the entries are cleared.
	void Attach(RequestQueue& queue)
	{
		queue.OnComplete.AddCallable([this](const S::Response& response, const S::DataCollection&)
		                             { entries.push_back("complete " + std::to_string(response.SessionId)); });
		// The response pointer may be null here, so the entry records "response" or "none" to tell
		// a decoded refusal from a failure without a reply.
		queue.OnFailed.AddCallable(
			[this](const S::Response* response, const std::exception& error)
			{ entries.push_back(std::string("failed ") + (response ? "response " : "none ") + error.what()); });
		queue.OnConnectionProblem.AddCallable([this](const S::Response*, const std::exception& error)
		                                      { entries.push_back(std::string("problem ") + error.what()); });
		queue.OnConnectionWarning.AddCallable([this](const S::Response*, const std::exception& error)
		                                      { entries.push_back(std::string("warning ") + error.what()); });
	}
	std::size_t CountStartingWith(const std::string& prefix) const
	{
		std::size_t count = 0;
		for (const std::string& entry : entries)
		{
			// Searching backwards from position 0 can match only at the start, so a prefix that
			// turns up later in an error text is not counted.
			count += entry.rfind(prefix, 0) == 0 ? 1 : 0;
		}
		return count;
	}
};

/// An update provider stepped by the test.
class SteppedUpdates final : public Utils::IUpdateProvider
{
public:
	void SubscribeOnUpdate(Handler handler) override { tick.Add(std::move(handler)); }
	void UnsubscribeOnUpdate(const Handler& handler) override { tick.Remove(handler); }

	Event<> tick;
};

// Owns the transport and the event log that the tests' queues refer to. The queues are locals of
// the test bodies, so they are destroyed before these members.
class RequestQueueTest : public QueueTests::QueueEnvironment
{
protected:
	// Passes null for the definitions updater and the update provider, so the queue moves only
	// when a test calls Update. The event log is attached before the queue is returned, which puts
	// its subscribers ahead of any that a test adds.
	std::unique_ptr<RequestQueue> MakeQueue(RequestQueueSettings settings)
	{
		auto queue =
			std::make_unique<RequestQueue>(std::move(settings), transport, clock, storage.get(), nullptr, nullptr);
		events.Attach(*queue);
		return queue;
	}
	// One frame in engine order (transport poll, then the queue's step), plus the poll and step that let a
	// transfer started in it land when its scripted reply has no delay.
	void Frame(RequestQueue& queue, double seconds)
	{
		// Time moves once, before both passes, so the second pass can land a reply but brings no
		// retry closer to being due.
		clock.AdvanceSeconds(seconds);
		for (int pass = 0; pass < 2; ++pass)
		{
			// Polling first lets the queue see in this pass a reply that has just landed. A
			// transfer started by the first pass's Update is landed by the second pass's Poll and
			// handled by the Update after it.
			transport.Poll();
			queue.Update();
		}
	}
	// Decodes the body of one recorded attempt. An index past the last attempt throws from at(),
	// while a body that does not decode is reported as a test failure and its value is still
	// returned.
	S::DecodedRequest SentRequest(std::size_t index) const
	{
		const auto decoded = S::ReadRequestBody(transport.Sent().at(index).Body);
		EXPECT_TRUE(decoded.Ok()) << decoded.Message;
		return decoded.Value;
	}

	FakeTransport transport;
	EventLog events;
};

// Checks that a retry is built anew from the queue's current state instead of resending the first
// attempt's bytes. The player id and session change between the two attempts, and the second body
// has to show the new values.
TEST_F(RequestQueueTest, StampsIdentityAndSignsEveryAttemptAfresh)
{
	RequestQueueSettings settings = Settings();
	settings.SharedLogicCrc = 0xF0000001u; // high bit set: goes out as a negative int32
	settings.NetworkId = S::NetworkType::ANDROID_NETWORK;
	auto queue = MakeQueue(settings);
	const auto first = platform::runtime::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e").value();
	ASSERT_TRUE(queue->SetPlayerId(first));

	ASSERT_NE(queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::vector<uint8_t>{1}, std::nullopt, false),
	          nullptr);
	// Queuing an item sends nothing yet, since the transfer starts in the queue's step, so the
	// reply may be scripted after SendRequest. A connection error keeps the item queued, and that
	// is what produces the second attempt.
	transport.Script(FakeReply::Error("Connection closed"));
	Frame(*queue, 0.0);
	ASSERT_EQ(transport.Sent().size(), 1u);
	EXPECT_EQ(transport.Sent()[0].Url, std::string(QueueTests::BaseUrl) + "/SyncTime");
	EXPECT_TRUE(ServerShared::MessageCoder::CheckSignature(transport.Sent()[0].Body));
	const S::DecodedRequest sent = SentRequest(0);
	EXPECT_EQ(*sent.Request.UserId, std::vector<uint8_t>(first.ToByteArray().begin(), first.ToByteArray().end()));
	EXPECT_EQ(sent.Request.DeviceUniqueId, "device-1");
	EXPECT_EQ(sent.Request.NetworkId, S::NetworkType::ANDROID_NETWORK);
	// The unsigned value 4026531841 does not fit an int32 and wraps by 4294967296 to -268435455.
	// The bits are unchanged, so the same cast on both sides compares equal.
	EXPECT_EQ(sent.Request.SharedLogicVersion, static_cast<int32_t>(0xF0000001u));
	EXPECT_LT(sent.Request.SharedLogicVersion, 0);
	EXPECT_EQ(sent.Data, std::vector<uint8_t>{1});

	// The retry carries the identity and session current at that moment.
	const auto second = platform::runtime::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7").value();
	ASSERT_TRUE(queue->SetPlayerId(second));
	queue->SetSessionId(42);
	// Just over one second passes the first retry delay, so this frame sends the item again.
	Frame(*queue, 1.01);
	ASSERT_EQ(transport.Sent().size(), 2u);
	const S::DecodedRequest retry = SentRequest(1);
	EXPECT_EQ(*retry.Request.UserId, std::vector<uint8_t>(second.ToByteArray().begin(), second.ToByteArray().end()));
	EXPECT_EQ(retry.Request.SessionId, 42);
}

// With local state on, SendRequest refuses the item by returning null and logging a warning, so
// callers have to expect a null item. The log capture has to exist before the call, because the
// warning is raised inside it.
TEST_F(RequestQueueTest, LocalStateModeSendsNothing)
{
	RequestQueueSettings settings = Settings();
	settings.UseLocalState = true;
	auto queue = MakeQueue(settings);
	platform::core::LogCapture log;
	EXPECT_EQ(queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false), nullptr);
	Frame(*queue, 1.0);
	EXPECT_TRUE(transport.Sent().empty());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "Send request is not allowed in offline mode"));
}

// Follows two replies through the identity rules. Empty values in a reply leave the stored
// identity alone, and real ones replace it.
TEST_F(RequestQueueTest, OkReplyUpdatesIdentityAndCallsQueueThenItem)
{
	auto queue = MakeQueue(Settings());
	const auto stored = platform::runtime::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e").value();
	ASSERT_TRUE(queue->SetPlayerId(stored));
	ASSERT_TRUE(queue->SetShortId(77));
	int itemCalls = 0;
	queue->SendRequest(
		"SyncTime", SyncTimeHeader(),
		[&](const S::Response&, const S::DataCollection&)
		{
			events.entries.push_back("item");
			++itemCalls;
		},
		std::nullopt, std::nullopt, false);
	// This item is serial as well, so it waits until the first one is finished and takes the
	// second scripted reply.
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);

	S::Response empty = OkResponse(9);
	empty.PlayerId = std::vector<uint8_t>(16, 0); // the empty GUID keeps the stored id
	empty.ShortId = 0;                            // and 0 keeps the stored short id
	transport.Script(FakeReply::Ok(ReplyBody(empty)));
	Frame(*queue, 0.0);
	EXPECT_EQ(queue->SessionId(), 9);
	EXPECT_EQ(queue->PlayerId(), stored);
	EXPECT_EQ(queue->ShortId(), 77);
	EXPECT_EQ(queue->RoomToken(), "");
	// The item's callback writes to the same list as the queue's event, so this equality also
	// proves that OnComplete runs before the item's own callback.
	EXPECT_EQ(events.entries, (std::vector<std::string>{"complete 9", "item"}));
	EXPECT_EQ(itemCalls, 1);

	const auto fresh = platform::runtime::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7").value();
	S::Response named = OkResponse(10);
	named.PlayerId = std::vector<uint8_t>(fresh.ToByteArray().begin(), fresh.ToByteArray().end());
	named.ShortId = 1234;
	const std::string token = "zr1.player.99.signature";
	named.Token = std::vector<uint8_t>(token.begin(), token.end());
	transport.Script(FakeReply::Ok(ReplyBody(named)));
	Frame(*queue, 0.0); // the second serial item goes out only now
	Frame(*queue, 0.0);
	EXPECT_EQ(queue->PlayerId(), fresh);
	EXPECT_EQ(queue->ShortId(), 1234);
	EXPECT_EQ(queue->RoomToken(), token);
	EXPECT_EQ(queue->PendingCount(), 0u);
}

// An exception from an OnComplete subscriber is caught and logged, and must not cost the item its
// callback. Otherwise one faulty listener could leave a caller waiting for a reply that had
// already come.
TEST_F(RequestQueueTest, ThrowingQueueSubscriberStillRunsItemCallback)
{
	auto queue = MakeQueue(Settings());
	queue->OnComplete.AddCallable([](const S::Response&, const S::DataCollection&) { throw std::runtime_error("x"); });
	bool called = false;
	queue->SendRequest(
		"InitRequest", S::Request{}, [&](const S::Response&, const S::DataCollection&) { called = true; }, std::nullopt,
		std::nullopt, false);
	transport.Script(FakeReply::Ok(ReplyBody(OkResponse())));
	platform::core::LogCapture log;
	Frame(*queue, 0.0);
	EXPECT_TRUE(called);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "exception in OnComplete(...) event"));
}

// One kind of fault and the event it should raise. With offline shared logic on, a closed
// connection or a time-out is a warning, while a bad status or a broken body remains a problem.
struct FaultCase
{
	const char* name;
	FakeReply reply;
	bool offlineSharedLogic;
	const char* expectedEvent;
	// Looked up as a substring of the first recorded event, so a row may give only the stable
	// beginning of a longer message.
	const char* expectedText;
};

// Runs each fault four times in a row and then lets the item succeed. It checks that retries are a
// second apart, that the first two failures stay silent, and that a waiting serial item neither
// overtakes the failing one nor gets lost.
TEST_F(RequestQueueTest, FaultsRetryEverySecondWithEventsFromTheThirdFailure)
{
	// The texts say "Attemp: 2" although the first event comes with the third failure, because the
	// number printed counts the failures before the current one.
	const FaultCase cases[] = {
		{"status 500", FakeReply::WithStatus(500, "Internal Server Error"), false, "problem",
	     "Server return wrong response code: 500 with message: Internal Server Error"},
		{"status 500 offline", FakeReply::WithStatus(500, "Internal Server Error"), true, "problem",
	     "Server return wrong response code: 500"},
		{"closed connection", FakeReply::Error("Connection closed"), false, "problem",
	     "Can't process request: Connection closed Attemp: 2"},
		{"closed connection offline", FakeReply::Error("Connection closed"), true, "warning",
	     "Can't process request: Connection closed Attemp: 2"},
		{"garbage", FakeReply::Ok({0xde, 0xad, 0xbe, 0xef}), true, "problem", "Can't process request - broken data: "},
		{"timeout", FakeReply::Hang(), true, "warning", "Can't process request: Connection timeout. Attemp: 2"},
	};
	for (const FaultCase& fault : cases)
	{
		SCOPED_TRACE(fault.name);
		// The transport and the event log are shared by all rows, so both are reset in place. The
		// previous row's queue went out of scope at the end of its loop pass and no longer uses
		// them.
		transport = FakeTransport();
		events = EventLog();
		RequestQueueSettings settings = Settings();
		settings.EnableOfflineSharedLogic = fault.offlineSharedLogic;
		auto queue = MakeQueue(settings);
		int firstCalls = 0;
		int secondCalls = 0;
		queue->SendRequest(
			"SyncTime", SyncTimeHeader(), [&](const S::Response&, const S::DataCollection&) { ++firstCalls; },
			std::nullopt, std::nullopt, false);
		queue->SendRequest(
			"SyncTime", SyncTimeHeader(), [&](const S::Response&, const S::DataCollection&) { ++secondCalls; },
			std::nullopt, std::nullopt, false);
		const bool hangs = fault.reply.DelayPolls == FakeReply::NeverCompletes;
		// A hanging transfer ends only through the queue's time limit, so the clock has to jump
		// past it. The other faults fail in the frame that sends them.
		const double step = hangs ? 15.5 : 1.01;
		for (int failure = 1; failure <= 4; ++failure)
		{
			transport.Script(fault.reply);
			Frame(*queue, 0.0); // the attempt goes out (and fails at once unless it hangs)
			if (hangs)
			{
				Frame(*queue, step); // the time-out passes
			}
			EXPECT_EQ(queue->CurrentRequestFailureCount(), failure);
			// Failures 1 and 2 raise nothing, failure 3 gives a count of 1 and failure 4 a count
			// of 2, so from the third on each failure adds one event.
			EXPECT_EQ(events.CountStartingWith(fault.expectedEvent), failure >= 3 ? std::size_t(failure - 2) : 0u);
			EXPECT_EQ(transport.Sent().size(), std::size_t(failure)); // the second call never goes out meanwhile
			Frame(*queue, 0.5);                                       // too early for the retry
			EXPECT_EQ(transport.Sent().size(), std::size_t(failure));
			// Together with the half second above this makes 1.01 s, past the retry delay. Only
			// the clock moves here, so the retry starts in the next round, after its reply has
			// been scripted.
			clock.AdvanceSeconds(0.51);
		}
		ASSERT_GE(events.entries.size(), 1u);
		EXPECT_NE(events.entries.front().find(fault.expectedText), std::string::npos) << events.entries.front();

		// The first reply answers the fifth attempt of the first item, and the second answers the
		// only attempt of the item that waited behind it.
		transport.Script(FakeReply::Ok(ReplyBody(OkResponse(5))));
		transport.Script(FakeReply::Ok(ReplyBody(OkResponse(6))));
		for (int frame = 0; frame < 4; ++frame)
		{
			Frame(*queue, 0.0);
		}
		EXPECT_EQ(firstCalls, 1);
		EXPECT_EQ(secondCalls, 1);
		EXPECT_EQ(queue->PendingCount(), 0u);
		// Four failed attempts, one successful retry and one send of the second item make six.
		EXPECT_EQ(transport.Sent().size(), 6u);
	}
}

// The reply here is a good one, so only its lateness can make the attempt fail. An attempt over
// the time limit counts as a failure even when its data has arrived.
TEST_F(RequestQueueTest, ReplyAfterTheTimeLimitCountsAsTimeout)
{
	auto queue = MakeQueue(Settings());
	FakeReply late = FakeReply::Ok(ReplyBody(OkResponse()));
	// One extra poll of delay keeps the reply from landing in the first frame, whose second pass
	// would otherwise complete the request at once.
	late.DelayPolls = 1;
	transport.Script(late);
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	Frame(*queue, 0.0);
	Frame(*queue, 15.01); // the reply lands in this poll, but the time test comes first
	EXPECT_EQ(queue->CurrentRequestFailureCount(), 1);
	EXPECT_EQ(events.CountStartingWith("complete"), 0u);
}

// A 404 is retried like other faults, but the wait doubles after each failure instead of staying
// at one second.
TEST_F(RequestQueueTest, ClientErrorStatusesBackOff)
{
	auto queue = MakeQueue(Settings());
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	// Delays 1, 2, 4, 8 s after the 1st..4th 404: probe half a second before each is due.
	const double delays[] = {1.0, 2.0, 4.0, 8.0};
	transport.Script(FakeReply::WithStatus(404, "Not Found"));
	Frame(*queue, 0.0);
	for (std::size_t index = 0; index < std::size(delays); ++index)
	{
		// Scripted before the early probe, the reply waits in the transport until the retry takes
		// it, so each retry fails in the frame that sends it and the next delay counts from there.
		transport.Script(FakeReply::WithStatus(404, "Not Found"));
		// For index 2 the delay is 4 s. The first frame stops at 3.5 s with three attempts sent,
		// and the next reaches 4.01 s and brings the fourth.
		Frame(*queue, delays[index] - 0.5);
		EXPECT_EQ(transport.Sent().size(), index + 1);
		Frame(*queue, 0.51);
		EXPECT_EQ(transport.Sent().size(), index + 2);
	}
}

// A response code that ends a request, with the exact error text OnFailed should carry.
struct FinalCodeCase
{
	S::ResponseCode code;
	const char* message;
};

// A decoded reply with one of these codes ends the request at once: it leaves the queue without a
// retry, its own callback is not called, and OnFailed is raised with the response. The wrong
// serial number has a fixed text, while the other two are built from the code's name and the
// server's stack trace.
TEST_F(RequestQueueTest, NonOkCodesAreFinalAndRaiseOnFailed)
{
	const FinalCodeCase cases[] = {
		{S::ResponseCode::WRONG_REQUEST_SERIAL_NUMBER, "Can't process request: wrong request serial number"},
		{S::ResponseCode::WRONG_SESSION, "Can't process request - bad server response code: WRONG_SESSION trace"},
		{S::ResponseCode::BANNED, "Can't process request - bad server response code: BANNED trace"},
	};
	for (const FinalCodeCase& finalCase : cases)
	{
		transport = FakeTransport();
		events = EventLog();
		auto queue = MakeQueue(Settings());
		bool itemCalled = false;
		queue->SendRequest(
			"SyncTime", SyncTimeHeader(), [&](const S::Response&, const S::DataCollection&) { itemCalled = true; },
			std::nullopt, std::nullopt, false);
		S::Response response;
		response.ResponseCode = finalCase.code;
		response.ServerStackTrace = "trace";
		// Carries a marker that must not show up in any captured log message, since this field can
		// hold server state.
		response.DebugInfo = "{\"Server\":\"secret state\"}";
		response.Token = std::vector<uint8_t>{'t', 'o', 'k'};
		transport.Script(FakeReply::Ok(ReplyBody(response)));
		platform::core::LogCapture log;
		Frame(*queue, 0.0);
		// Two seconds is more than the first retry delay, so a wrongly kept item would show up as
		// a second attempt.
		Frame(*queue, 2.0);
		EXPECT_FALSE(itemCalled);
		EXPECT_EQ(transport.Sent().size(), 1u);
		EXPECT_EQ(queue->PendingCount(), 0u);
		// Comparing the whole list also proves that exactly one event was raised and that no
		// problem or warning came with it.
		EXPECT_EQ(events.entries, std::vector<std::string>{std::string("failed response ") + finalCase.message});
		for (const auto& line : log.Messages())
		{
			EXPECT_EQ(line.Message.find("secret state"), std::string::npos) << line.Message;
		}
	}
}

// This code is the exception among the non-OK replies tested here: it counts as a failed attempt
// and the item stays queued. No event is raised yet, since a first failure is still silent.
TEST_F(RequestQueueTest, BadSignatureCodeIsRetried)
{
	auto queue = MakeQueue(Settings());
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	S::Response response;
	response.ResponseCode = S::ResponseCode::BAD_SIGNATURE;
	transport.Script(FakeReply::Ok(ReplyBody(response)));
	Frame(*queue, 0.0);
	EXPECT_EQ(queue->CurrentRequestFailureCount(), 1);
	EXPECT_EQ(queue->PendingCount(), 1u);
	EXPECT_TRUE(events.entries.empty());
}

TEST_F(RequestQueueTest, AsyncItemsRunTogetherAndCancelAbortsInFlight)
{
	auto queue = MakeQueue(Settings());
	queue->SendRequest("A", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, true);
	queue->SendRequest("B", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, true);
	auto serial = queue->SendRequest("C", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	// No replies are scripted, so all three transfers stay active. The two async items do not hold
	// back the serial one.
	Frame(*queue, 0.0);
	ASSERT_EQ(transport.Sent().size(), 3u);
	EXPECT_EQ(transport.ActiveCount(), 3u);
	// The transfer is aborted inside the call, without waiting for another poll or step, and the
	// item leaves the queue with it. The async transfers carry on.
	queue->CancelRequest(serial);
	EXPECT_EQ(transport.ActiveCount(), 2u);
	EXPECT_EQ(queue->PendingCount(), 2u);
}

// Freezing stops the sending but drops nothing: the item is still pending afterwards.
TEST_F(RequestQueueTest, FreezeStopsProcessingAndKeepsItems)
{
	auto queue = MakeQueue(Settings());
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	queue->Freeze();
	// Started after Freeze, so the warning it finds comes from stepping the frozen queue and not
	// from the Freeze call.
	platform::core::LogCapture log;
	Frame(*queue, 1.0);
	EXPECT_TRUE(transport.Sent().empty());
	EXPECT_TRUE(queue->IsFrozen());
	EXPECT_EQ(queue->PendingCount(), 1u);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "Request queue was frozen"));
}

// Hands the queue an update provider and checks when it lets go of it. Disposing has to work when
// repeated and after a freeze, and destruction has to unsubscribe a queue that was never disposed,
// or the provider would later call into a dead object.
TEST_F(RequestQueueTest, DisposeStopsTheUpdateProviderFromAdvancingRequests)
{
	struct Case
	{
		const char* Name;
		// A plain function pointer is enough because the lambdas capture nothing and work only on
		// the queue passed in.
		void (*Before)(RequestQueue&);
		bool StillSubscribed;
	};
	const Case cases[] = {
		{"subscribed", [](RequestQueue&) {}, true},
		{"disposed", [](RequestQueue& queue) { queue.Dispose(); }, false},
		{"disposed twice",
	     [](RequestQueue& queue)
	     {
			 queue.Dispose();
			 queue.Dispose();
		 },
	     false},
		{"frozen, then disposed",
	     [](RequestQueue& queue)
	     {
			 queue.Freeze();
			 queue.Dispose();
		 },
	     false},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Name);
		transport = FakeTransport();
		SteppedUpdates updates;
		{
			RequestQueue queue(Settings(), transport, clock, storage.get(), nullptr, &updates);
			queue.SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
			testCase.Before(queue);
			updates.tick.Raise();
			// One number serves two checks, since a single subscribed queue with a single item
			// gives one handler and one send.
			const std::size_t expected = testCase.StillSubscribed ? 1 : 0;
			EXPECT_EQ(transport.Sent().size(), expected) << "a step sends the request only while subscribed";
			EXPECT_EQ(updates.tick.Count(), expected);
			EXPECT_EQ(queue.PendingCount(), 1u) << "the item stays queued";
		}
		EXPECT_TRUE(updates.tick.IsEmpty()) << "the destroyed queue is not subscribed";
	}
}

TEST_F(RequestQueueTest, ClearAllRequestsIsObsoleteAndKeepsTheRequests)
{
	auto queue = MakeQueue(Settings());
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	// One serial and one async item are queued, so a single frame can send both if the call really
	// removed nothing.
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, true);
	platform::core::LogCapture log;
	queue->ClearAllRequests();
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "That method is obsolete"));
	EXPECT_EQ(queue->PendingCount(), 2u);
	Frame(*queue, 0.0);
	EXPECT_EQ(transport.Sent().size(), 2u) << "both still go out";
}

TEST_F(RequestQueueTest, StoredIdentityThatDoesNotParseReadsAsEmpty)
{
	auto queue = MakeQueue(Settings());
	ASSERT_TRUE(storage->SetString(RequestQueue::PlayerIdKey, "not-a-guid"));
	// The text begins with digits but must read as 0 and not 12: a value that parses only in part
	// is refused as a whole.
	ASSERT_TRUE(storage->SetString(RequestQueue::ShortIdKey, "12abc"));
	EXPECT_TRUE(queue->PlayerId().IsEmpty());
	EXPECT_EQ(queue->ShortId(), 0);
}

// The first block has to run before capture is switched on, since both halves share one directory
// and the file must not exist yet. With capture on, each attempt adds a frame holding the exact
// bytes sent.
TEST_F(RequestQueueTest, CaptureIsOffByDefaultAndAppendsFramesWhenOn)
{
	{
		auto queue = MakeQueue(Settings());
		queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
		Frame(*queue, 0.0);
		EXPECT_FALSE(std::filesystem::exists(dir / RequestCapture::FileName));
	}
	transport = FakeTransport();
	RequestQueueSettings settings = Settings();
	settings.DebugWriteRequestsOnDisk = true;
	auto queue = MakeQueue(settings);
	queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	// The failed first attempt forces a retry, so one request leaves two frames in the file.
	transport.Script(FakeReply::Error("Connection closed"));
	Frame(*queue, 0.0);
	Frame(*queue, 1.01);
	const auto captured = RequestCapture::ReadAll(dir / RequestCapture::FileName);
	ASSERT_EQ(captured.size(), 2u);
	EXPECT_EQ(captured[0], transport.Sent()[0].Body);
	EXPECT_EQ(captured[1], transport.Sent()[1].Body);
}

// Each frame takes four bytes more than its payload. Three bytes of data make 7, the refused five
// would make 9 and bring the file to 16, and the single byte makes 5, which lands exactly on the
// cap of 12. A refused append leaves the file usable for smaller ones.
TEST_F(RequestQueueTest, CaptureFileHonoursItsCapAndIgnoresATruncatedFrame)
{
	RequestCapture capture(dir, 12);
	EXPECT_TRUE(capture.Append(std::vector<uint8_t>{1, 2, 3}));
	EXPECT_FALSE(capture.Append(std::vector<uint8_t>{4, 5, 6, 7, 8})); // 7 + 9 bytes would cross 12
	EXPECT_TRUE(capture.Append(std::vector<uint8_t>{9}));
	EXPECT_EQ(std::filesystem::file_size(capture.Path()), 12u);
	EXPECT_EQ(RequestCapture::ReadAll(capture.Path()), (std::vector<std::vector<uint8_t>>{{1, 2, 3}, {9}}));
	{
		// Writing to the file directly goes around the cap in Append. The inner scope closes the
		// stream, so the bytes are on disk before ReadAll opens the file.
		std::ofstream out(capture.Path(), std::ios::binary | std::ios::app);
		const char broken[] = {char(0xff), char(0xff), char(0xff), char(0x7f), 1};
		out.write(broken, sizeof(broken));
	}
	EXPECT_EQ(RequestCapture::ReadAll(capture.Path()).size(), 2u);
}

// The updater starts at version 3, and only a newer set counts. The first reply's set is taken in
// silently, while a newer one in a later reply is announced through OnDefUpdate.
TEST_F(RequestQueueTest, PushedDefinitionsApplyOnFirstReplyAndAnnounceLater)
{
	SharedLogic::DefinitionsUpdater updater(nullptr, 3, dir);
	auto queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), &updater, nullptr);
	std::vector<int32_t> announced;
	queue->OnDefUpdate.AddCallable([&](const S::DefsData& defs) { announced.push_back(defs.Version); });
	// Runs one full round trip: the item is queued, its reply scripted, and one frame both sends
	// it and handles the answer. The queue is therefore empty again before the next call.
	const auto replyWith = [&](int32_t version)
	{
		S::Response response = OkResponse();
		response.DefsData = S::DefsData{};
		response.DefsData->Version = version;
		queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
		transport.Script(FakeReply::Ok(ReplyBody(response)));
		Frame(*queue, 0.0);
	};
	replyWith(5); // first reply: saved and applied, no announcement
	EXPECT_TRUE(std::filesystem::exists(updater.DefinitionsPath()));
	EXPECT_TRUE(announced.empty());
	replyWith(3); // not newer than the built-in set
	EXPECT_TRUE(announced.empty());
	replyWith(6);
	EXPECT_EQ(announced, std::vector<int32_t>{6});
	ASSERT_EQ(transport.Sent().size(), 3u);
	// The first request was sent before any push arrived, so it reports the built-in version.
	EXPECT_EQ(SentRequest(0).Request.DefsVersion, 3);
}

// A pushed set that cannot be applied must leave the definitions and the reported version as they
// were. The server then keeps pushing it, so the queue also has to stay quiet about repeats.
TEST_F(RequestQueueTest, PushedDefinitionsThatFailToApplyKeepTheVersionHeldAndAreNotAnnouncedAgain)
{
	Zarnok::Definitions defs;
	defs.ItemDefs.push_back({});
	defs.ItemDefs.back().Id = "Shipped";
	// Run before the updater receives the definitions, so that the lookup by id checked below is
	// prepared from the item just added.
	defs.OnAfterDeserialize();
	SharedLogic::DefinitionsUpdater updater(&defs, 3, dir);
	auto queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), &updater, nullptr);
	std::vector<int32_t> announced;
	queue->OnDefUpdate.AddCallable([&](const S::DefsData& set) { announced.push_back(set.Version); });
	platform::core::LogCapture log;
	const auto replyWith = [&](int32_t version, const char* itemsPage)
	{
		S::Response response = OkResponse();
		response.DefsData = S::DefsData{};
		// PageName and Json are parallel lists, so the page at one index takes its content from
		// the same index of the other.
		response.DefsData->PageName = std::vector<std::string>{"Items"};
		response.DefsData->Json = std::vector<std::string>{itemsPage};
		response.DefsData->Version = version;
		queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
		transport.Script(FakeReply::Ok(ReplyBody(response)));
		Frame(*queue, 0.0);
	};
	// Two items share an id, which makes the set well-formed JSON that is still refused when
	// applied.
	const char* duplicateIds = R"([{"Id": "A"}, {"Id": "A"}])";
	replyWith(5, duplicateIds); // first reply: saved, tried at once, refused
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Invalid definitions data: "));
	EXPECT_EQ(updater.DefinitionsVersion(), 3);
	EXPECT_TRUE(defs.ItemDefDict.Contains("Shipped"));
	replyWith(5, duplicateIds); // the backend pushes it again to a client on version 3
	EXPECT_TRUE(announced.empty()) << "no definitions-updated dialog for a set that cannot apply";
	replyWith(6, R"([{"Id": "Fixed"}])");
	EXPECT_EQ(announced, std::vector<int32_t>{6});
	ASSERT_EQ(transport.Sent().size(), 3u);
	// The third request also reports 3, because it went out before the reply carrying version 6
	// came back.
	for (std::size_t index = 0; index < 3; ++index)
	{
		EXPECT_EQ(SentRequest(index).Request.DefsVersion, 3) << "the version held, on request " << index;
	}
}

} // namespace
} // namespace TavrikLib::Backend
