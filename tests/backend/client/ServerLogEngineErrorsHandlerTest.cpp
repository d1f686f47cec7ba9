/*
 * Checks a handler that listens to the engine log, gathers errors and exceptions into a pack and
 * posts the pack as JSON at most once a second. Messages reach the handler when the main-thread
 * log queue is drained, and Update decides by the clock whether to send. The tests log, drain,
 * move the clock and read the transport's record, in that order.
 */
#include "backend/client/ServerLogEngineErrorsHandler.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/http/FakeTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TavrikLib::Backend
{
namespace
{

std::string BodyOf(const platform::http::HttpRequestInfo& request)
{
	return std::string(request.Body.begin(), request.Body.end());
}

TEST(ServerLogEngineErrorsHandler, PostsTheEngineErrorsOnceASecondAndStartsEachPackEmpty)
{
	platform::http::FakeTransport transport;
	platform::core::ManualClock clock;
	ServerLogEngineErrorsHandler handler("http://127.0.0.1:9/log/", "Zarnok", transport, clock);

	platform::core::Log::Info("fine");
	platform::core::Log::Warning("careful");
	platform::core::Log::Error("NullReference in Hud \"main\"");
	platform::core::Log::Exception(std::runtime_error("boom"), "frame");
	// Logging only queues the messages for listeners, so without this drain the handler would
	// still hold nothing.
	platform::core::Log::DrainMainThreadMessages();
	ASSERT_EQ(handler.Errors().size(), 2u) << "errors and exceptions only";
	EXPECT_EQ(handler.Errors()[0], "NullReference in Hud \"main\"");
	EXPECT_NE(handler.Errors()[1].find("boom"), std::string::npos) << handler.Errors()[1];
	// Copied because sending empties the handler's pack, and the expected body is built from these
	// texts afterwards.
	const std::vector<std::string> collected = handler.Errors();

	handler.Update();
	clock.AdvanceSeconds(0.5);
	handler.Update();
	EXPECT_TRUE(transport.Sent().empty()) << "not before a second has passed";

	// Two half seconds add up to exactly one, which is already enough to send.
	clock.AdvanceSeconds(0.5);
	handler.Update();
	ASSERT_EQ(transport.Sent().size(), 1u);
	const platform::http::HttpRequestInfo& post = transport.Sent()[0];
	EXPECT_EQ(post.Method, "POST");
	EXPECT_EQ(post.Url, "http://127.0.0.1:9/log/CountLogError.ashx");
	EXPECT_EQ(post.ContentType, "application/json");
	EXPECT_EQ(BodyOf(post), ServerLogEngineErrorsHandler::ToJson("Zarnok", collected));
	EXPECT_TRUE(handler.Errors().empty());

	clock.AdvanceSeconds(1.0);
	handler.Update();
	EXPECT_EQ(transport.Sent().size(), 1u) << "nothing collected, nothing sent";

	platform::core::Log::Error("second");
	platform::core::Log::DrainMainThreadMessages();
	clock.AdvanceSeconds(1.0);
	handler.Update();
	ASSERT_EQ(transport.Sent().size(), 2u);
	EXPECT_EQ(BodyOf(transport.Sent()[1]), R"({"Game":"Zarnok","Errors":["second"]})");
}

TEST(ServerLogEngineErrorsHandler, StopsListeningWhenDestroyed)
{
	platform::http::FakeTransport transport;
	platform::core::ManualClock clock;
	{
		// Created and destroyed at once, so the only thing left to test is whether its log
		// subscription went with it.
		ServerLogEngineErrorsHandler handler("http://127.0.0.1:9/", "Zarnok", transport, clock);
	}
	platform::core::Log::Error("after");
	EXPECT_EQ(platform::core::Log::DrainMainThreadMessages(), 0u) << "no listener is left to queue for";
}

} // namespace
} // namespace TavrikLib::Backend
