/*
 * Drives the connection checker frame by frame over a real request queue, a fake transport and a
 * manual clock, so neither a network nor real waiting is involved. Ask records each outcome in one
 * shared list, which lets a test check the results and the order of the callbacks together. A
 * reply has to be scripted before the Frame that should deliver it; without one, only the
 * checker's timer can end the check.
 */
#include "backend/client/ConnectionChecker.h"

#include "QueueTestSupport.h"

#include <gtest/gtest.h>

namespace TavrikLib::Backend
{
namespace
{

using platform::http::FakeReply;

class ConnectionCheckerTest : public QueueTests::QueueEnvironment
{
protected:
	void SetUp() override
	{
		QueueEnvironment::SetUp();
		queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), nullptr, nullptr);
		checker = std::make_unique<ConnectionChecker>(*queue, clock);
	}
	void TearDown() override
	{
		// The checker was built on the queue, so it goes first; both go before the base class
		// drops the storage.
		checker.reset();
		queue.reset();
		QueueEnvironment::TearDown();
	}
	void Frame(double seconds)
	{
		clock.AdvanceSeconds(seconds);
		// A call sent by the first Update gets its reply from the second Poll, so one frame can
		// hold a whole exchange.
		for (int pass = 0; pass < 2; ++pass)
		{
			transport.Poll();
			queue->Update();
		}
		checker->Update();
	}
	void Ask(const std::string& name, float timeout)
	{
		checker->CheckConnection([this, name] { calls.push_back(name + " ok"); },
		                         [this, name] { calls.push_back(name + " fail"); }, timeout);
	}

	platform::http::FakeTransport transport;
	std::unique_ptr<RequestQueue> queue;
	std::unique_ptr<ConnectionChecker> checker;
	std::vector<std::string> calls;
};

TEST_F(ConnectionCheckerTest, TwoCallsShareOneSyncTimeAndSucceedInOrder)
{
	Ask("first", 5.0f);
	Ask("second", 5.0f);
	transport.Script(FakeReply::Ok(ReplyBody(OkResponse())));
	Frame(0.0);
	ASSERT_EQ(transport.Sent().size(), 1u);
	EXPECT_EQ(calls, (std::vector<std::string>{"first ok", "second ok"}));
	EXPECT_FALSE(checker->IsChecking());
	Frame(10.0);
	EXPECT_EQ(calls.size(), 2u); // the timer was stopped
}

TEST_F(ConnectionCheckerTest, TimeoutFailsEveryoneAndCancelsTheCall)
{
	Ask("first", 3.0f);
	Ask("second", 3.0f);
	Frame(0.0); // sent, no reply scripted
	Frame(2.9);
	EXPECT_TRUE(calls.empty());
	// 2.9 + 0.2 = 3.1 seconds, just past the limit of 3.0 that the previous frame stayed under.
	Frame(0.2);
	EXPECT_EQ(calls, (std::vector<std::string>{"first fail", "second fail"}));
	EXPECT_EQ(queue->PendingCount(), 0u);
	EXPECT_EQ(transport.ActiveCount(), 0u);
}

TEST_F(ConnectionCheckerTest, NonOkReplyLeavesTheFailureToTheTimer)
{
	Ask("only", 2.0f);
	S::Response failed;
	failed.ResponseCode = S::ResponseCode::SERVER_EXCEPTION;
	transport.Script(FakeReply::Ok(ReplyBody(failed)));
	Frame(0.0);
	EXPECT_TRUE(calls.empty());
	Frame(2.0);
	EXPECT_EQ(calls, std::vector<std::string>{"only fail"});
	// The next check starts afresh.
	Ask("next", 1.0f);
	EXPECT_TRUE(checker->IsChecking());
}

} // namespace
} // namespace TavrikLib::Backend
