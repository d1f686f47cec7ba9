/*
 * Runs the real request queue and the curl transport against an HTTP server in the same process
 * that misbehaves by script, and checks that two serial calls still complete once each and in
 * order. The peer takes one script entry per incoming call, logs the arrival and answers OK once
 * the script is empty. Sockets and server run in real time, but the queue's timeouts and retry
 * delays follow a manual clock that the test loop moves. The peer's handler runs on server
 * threads, so the script, the arrivals and the release flag are shared under a mutex.
 */
#include "QueueTestSupport.h"
#include "backend/client/RequestQueue.h"
#include "platform/http/CurlTransport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace TavrikLib::Backend
{
namespace
{

// What the peer does with one call. Slow still ends in an OK reply after its wait; the three other
// faults return early and use up no session id.
enum class PeerMode
{
	Ok,
	Status500,
	CloseConnection,
	Slow,
	Garbage,
};

// A loopback backend stand-in that answers each call with the next scripted fault, then with OK replies. It
// records the decoded headers' session ids to show the order in which calls arrived.
class FaultyPeer
{
public:
	explicit FaultyPeer(std::deque<PeerMode> script) : modes(std::move(script))
	{
		server.Post(R"(/api/(\w+))",
		            [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
		// Binding comes before the thread starts, so the port is already known when BaseUrl is
		// first asked for.
		port = server.bind_to_any_port("127.0.0.1");
		thread = std::thread([this] { server.listen_after_bind(); });
		while (!server.is_running())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}
	~FaultyPeer()
	{
		// Wakes a handler that is still held, so that the join need not sit out the rest of its
		// ten seconds.
		ReleaseSlow();
		server.stop();
		thread.join();
	}

	std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/api"; }
	bool IsHolding() const { return holding; }
	void ReleaseSlow()
	{
		std::lock_guard lock(mutex);
		released = true;
		wake.notify_all();
	}
	std::vector<std::string> Arrivals()
	{
		std::lock_guard lock(mutex);
		return arrivals;
	}

private:
	void Serve(const httplib::Request& request, httplib::Response& response)
	{
		PeerMode mode = PeerMode::Ok;
		{
			std::lock_guard lock(mutex);
			const auto decoded = S::ReadRequestBody(
				std::span(reinterpret_cast<const uint8_t*>(request.body.data()), request.body.size()));
			// Logged before the fault is played, so failed attempts count as arrivals too. A
			// SyncTime call from a client with the device id device-1 becomes "SyncTime:device-1".
			arrivals.push_back(decoded.Ok()
			                       ? request.matches[1].str() + ":" + decoded.Value.Request.DeviceUniqueId.value_or("")
			                       : "undecodable");
			if (!modes.empty())
			{
				mode = modes.front();
				modes.pop_front();
			}
		}
		switch (mode)
		{
			case PeerMode::Status500:
				response.status = 500;
				return;
			case PeerMode::CloseConnection:
				// Promises 100 bytes and hangs up without any.
				response.set_content_provider(100, "application/octet-stream",
				                              [](size_t, size_t, httplib::DataSink&) { return false; });
				return;
			case PeerMode::Slow:
			{
				std::unique_lock lock(mutex);
				holding = true;
				// The wait gives up the mutex, so other calls can be logged and served while this
				// one is held. Nothing resets the release flag, so after a release a further Slow
				// entry would not wait.
				wake.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
				holding = false;
				break;
			}
			case PeerMode::Garbage:
				response.set_content("\xc1\xff garbage", "application/octet-stream");
				return;
			case PeerMode::Ok:
				break;
		}
		S::Response reply;
		reply.ResponseCode = S::ResponseCode::OK;
		reply.SessionId = ++okCount;
		const auto body = S::BuildReplyBody(reply, std::nullopt);
		response.set_content(std::string(body.begin(), body.end()), "application/octet-stream");
	}

	httplib::Server server;
	std::thread thread;
	int port = 0;
	std::mutex mutex;
	std::condition_variable wake;
	std::deque<PeerMode> modes;
	std::vector<std::string> arrivals;
	std::atomic<bool> holding = false;
	bool released = false;
	int okCount = 0;
};

class QueueLoopbackTest : public QueueTests::QueueEnvironment
{
};

TEST_F(QueueLoopbackTest, FaultsAreRetriedAndNothingIsLostOrDuplicated)
{
	FaultyPeer peer({PeerMode::Status500, PeerMode::Status500, PeerMode::CloseConnection, PeerMode::CloseConnection,
	                 PeerMode::Slow, PeerMode::Garbage, PeerMode::Garbage});
	platform::http::CurlTransport transport({});
	RequestQueueSettings settings = Settings();
	settings.BaseUrl = peer.BaseUrl();
	RequestQueue queue(settings, transport, clock, storage.get(), nullptr, nullptr);
	int problems = 0;
	queue.OnConnectionProblem.AddCallable([&](const S::Response*, const std::exception&) { ++problems; });
	std::vector<std::string> completed;
	// Two serial calls; the method name tells them apart at the peer.
	for (const std::string method : {"SyncTime", "InitRequest"})
	{
		queue.SendRequest(
			method, S::Request{},
			[&completed, method](const S::Response& response, const S::DataCollection&)
			{ completed.push_back(method + ":" + std::to_string(response.SessionId)); },
			std::nullopt, std::nullopt, false);
	}

	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	bool timedOutSlow = false;
	while (queue.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline)
	{
		// The flag limits the jump to one, because the peer goes on holding the call after the
		// queue has given up on it.
		if (peer.IsHolding() && !timedOutSlow)
		{
			clock.AdvanceSeconds(RequestQueue::ConnectionTimeout + 0.5); // the slow reply misses its time
			timedOutSlow = true;
		}
		else if (transport.ActiveCount() == 0)
		{
			// Time moves only here and in the branch above. While an ordinary call is in flight
			// the clock stands still, so a slow machine cannot cause an extra timeout.
			clock.AdvanceSeconds(RequestQueue::RetryDelay + 0.01); // the retry delay passes
		}
		transport.Poll();
		queue.Update();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// The held reply is built only after both calls are done, so it gets session id 3 and leaves 1
	// and 2 to the replies that the queue takes.
	peer.ReleaseSlow();
	ASSERT_EQ(queue.PendingCount(), 0u);
	EXPECT_TRUE(timedOutSlow);
	EXPECT_EQ(completed, (std::vector<std::string>{"SyncTime:1", "InitRequest:2"}));
	// Seven faulty attempts and the OK one of the first call, and only then the second call, once.
	const std::vector<std::string> arrivals = peer.Arrivals();
	ASSERT_EQ(arrivals.size(), 9u);
	for (std::size_t index = 0; index < 8; ++index)
	{
		EXPECT_EQ(arrivals[index], "SyncTime:device-1") << index;
	}
	EXPECT_EQ(arrivals[8], "InitRequest:device-1");
	// Seven failures less the two that raise no event make 5.
	EXPECT_EQ(problems, 5); // from the third failure on
}

} // namespace
} // namespace TavrikLib::Backend
