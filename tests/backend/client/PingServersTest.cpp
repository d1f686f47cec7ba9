/*
 * Checks how ping targets are measured and one of them is chosen, first with injected measuring
 * functions and then with real TCP connections on the loopback address. Measurements may run on
 * worker threads, and their results are taken in by Update, so a test has to keep calling it until
 * IsRunning turns false. The time limit, by contrast, counts the seconds passed to Update and not
 * the real ones.
 */
#include "backend/client/PingServers.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <map>
#include <thread>

namespace TavrikLib::Backend
{
namespace
{

const PingTarget Eu{"EU", "eu.example", 5055};
const PingTarget Us{"US", "us.example", 5055};
const PingTarget Asia{"ASIA", "asia.example", 5055};

// Frames until the measurement ends; bounded so a stuck worker fails the test.
void RunUntilIdle(PingServers& ping)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (ping.IsRunning() && std::chrono::steady_clock::now() < deadline)
	{
		ping.Update(0.0f);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

TEST(PingServers, ChoosesTheFastestAndTiesKeepTheFirstConfigured)
{
	std::map<std::string, int32_t> times = {{"EU", 40}, {"US", 25}, {"ASIA", 25}};
	// The function only reads the map, and the map is declared before ping, so it outlives any
	// measurement still running.
	PingServers ping({Eu, Us, Asia}, [&](const PingTarget& server, std::stop_token) { return times.at(server.Name); });
	EXPECT_EQ(ping.Chosen(), Eu);
	EXPECT_EQ(ping.GetServerResponseTime(Us), PingServers::UnknownTime);
	ping.TryPing();
	RunUntilIdle(ping);
	// US and ASIA tie at 25, ahead of EU with 40; US stands earlier in the list and wins.
	EXPECT_EQ(ping.Chosen(), Us);
	EXPECT_EQ(ping.GetServerResponseTime(Eu), 40);
	EXPECT_EQ(ping.GetServerResponseTime(PingTarget{"X", "x", 1}), PingServers::UnknownTime);
}

TEST(PingServers, AbandonedMeasurementsAreCancelledAndTheirResultsDropped)
{
	std::atomic<int> started = 0;
	std::atomic<bool> firstCancelled = false;
	PingServers ping({Eu},
	                 [&](const PingTarget&, std::stop_token stop)
	                 {
						 // fetch_add returns the old value, so exactly one call sees 0 and hangs;
						 // later calls return 30 at once.
						 if (started.fetch_add(1) == 0)
						 {
							 // The first measurement hangs until cancelled, then reports a time that must not be used.
							 while (!stop.stop_requested())
							 {
								 std::this_thread::sleep_for(std::chrono::milliseconds(1));
							 }
							 firstCancelled = true;
							 return 1;
						 }
						 return 30;
					 });
	ping.TryPing();
	const auto startDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	// The first measurement must have started before it is abandoned, or the expected count of 2
	// would not be certain.
	while (started == 0 && std::chrono::steady_clock::now() < startDeadline)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	ping.Update(PingServers::TimeoutSeconds + 0.5f); // abandoned; a new measurement starts
	RunUntilIdle(ping);
	EXPECT_EQ(started.load(), 2);
	EXPECT_EQ(ping.GetServerResponseTime(Eu), 30);
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!firstCancelled && std::chrono::steady_clock::now() < deadline)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_TRUE(firstCancelled);
	// Gives the late result of 1 a chance to come in; the stored time must remain 30.
	ping.Update(0.0f);
	EXPECT_EQ(ping.GetServerResponseTime(Eu), 30);
}

TEST(PingServers, TcpPingMeasuresLoopbackAndReportsFailures)
{
	httplib::Server server;
	const int port = server.bind_to_any_port("127.0.0.1");
	std::thread thread([&] { server.listen_after_bind(); });
	while (!server.is_running())
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	const int32_t loopback = PingServers::TcpPingServer("127.0.0.1", port, 5000, {});
	server.stop();
	thread.join();
	EXPECT_GE(loopback, 0);
	EXPECT_LT(loopback, 1000);
	// Nothing listens on port 1: every attempt is refused until the budget is spent.
	EXPECT_EQ(PingServers::TcpPingServer("127.0.0.1", 1, 200, {}), 200);
	// A name that cannot be resolved yields INT32_MAX, which sets it apart from a refused
	// connection with its spent budget.
	EXPECT_EQ(PingServers::TcpPingServer("no-such-host.invalid", 80, 200, {}), INT32_MAX);
}

} // namespace
} // namespace TavrikLib::Backend
