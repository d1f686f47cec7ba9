/*
 * Checks the scripted transport, where progress comes from Poll calls and no socket or clock is
 * involved. Script queues replies, Send pairs requests with them in sending order, and Poll counts
 * down delays and completes what is due.
 */
#include "platform/http/FakeTransport.h"

#include <gtest/gtest.h>

namespace platform::http
{
namespace
{

HttpRequestInfo Post(std::vector<uint8_t> body)
{
	HttpRequestInfo info;
	// A loopback address, because the fake also refuses plain HTTP to other hosts, as the last
	// test shows.
	info.Url = "http://127.0.0.1:1/api/SyncTime";
	info.Body = std::move(body);
	return info;
}

TEST(FakeTransport, RepliesInSendingOrderAfterTheScriptedDelay)
{
	FakeTransport transport;
	FakeReply slow = FakeReply::Ok({1, 2});
	// A delay of 2 leaves the request pending for two polls and completes it on the third. The
	// undelayed 500 finishes on the first, so completion order can differ from sending order.
	slow.DelayPolls = 2;
	transport.Script(slow);
	transport.Script(FakeReply::WithStatus(500, "Internal Server Error"));
	auto first = transport.Send(Post({9}));
	auto second = transport.Send(Post({8}));
	int completions = 0;
	first->SetOnComplete([&](const HttpRequest&) { ++completions; });

	transport.Poll();
	EXPECT_FALSE(first->IsDone());
	ASSERT_TRUE(second->IsDone());
	EXPECT_EQ(second->StatusCode(), 500);
	EXPECT_EQ(second->StatusMessage(), "Internal Server Error");
	EXPECT_FALSE(second->HasError());

	transport.Poll();
	EXPECT_FALSE(first->IsDone());
	transport.Poll();
	ASSERT_TRUE(first->IsDone());
	EXPECT_EQ(first->StatusCode(), 200);
	EXPECT_EQ(first->ResponseBody(), (std::vector<uint8_t>{1, 2}));
	EXPECT_EQ(completions, 1);
	ASSERT_EQ(transport.Sent().size(), 2u);
	EXPECT_EQ(transport.Sent()[0].Body, std::vector<uint8_t>{9});
	EXPECT_EQ(transport.ActiveCount(), 0u);
}

TEST(FakeTransport, TransportErrorsAbortAndUnscriptedRequests)
{
	FakeTransport transport;
	transport.Script(FakeReply::Error("Connection closed"));
	transport.Script(FakeReply::Hang());
	auto failed = transport.Send(Post({}));
	auto hanging = transport.Send(Post({}));
	// No reply is left for this one, so it stays pending until Ok({7}) is scripted below.
	auto unscripted = transport.Send(Post({}));
	transport.Poll();
	ASSERT_TRUE(failed->IsDone());
	EXPECT_EQ(failed->Error(), "Connection closed");
	EXPECT_EQ(failed->StatusCode(), 0);
	EXPECT_FALSE(hanging->IsDone());
	EXPECT_FALSE(unscripted->IsDone());

	bool abortSeen = false;
	hanging->SetOnComplete([&](const HttpRequest& request) { abortSeen = request.IsAborted(); });
	// The completion callback runs inside Abort, with no Poll in between.
	hanging->Abort();
	EXPECT_TRUE(abortSeen);
	EXPECT_EQ(hanging->Error(), HttpRequest::AbortedError);
	hanging->Abort(); // a second abort changes nothing

	transport.Script(FakeReply::Ok({7}));
	transport.Poll();
	ASSERT_TRUE(unscripted->IsDone());
	EXPECT_EQ(unscripted->ResponseBody(), std::vector<uint8_t>{7});
}

TEST(FakeTransport, RefusedRequestsAreDoneAtOnceAndNotRecorded)
{
	FakeTransport transport;
	HttpRequestInfo info = Post({});
	info.Url = "http://backend.example/api";
	auto refused = transport.Send(info);
	EXPECT_TRUE(refused->IsDone());
	EXPECT_TRUE(refused->HasError());
	EXPECT_TRUE(transport.Sent().empty());
}

} // namespace
} // namespace platform::http
