// Soak of the room service on loopback: rooms of six clients stream view data at 10 passes per second.
// Run: bench_room [--soak_seconds=N] [Google Benchmark flags]; N defaults to 60.

#include "bench/common/SecondsFlagMain.h"
#include "platform/core/Log.h"
#include "platform/room/RoomClient.h"
#include "servers/room/RoomServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int RoomCount = 20;
constexpr int PlayersPerRoom = 6;
/// Bytes of one view's value: send time (8) plus a unit's packed sync state.
constexpr std::size_t SyncBytes = 48;

double soakSeconds = 60.0;

// Sender and receivers share this process and its steady clock, so subtracting two of these values
// needs no clock synchronisation.
int64_t NowNs()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

/// Writes the send time on the controller; on receivers records the delivery latency.
class LatencyObserver final : public platform::room::IViewObserver
{
public:
	explicit LatencyObserver(std::vector<int64_t>& latencies) : latenciesNs(latencies) {}

	void OnSerializeView(platform::room::ViewStream& stream, const platform::room::MessageInfo& /*info*/) override
	{
		if (stream.IsWriting())
		{
			std::vector<uint8_t> value(SyncBytes, 0x5A);
			const int64_t now = NowNs();
			std::memcpy(value.data(), &now, sizeof(now));
			stream.SendNext(value);
			return;
		}
		const auto value = stream.ReceiveNext();
		// A value of another length is left out of the statistics, which also keeps the copy below
		// from reading past a short one.
		if (value.size() == SyncBytes)
		{
			int64_t sent = 0;
			std::memcpy(&sent, value.data(), sizeof(sent));
			// No lock is needed: the clients are all serviced on the benchmark's own thread, and
			// the server thread never touches this vector.
			latenciesNs.push_back(NowNs() - sent);
		}
	}

private:
	// Shared by the observers of all clients, so the vector must outlive them; the benchmark
	// declares it before the client list for that reason.
	std::vector<int64_t>& latenciesNs;
};

struct SoakClient : platform::room::IRoomCallbacks
{
	// Only ever set, never cleared, so a client that connects and later drops still counts as
	// connected; the drop shows in `disconnects`.
	void OnConnectedToMaster() override { connected = true; }
	void OnDisconnected(platform::room::DisconnectCause /*cause*/) override { ++disconnects; }

	platform::room::RoomClient client;
	bool connected = false;
	int disconnects = 0;
	std::vector<std::unique_ptr<platform::room::NetworkView>> views;
	std::vector<std::unique_ptr<LatencyObserver>> observers;
};

// Services every client on each pass, not just the one being waited for, so the others stay
// responsive meanwhile. The predicate is tested after each pass. With 10,000 passes and a sleep of
// at least 1 ms between them, giving up takes 10 seconds or more.
template <typename Predicate>
bool ServiceUntil(std::vector<std::unique_ptr<SoakClient>>& clients, Predicate done, int maxPasses)
{
	for (int pass = 0; pass < maxPasses; ++pass)
	{
		for (auto& soak : clients)
		{
			soak->client.Service();
		}
		if (done())
		{
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

// Counts only the calling thread's CPU time, so it has to be called on the thread being measured.
double ThreadCpuSeconds()
{
	timespec spent{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
	return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

void BM_RoomSoak(benchmark::State& state)
{
	platform::core::Log::SetConsoleEnabled(false);
	servers::room::RoomServerOptions options;
	options.MaxPeers = RoomCount * PlayersPerRoom + 8;
	options.MaxPeersPerAddress = options.MaxPeers; // every player is on loopback
	for (auto _ : state)
	{
		servers::room::RoomServer server;
		if (!server.Start(options))
		{
			state.SkipWithError("server did not start");
			return;
		}
		const uint16_t port = server.Port();
		std::atomic<bool> stop = false;
		// This and the stats are plain variables: the server thread writes them once after its
		// loop, and they are read only after the join, which orders the two accesses.
		double serverCpu = 0.0;
		servers::room::RoomServerStats serverStats;
		std::thread serverThread(
			[&]
			{
				const double cpuStart = ThreadCpuSeconds();
				while (!stop)
				{
					server.Service(1);
				}
				serverCpu = ThreadCpuSeconds() - cpuStart;
				serverStats = server.Stats();
			});

		std::vector<int64_t> latencies;
		// Each of 120 clients hears 5 others 10 times a second, plus a fifth in reserve: 432,000
		// entries for 60 seconds. Reserving them avoids reallocation pauses that would distort the
		// latencies.
		latencies.reserve(static_cast<std::size_t>(soakSeconds * RoomCount * PlayersPerRoom * 5 * 10 * 1.2));
		std::vector<std::unique_ptr<SoakClient>> clients;
		for (int index = 0; index < RoomCount * PlayersPerRoom; ++index)
		{
			auto soak = std::make_unique<SoakClient>();
			// The client is given a reference to its owner, so each SoakClient lives on the heap,
			// where its address survives the growth of the vector.
			soak->client.AddCallbackTarget(*soak);
			platform::room::ConnectSettings settings;
			settings.Port = port;
			settings.NickName = "soak" + std::to_string(index);
			soak->client.Connect(settings);
			clients.push_back(std::move(soak));
		}
		bool ready = ServiceUntil(
			clients, [&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->connected; }); },
			10000);
		for (int room = 0; room < RoomCount && ready; ++room)
		{
			platform::room::RoomOptions roomOptions;
			roomOptions.CustomRoomPropertiesForLobby = {"mpid"};
			// The room's number is the property joiners filter on, which steers each group of six
			// into its own room.
			roomOptions.CustomRoomProperties = {{"mpid", int32_t{room}}};
			SoakClient& creator = *clients[room * PlayersPerRoom];
			creator.client.CreateRoom("", roomOptions);
			// The creator must be inside before anyone searches, or the first joiner could find no
			// matching room.
			ready = ServiceUntil(
				clients, [&] { return creator.client.InRoom(); }, 10000);
			for (int seat = 1; seat < PlayersPerRoom && ready; ++seat)
			{
				// Clients are grouped by room: room 2 is created by client 12, and its seat 3 is
				// client 15.
				SoakClient& joiner = *clients[room * PlayersPerRoom + seat];
				joiner.client.JoinRandomRoom({{"mpid", int32_t{room}}}, 0);
				ready = ServiceUntil(
					clients, [&] { return joiner.client.InRoom(); }, 10000);
			}
		}
		if (!ready)
		{
			// The thread has to be joined on this path too, since destroying a joinable
			// std::thread terminates the program.
			stop = true;
			serverThread.join();
			state.SkipWithError("clients did not reach their rooms");
			return;
		}
		// Every client has one view per player of its room, its own among them.
		for (auto& soak : clients)
		{
			for (const platform::room::Player& player : soak->client.Players())
			{
				auto view = std::make_unique<platform::room::NetworkView>();
				// Derived from the actor number alone, so every client in the room computes the
				// same id for the same player's view.
				view->SetViewId(player.ActorNumber * platform::room::NetworkView::ViewIdsPerActor + 1);
				soak->observers.push_back(std::make_unique<LatencyObserver>(latencies));
				view->AddObserver(*soak->observers.back());
				soak->client.RegisterView(*view);
				soak->views.push_back(std::move(view));
			}
		}

		const auto start = Clock::now();
		const auto end = start + std::chrono::duration<double>(soakSeconds);
		while (Clock::now() < end)
		{
			// The loop has no 10-per-second timer of its own; it passes the elapsed seconds to
			// SerializeViews on every turn.
			const double now = std::chrono::duration<double>(Clock::now() - start).count();
			for (auto& soak : clients)
			{
				soak->client.Service();
				soak->client.SerializeViews(now);
				soak->client.Service();
			}
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
		// Taken before the server is stopped, so the shutdown does not lengthen the period the
		// rates are divided by.
		const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		stop = true;
		serverThread.join();
		state.SetIterationTime(elapsed);

		int disconnects = 0;
		for (auto& soak : clients)
		{
			disconnects += soak->disconnects;
		}
		std::sort(latencies.begin(), latencies.end());
		// Relies on the sort above. With 200 samples it reads index 198; the index stays below the
		// size for any non-empty list.
		const double p99Ms =
			latencies.empty() ? 0.0 : static_cast<double>(latencies[latencies.size() * 99 / 100]) / 1e6;
		// With every update delivered this approaches 120 * 5 * 10 = 6,000 per second.
		state.counters["delivered_per_s"] = static_cast<double>(latencies.size()) / elapsed;
		state.counters["server_msgs_in_per_s"] = static_cast<double>(serverStats.MessagesReceived) / elapsed;
		state.counters["server_msgs_out_per_s"] = static_cast<double>(serverStats.MessagesSent) / elapsed;
		state.counters["p99_delivery_ms"] = p99Ms;
		state.counters["p50_delivery_ms"] =
			latencies.empty() ? 0.0 : static_cast<double>(latencies[latencies.size() / 2]) / 1e6;
		state.counters["server_cpu_s"] = serverCpu;
		// 15 CPU seconds over a 60 second soak give 0.25, a quarter of one core.
		state.counters["server_cpu_share"] = serverCpu / elapsed;
		state.counters["disconnects"] = disconnects;
		state.counters["rejected"] = static_cast<double>(serverStats.MessagesRejected);
	}
}

// One iteration is a whole soak, so the count is fixed at 1 to stop the library from repeating it,
// and the reported time is the one set by hand.
BENCHMARK(BM_RoomSoak)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
	return BenchSupport::RunWithSecondsFlag(argc, argv, "soak_seconds", soakSeconds, 3600.0);
}
