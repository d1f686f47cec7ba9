#include "servers/backend/internal/ProfileStore.h"
#include "tests/servers/backend/BackendTestClient.h"
#include "tests/servers/backend/RawHttp.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace servers::backend::testing
{
namespace
{

std::string LogPost(const std::string& player, std::size_t padding)
{
	return R"({"Messages": [{"Message": ")" + std::string(padding, 'm') + R"(", "PlayerId": ")" + player + "\"}]}";
}

class BackendLimitsTest : public BackendFixture
{
protected:
	int PostText(const std::string& method, const std::string& body, const httplib::Headers& headers = {})
	{
		httplib::Client client("127.0.0.1", server->Port());
		const httplib::Result result = client.Post(("/" + method).c_str(), headers, body, "application/json");
		return result ? result->status : 0;
	}
	std::size_t StoredMessages()
	{
		internal::ProfileStore store(options.DataDirectory);
		return store.LogRows("message").size();
	}
	/// A real call still answered: an unknown method is 404 whatever else goes on.
	void ExpectServed() { EXPECT_EQ(PostText("NoSuchMethod", "{}"), 404); }
};

TEST_F(BackendLimitsTest, TheBodyLimitHoldsAfterDecodingAndUnusedEncodingsAreRefused)
{
	options.MaxBodyBytes = 1024 * 1024;
	StartServer();
	{
		RawHttp connection(server->Port());
		ASSERT_TRUE(connection.Connected());
		EXPECT_EQ(connection.PostChunkedUntilAnswered("SyncTime", 64u * 1024 * 1024), 413);
	}
	{
		// A chunked body under the limit is read as a whole and reaches the service.
		RawHttp connection(server->Port());
		connection.Send(PostHead("WriteLog.ashx", "Transfer-Encoding: chunked\r\n"));
		connection.Send(Chunk(LogPost("", 10)) + "0\r\n\r\n");
		EXPECT_EQ(connection.ReadStatus(10000), 200);
	}
	struct Case
	{
		httplib::Headers Headers;
		int Status;
	};
	const std::vector<Case> cases = {
		{{{"Content-Encoding", "gzip"}}, 415},
		{{{"Content-Encoding", "deflate"}}, 415},
		{{{"Content-Encoding", "br"}}, 415},
		{{{"Content-Encoding", "identity"}}, 200},
		{{{"Transfer-Encoding", "gzip, chunked"}}, 501},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(PostText("WriteLog.ashx", LogPost("", 10), testCase.Headers), testCase.Status)
			<< testCase.Headers.begin()->second;
	}
	EXPECT_EQ(StoredMessages(), 2u);
	ExpectServed();
}

TEST_F(BackendLimitsTest, RemoteLogPostsAreBoundedInSizeRateAndTotalPerPlayer)
{
	options.RemoteLog.MaxPostBytes = 4096;
	options.RemoteLog.PostsPerMinute = 3;
	options.RemoteLog.BytesPerHour = 10 * 1024;
	StartServer();

	// A post declared above the cap is refused from its headers alone: the body is never sent.
	{
		RawHttp connection(server->Port());
		connection.Send(PostHead("WriteLog.ashx", "Content-Length: 6291456\r\nContent-Type: application/json\r\n"));
		EXPECT_EQ(connection.ReadStatus(10000), 413);
	}
	{
		RawHttp connection(server->Port());
		EXPECT_EQ(connection.PostChunkedUntilAnswered("CountLogError.ashx", 1024 * 1024), 413);
	}

	const std::string alice = "00000000-0000-0000-0000-00000000000a";
	const std::string bob = "00000000-0000-0000-0000-00000000000b";
	for (int post = 0; post < 3; ++post)
	{
		EXPECT_EQ(PostText("WriteLog.ashx", LogPost(alice, 100)), 200) << post;
	}
	EXPECT_EQ(PostText("WriteLog.ashx", LogPost(alice, 100)), 429); // a fourth post in the minute
	EXPECT_EQ(PostText("WriteLog.ashx", LogPost(bob, 100)), 200);   // another player has a budget of its own

	// A new minute gives new posts, until the hour's bytes are spent.
	int accepted = 0;
	for (int minute = 1; minute <= 10; ++minute)
	{
		clock->Advance(platform::runtime::TimeSpan::FromWholeMinutes(1));
		accepted += PostText("WriteLog.ashx", LogPost(alice, 3000)) == 200 ? 1 : 0;
	}
	EXPECT_EQ(accepted, 3); // 3 x ~3 KB and the first posts fill 10 KiB
	clock->Advance(platform::runtime::TimeSpan::FromWholeHours(1));
	EXPECT_EQ(PostText("WriteLog.ashx", LogPost(alice, 3000)), 200);
	EXPECT_EQ(StoredMessages(), 3u + 1 + 3 + 1);
	ExpectServed();
}

TEST_F(BackendLimitsTest, AConnectionCarriesRequestsUpToItsCapAndAnErrorReplyClosesIt)
{
	options.MaxRequestsPerConnection = 3;
	StartServer();
	const auto post = [](const std::string& method, const std::string& body, const std::string& headers = "")
	{
		return PostHead(method, headers + "Content-Length: " + std::to_string(body.size()) +
		                            "\r\nContent-Type: application/json\r\n") +
		       body;
	};
	{
		// Three requests one after the other on one connection, then the cap closes it.
		RawHttp connection(server->Port());
		for (std::size_t sent = 1; sent <= 3; ++sent)
		{
			ASSERT_TRUE(connection.Send(post("WriteLog.ashx", LogPost("", 10))));
			EXPECT_EQ(connection.Statuses(sent, 10000), std::vector<int>(sent, 200));
		}
		EXPECT_TRUE(connection.ClosedWithin(3000));
	}
	{
		// A refused request's body is never taken for a request: its connection closes after the refusal.
		RawHttp connection(server->Port());
		ASSERT_TRUE(connection.Send(post("WriteLog.ashx", LogPost("", 10))));
		ASSERT_EQ(connection.Statuses(1, 10000), std::vector<int>{200});
		const std::string hidden = post("WriteLog.ashx", LogPost("", 10));
		ASSERT_TRUE(connection.Send(PostHead("WriteLog.ashx", "Content-Encoding: gzip\r\nContent-Length: " +
		                                                          std::to_string(hidden.size()) + "\r\n")));
		EXPECT_EQ(connection.Statuses(2, 10000), (std::vector<int>{200, 415}));
		connection.Send(hidden);
		EXPECT_TRUE(connection.ClosedWithin(3000));
		EXPECT_EQ(connection.Statuses(3, 0), (std::vector<int>{200, 415}));
	}
	{
		// An error answer of the service closes the connection too.
		RawHttp connection(server->Port());
		ASSERT_TRUE(connection.Send(post("NoSuchMethod", "{}")));
		EXPECT_EQ(connection.Statuses(1, 10000), std::vector<int>{404});
		EXPECT_TRUE(connection.ClosedWithin(3000));
	}
	EXPECT_EQ(StoredMessages(), 4u);
	ExpectServed();
}

TEST_F(BackendLimitsTest, SlowClientsDoNotStarveRealRequestsAndStalledOnesAreClosed)
{
	// 200 connections that send a header byte now and then, inside the read time-out.
	std::vector<std::unique_ptr<RawHttp>> slow;
	for (int index = 0; index < 200; ++index)
	{
		slow.push_back(std::make_unique<RawHttp>(server->Port()));
		ASSERT_TRUE(slow.back()->Connected());
		slow.back()->Send("P");
	}
	for (int round = 0; round < 3; ++round)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
		for (const auto& connection : slow)
		{
			connection->Send("O");
		}
		ExpectServed();
	}

	// Past the read time-out a connection that stopped sending is closed, half a request or none at all.
	RawHttp stalled(server->Port());
	stalled.Send("POST /SyncTime HTTP/1.1\r\nContent-Length: 100\r\n\r\nhalf");
	RawHttp idle(server->Port());
	EXPECT_TRUE(stalled.ClosedWithin(options.ReadTimeoutSeconds * 1000 + 3000));
	EXPECT_TRUE(idle.ClosedWithin(options.ReadTimeoutSeconds * 1000 + 3000));
	ExpectServed();
}

} // namespace
} // namespace servers::backend::testing
