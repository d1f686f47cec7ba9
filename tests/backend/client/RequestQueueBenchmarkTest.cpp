/*
 * Replays captured request bodies over a fake transport for two passes and checks what is sent and
 * under which user id. Each pass opens with an init call, whose reply supplies the player id that
 * replaces the captured one in the replay.
 */
#include "backend/client/RequestQueueBenchmark.h"

#include "QueueTestSupport.h"
#include "backend/client/RequestQueue.h"

#include <gtest/gtest.h>

namespace TavrikLib::Backend
{
namespace
{

using platform::http::FakeReply;

class RequestQueueBenchmarkTest : public QueueTests::QueueEnvironment
{
};

TEST_F(RequestQueueBenchmarkTest, ReplaysCapturesUnderTheRepliedIdForEveryPass)
{
	platform::http::FakeTransport transport;
	RequestQueue queue(Settings(), transport, clock, storage.get(), nullptr, nullptr);
	S::Request captured;
	captured.SyncTime = S::SyncTime{};
	// Differs from the replied id of 0x42 bytes, so the check at the end can hold only if the id
	// was replaced.
	captured.UserId = std::vector<uint8_t>(16, 0xaa);
	std::vector<std::vector<uint8_t>> captures = {S::BuildRequestBody(captured, std::vector<uint8_t>{7}, std::nullopt),
	                                              {0x01, 0x02}}; // the second is not a request: skipped
	RequestQueueBenchmark benchmark(queue, clock, captures, 2);
	benchmark.Start();

	const std::vector<uint8_t> replayId(16, 0x42);
	S::Response init = OkResponse();
	init.PlayerId = replayId;
	// Replies are scripted in the order of the calls: init, then replay, for each pass.
	for (int pass = 0; pass < 2; ++pass)
	{
		transport.Script(FakeReply::Ok(ReplyBody(init)));
		transport.Script(FakeReply::Ok(ReplyBody(OkResponse())));
	}
	for (int frame = 0; frame < 12 && !benchmark.IsFinished(); ++frame)
	{
		transport.Poll();
		queue.Update();
	}
	EXPECT_TRUE(benchmark.IsFinished());
	// Two passes of one init and one readable capture: 2 * (1 + 1) = 4.
	EXPECT_EQ(benchmark.TotalRequestCount(), 4);
	ASSERT_EQ(transport.Sent().size(), 4u); // init, replay, init, replay
	EXPECT_TRUE(transport.Sent()[1].Url.ends_with("/SyncTime"));
	const auto replayed = S::ReadRequestBody(transport.Sent()[3].Body);
	ASSERT_TRUE(replayed.Ok());
	EXPECT_EQ(*replayed.Value.Request.UserId, replayId);
	EXPECT_EQ(replayed.Value.Data, std::vector<uint8_t>{7});
}

} // namespace
} // namespace TavrikLib::Backend
