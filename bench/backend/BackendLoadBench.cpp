// The backend stand-in under load: 1, 4, 8, 16 and 50 simulated clients on loopback, each a player with its own
// logic core on the shipped design data, send 1,000 batches of 10 commands each, as fast as the replies come. The
// clients play their batches before the clock starts, so the figures are the server's and not the clients' own
// play. Reports batches and commands verified per second, the latency percentiles, `scaling` (the batches per
// second against the one-client run of the same process), the processor time per batch (the whole process's, and
// the clients' threads' part of it) and the cores kept busy on average; fails unless every batch was confirmed and
// every client's final profile equals the server's. `BackendOnCores` runs 16 clients with the server held to 1, 2,
// 4 and 8 of the cores the process may use, its `scaling` against the one-core run; the clients run on the cores
// after the eighth when the process may use more than 8 (`clients_apart` 1), else on the server's.
#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/MessageCoder.h"
#include "platform/core/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Files.h"
#include "servers/backend/BackendServer.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/core/SharedConfig.h"
#include "tests/fixtures/backend/MetaCommandScenario.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

using platform::runtime::Guid;
using TavrikLib::SharedLogic::SharedLogicCore;
using TavrikLib::SharedLogicBase::Command;
using TavrikLib::SharedLogicBase::CommandBatch;

constexpr int CommandsPerBatch = 10;
constexpr int BatchesPerClient = 1000;
constexpr const char* Key = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

/// Batches per second of the one-client and of the one-core run, once they ran.
double oneClientBatchesPerSecond = 0.0;
double oneCoreBatchesPerSecond = 0.0;

/// User and system processor seconds of the process (RUSAGE_SELF) or of the calling thread (RUSAGE_THREAD).
double CpuSeconds(int who)
{
	rusage usage{};
	getrusage(who, &usage);
	return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
	       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Zarnok::Definitions CopyOf(const Zarnok::Definitions& definitions)
{
	Zarnok::Definitions copy = Zarnok::Definitions::CloneTables(definitions);
	copy.OnAfterDeserialize();
	return copy;
}

/// The design data, the server over a temporary folder, and the versions clients must stamp.
struct LoadServer
{
	LoadServer()
	{
		TavrikLib::ServerShared::MessageCoder::SetAuthKey(Key);
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-backend-load-XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr)
		{
			std::abort();
		}
		dir = pattern;
		const std::filesystem::path design = ZARNOK_DESIGN_DATA;
		shared = TavrikLib::SharedConfig::FromJson(*platform::runtime::ReadAllText(design / "sharedConfig.json"));
		definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(design / "Definitions");
		servers::backend::BackendOptions options;
		options.DataDirectory = dir / "server";
		options.SharedLogicCrc = shared.SharedLogicCrc;
		options.DefinitionsVersion = shared.DefinitionsVersion;
		server = std::make_unique<servers::backend::BackendServer>(
			options, CopyOf(definitions), std::nullopt,
			[](S::UserProfile profile, const Zarnok::Definitions& defs,
		       TavrikLib::SharedLogicBase::EngineOptions engine)
			{ return TavrikLib::SharedLogic::CreateSharedLogicCore(std::move(profile), CopyOf(defs), engine); },
			clock);
		started = server->Start(0);
	}
	~LoadServer()
	{
		server.reset();
		std::error_code error;
		std::filesystem::remove_all(dir, error);
	}

	std::filesystem::path dir;
	TavrikLib::SharedConfig shared;
	Zarnok::Definitions definitions;
	platform::runtime::SystemClock clock;
	std::unique_ptr<servers::backend::BackendServer> server;
	bool started = false;
};

/// One player on its own thread and connection: plays commands on its core as the client's processor does, and
/// sends them in batches with the state and its hash.
class SimulatedClient
{
public:
	SimulatedClient(const LoadServer& load, uint32_t seed)
		: server(load)
		, http("127.0.0.1", load.server->Port())
		, scenario(seed)
	{
		http.set_read_timeout(60, 0);
		http.set_keep_alive(true);
		http.set_tcp_nodelay(true);
	}

	/// "InitRequest" for a new player; false (with Error set) when it failed.
	bool Join()
	{
		S::Request header;
		header.InitRequest.emplace();
		const std::optional<S::DecodedReply> reply = Call("InitRequest", header, std::nullopt, std::nullopt);
		if (!reply || !reply->Data)
		{
			return false;
		}
		playerId = reply->Response.PlayerId;
		sessionId = reply->Response.SessionId;
		core = std::make_unique<SharedLogicCore>(Wire::DecodeOrThrow<S::UserProfile>(*reply->Data),
		                                         CopyOf(server.definitions),
		                                         TavrikLib::SharedLogicBase::EngineOptions{false});
		return true;
	}

	/// Plays `count` batches and keeps each as the request body to send.
	void Prepare(int count)
	{
		for (int made = 0; made < count; ++made)
		{
			CommandBatch batch;
			batch.SharedLogicCrc = server.shared.SharedLogicCrc;
			batch.DefinitionsVersion = server.shared.DefinitionsVersion;
			for (int index = 0; index < CommandsPerBatch; ++index)
			{
				batch.commandsList->push_back(Play());
			}
			S::Request header = Header();
			header.ProcessCommandsBatchRequest =
				S::ProcessCommandsBatchRequest{core->GetStateControlHash(), CommandsPerBatch};
			prepared.push_back(Body(std::move(header), Wire::Encode(batch), core->SerializedState()));
		}
	}

	/// Sends the prepared batches in order; stops at the first refused one (Error set).
	void Run()
	{
		const double before = CpuSeconds(RUSAGE_THREAD);
		SendPrepared();
		CpuSecondsRunning = CpuSeconds(RUSAGE_THREAD) - before;
	}

	/// Processor time this client's thread spent in Run, in its HTTP client and the kernel's loopback.
	double CpuSecondsRunning = 0.0;

	/// Bytes of the client's serialised profile now (sent with every batch).
	std::size_t ProfileBytes() { return core->SerializedState().size(); }

	/// True when the server's profile of this player is the client's.
	bool MatchesServer()
	{
		S::Request header = Header();
		header.InitRequest.emplace();
		const std::optional<S::DecodedReply> reply = Call("InitRequest", header, std::nullopt, std::nullopt);
		return reply && reply->Data == core->SerializedState();
	}

	std::vector<double> LatenciesMs;
	std::string Error;
	/// Commands played, and those the modules refused (sent all the same).
	int64_t Played = 0;
	int64_t Refused = 0;

private:
	void SendPrepared()
	{
		for (const std::vector<uint8_t>& body : prepared)
		{
			const auto sent = std::chrono::steady_clock::now();
			if (!Send("ProcessCommandsBatchRequest", body))
			{
				return;
			}
			LatenciesMs.push_back(
				std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
		}
	}

	/// The next command, applied as the processor applies it; a command the modules refuse keeps its serial and
	/// is sent too (the server's replay refuses it the same way).
	Command Play()
	{
		lastTimestamp = std::max(lastTimestamp, server.clock.UtcNow().Ticks());
		Fixture::MetaCommandScenario::Pick pick = scenario.Next(*core, lastTimestamp);
		Command command{lastTimestamp, core->CommandSerialNumber() + 1, std::move(pick.Data)};
		try
		{
			core->Process(command);
			core->OnExecuteScheduled().Raise();
			core->ExecuteOrderedScheduledActions();
		}
		catch (const std::exception&)
		{
			++Refused;
		}
		++Played;
		return command;
	}

	S::Request Header() const
	{
		S::Request header;
		header.UserId = playerId;
		header.SessionId = sessionId;
		return header;
	}

	/// The signed request body, stamped with the versions.
	std::vector<uint8_t> Body(S::Request header, const S::NullableBytes& data, const S::NullableBytes& state) const
	{
		header.SharedLogicVersion = S::WireInt32(server.shared.SharedLogicCrc);
		header.DefsVersion = S::WireInt32(server.shared.DefinitionsVersion);
		return S::BuildRequestBody(header, data, state);
	}

	std::optional<S::DecodedReply> Call(const std::string& method, S::Request header, const S::NullableBytes& data,
	                                    const S::NullableBytes& state)
	{
		return Send(method, Body(std::move(header), data, state));
	}

	std::optional<S::DecodedReply> Send(const std::string& method, const std::vector<uint8_t>& body)
	{
		const httplib::Result result =
			http.Post(("/" + method).c_str(), std::string(body.begin(), body.end()), "application/octet-stream");
		if (!result || result->status != 200)
		{
			Error = method + ": HTTP " + (result ? std::to_string(result->status) : httplib::to_string(result.error()));
			return std::nullopt;
		}
		auto reply =
			S::ReadReplyBody(std::span(reinterpret_cast<const uint8_t*>(result->body.data()), result->body.size()));
		if (!reply.Ok() || reply.Value.Response.ResponseCode != S::ResponseCode::OK)
		{
			Error = method + ": " +
			        (reply.Ok() ? "code " + std::to_string(static_cast<int32_t>(reply.Value.Response.ResponseCode)) +
			                          " " + reply.Value.Response.ServerStackTrace.value_or("")
			                    : reply.Message);
			return std::nullopt;
		}
		return std::move(reply.Value);
	}

	const LoadServer& server;
	httplib::Client http;
	Fixture::MetaCommandScenario scenario;
	S::NullableBytes playerId;
	int64_t sessionId = 0;
	std::unique_ptr<SharedLogicCore> core;
	int64_t lastTimestamp = 0;
	std::vector<std::vector<uint8_t>> prepared;
};

double Percentile(std::vector<double> values, double share)
{
	if (values.empty())
	{
		return 0.0;
	}
	std::sort(values.begin(), values.end());
	const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
	return values[index];
}

/// Runs `clientCount` clients against a fresh server; their batches per second, or 0 when the run failed (the state
/// then says why). The server runs on the calling thread's cores, the clients' threads on `clientCores` when given.
/// Sets every counter but `scaling`.
double RunLoad(benchmark::State& state, int clientCount, const std::optional<cpu_set_t>& clientCores = std::nullopt)
{
	platform::core::Log::SetConsoleEnabled(false);
	LoadServer load;
	if (!load.started)
	{
		state.SkipWithError("the server did not start");
		return 0.0;
	}
	std::vector<std::unique_ptr<SimulatedClient>> clients;
	for (int index = 0; index < clientCount; ++index)
	{
		clients.push_back(std::make_unique<SimulatedClient>(load, static_cast<uint32_t>(1000 + index)));
		if (!clients.back()->Join())
		{
			state.SkipWithError(("a client could not join: " + clients.back()->Error).c_str());
			return 0.0;
		}
	}
	{
		std::vector<std::thread> threads;
		for (const auto& client : clients)
		{
			threads.emplace_back([&client] { client->Prepare(BatchesPerClient); });
		}
		for (std::thread& thread : threads)
		{
			thread.join();
		}
	}
	double seconds = 0.0;
	const double cpuBefore = CpuSeconds(RUSAGE_SELF);
	for (auto _ : state)
	{
		const auto begin = std::chrono::steady_clock::now();
		std::vector<std::thread> threads;
		for (const auto& client : clients)
		{
			threads.emplace_back(
				[&client, &clientCores]
				{
					if (clientCores)
					{
						sched_setaffinity(0, sizeof(*clientCores), &*clientCores);
					}
					client->Run();
				});
		}
		for (std::thread& thread : threads)
		{
			thread.join();
		}
		seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
	}
	const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
	std::vector<double> latencies;
	double profileBytes = 0.0;
	double refused = 0.0;
	double played = 0.0;
	double clientCpu = 0.0;
	for (const auto& client : clients)
	{
		clientCpu += client->CpuSecondsRunning;
		profileBytes += static_cast<double>(client->ProfileBytes()) / clientCount;
		refused += static_cast<double>(client->Refused);
		played += static_cast<double>(client->Played);
		if (!client->Error.empty())
		{
			state.SkipWithError(("a batch was refused: " + client->Error).c_str());
			return 0.0;
		}
		if (!client->MatchesServer())
		{
			state.SkipWithError("a client's final profile differs from the server's");
			return 0.0;
		}
		latencies.insert(latencies.end(), client->LatenciesMs.begin(), client->LatenciesMs.end());
	}
	const auto batches = static_cast<double>(latencies.size());
	state.counters["clients"] = clientCount;
	state.counters["batches"] = batches;
	state.counters["batches_per_second"] = batches / seconds;
	state.counters["commands_per_second"] = batches * CommandsPerBatch / seconds;
	state.counters["p50_latency_ms"] = Percentile(latencies, 0.50);
	state.counters["p99_latency_ms"] = Percentile(latencies, 0.99);
	state.counters["final_profile_bytes"] = profileBytes;
	state.counters["cpu_us_per_batch"] = cpu * 1e6 / batches;
	state.counters["client_cpu_us_per_batch"] = clientCpu * 1e6 / batches;
	state.counters["server_cpu_us_per_batch"] = (cpu - clientCpu) * 1e6 / batches;
	state.counters["cores_busy"] = cpu / seconds;
	state.counters["refused_share"] = played > 0 ? refused / played : 0.0;
	return batches / seconds;
}

/// The batches per second against `reference` once that ran; remembers them as the reference when `isReference`.
void SetScaling(benchmark::State& state, double batchesPerSecond, bool isReference, double& reference)
{
	if (batchesPerSecond <= 0.0)
	{
		return;
	}
	if (isReference)
	{
		reference = batchesPerSecond;
	}
	if (reference > 0.0)
	{
		state.counters["scaling"] = batchesPerSecond / reference;
	}
}

void BackendUnderLoad(benchmark::State& state)
{
	const auto clientCount = static_cast<int>(state.range(0));
	SetScaling(state, RunLoad(state, clientCount), clientCount == 1, oneClientBatchesPerSecond);
}

/// The cores the calling thread may use.
cpu_set_t AllowedCores()
{
	cpu_set_t allowed;
	CPU_ZERO(&allowed);
	sched_getaffinity(0, sizeof(allowed), &allowed);
	return allowed;
}

/// The allowed cores from the `skip`th on, at most `count` of them.
cpu_set_t CoresOf(const cpu_set_t& allowed, int skip, int count)
{
	cpu_set_t chosen;
	CPU_ZERO(&chosen);
	int seen = 0;
	for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu)
	{
		if (CPU_ISSET(cpu, &allowed) && seen++ >= skip)
		{
			CPU_SET(cpu, &chosen);
		}
	}
	return chosen;
}

/// Holds the calling thread, and so every thread it starts from now on, to `cores`; puts the thread back on the
/// cores it had when it goes.
class CoreLimit
{
public:
	explicit CoreLimit(const cpu_set_t& cores) : allowed(AllowedCores()) { sched_setaffinity(0, sizeof(cores), &cores); }
	~CoreLimit() { sched_setaffinity(0, sizeof(allowed), &allowed); }
	CoreLimit(const CoreLimit&) = delete;
	CoreLimit& operator=(const CoreLimit&) = delete;

private:
	cpu_set_t allowed;
};

/// The most cores the server is held to; the clients take the cores after them.
constexpr int MostServerCores = 8;

void BackendOnCores(benchmark::State& state)
{
	const cpu_set_t allowed = AllowedCores();
	const cpu_set_t serverCores = CoresOf(allowed, 0, static_cast<int>(state.range(0)));
	if (CPU_COUNT(&serverCores) < state.range(0))
	{
		state.SkipWithError(("the process may use only " + std::to_string(CPU_COUNT(&allowed)) + " cores").c_str());
		return;
	}
	const cpu_set_t rest = CoresOf(allowed, MostServerCores, CPU_SETSIZE);
	const std::optional<cpu_set_t> clientCores = CPU_COUNT(&rest) > 0 ? std::optional(rest) : std::nullopt;
	const CoreLimit limit(serverCores);
	state.counters["cores"] = CPU_COUNT(&serverCores);
	state.counters["clients_apart"] = clientCores ? 1 : 0;
	state.counters["client_cores"] = CPU_COUNT(clientCores ? &rest : &serverCores);
	SetScaling(state, RunLoad(state, 16, clientCores), state.range(0) == 1, oneCoreBatchesPerSecond);
}
BENCHMARK(BackendUnderLoad)
	->Arg(1)
	->Arg(4)
	->Arg(8)
	->Arg(16)
	->Arg(50)
	->Iterations(1)
	->UseRealTime()
	->Unit(benchmark::kMillisecond);

BENCHMARK(BackendOnCores)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
