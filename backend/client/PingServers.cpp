/*
 * Measures connect times on a worker thread and hands them to the main thread through a
 * mutex-guarded slot. TryPing gives the worker copies of the server list and the pinger, a shared
 * pointer to the slot and a measurement id. Update polls the slot, merges a finished result into
 * pingTime and chooses the fastest server. When a measurement runs too long, Update cancels it,
 * parks its worker and starts another under a higher id.
 */
#include "backend/client/PingServers.h"

#include "platform/core/Log.h"
#include "platform/jobs/BackgroundWorker.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

namespace TavrikLib::Backend
{
namespace
{

using Clock = std::chrono::steady_clock;

// One non-blocking connect bounded by `timeoutMs`; true when it connected.
bool ConnectOnce(const addrinfo& address, int timeoutMs)
{
	const int fd = socket(address.ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
	{
		return false;
	}
	// Without O_NONBLOCK the connect could block for the system's own time limit, far past the
	// budget.
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
	bool connected = connect(fd, address.ai_addr, address.ai_addrlen) == 0;
	if (!connected && errno == EINPROGRESS)
	{
		pollfd waiting{fd, POLLOUT, 0};
		// The lower bound of 1 matters because poll treats a negative timeout as no limit.
		if (poll(&waiting, 1, std::max(timeoutMs, 1)) == 1)
		{
			int error = 0;
			socklen_t length = sizeof(error);
			// A refused connect also makes the socket writable, so the pending socket error
			// decides whether it worked.
			connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
		}
	}
	close(fd);
	return connected;
}

void SleepUnlessStopped(std::stop_token stop, std::chrono::milliseconds duration)
{
	const auto until = Clock::now() + duration;
	while (!stop.stop_requested() && Clock::now() < until)
	{
		// Short slices let a stop request end the pause after about 5 ms instead of the full
		// duration.
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

} // namespace

PingServers::PingServers(std::vector<PingTarget> targets, Pinger measure)
	: servers(std::move(targets))
	, pinger(std::move(measure))
	, published(std::make_shared<Published>())
{
	if (!servers.empty())
	{
		chosen = servers.front();
	}
}

PingServers::~PingServers()
{
	if (worker)
	{
		worker->Cancel();
	}
}

void PingServers::TryPing()
{
	if (running || servers.empty())
	{
		return;
	}
	running = true;
	runningTime = 0.0f;
	const uint64_t id = ++measurement;
	worker = std::make_unique<platform::jobs::BackgroundWorker>();
	worker->Start(
		[targets = servers, measure = pinger, slot = published, id](std::stop_token stop, uint64_t)
		{
			std::vector<std::pair<PingTarget, int32_t>> local;
			for (const PingTarget& server : targets)
			{
				if (stop.stop_requested())
				{
					return;
				}
				local.emplace_back(server, measure(server, stop));
			}
			std::lock_guard lock(slot->mutex);
			// An abandoned measurement never overwrites a newer one's results.
			if (stop.stop_requested() || id < slot->measurement)
			{
				return;
			}
			slot->measurement = id;
			slot->finished = true;
			slot->times = std::move(local);
		});
}

void PingServers::Update(float deltaTime)
{
	// A parked worker is destroyed once it has stopped running, so this does not wait for a
	// connect in progress.
	std::erase_if(abandoned, [](const auto& old) { return !old->IsRunning(); });
	if (!running)
	{
		return;
	}
	runningTime += deltaTime;
	{
		std::lock_guard lock(published->mutex);
		// The id must match too: a result published just before its measurement was abandoned is
		// left in the slot and ignored.
		if (published->finished && published->measurement == measurement)
		{
			published->finished = false;
			for (auto& [server, time] : published->times)
			{
				const auto it = std::find_if(pingTime.begin(), pingTime.end(),
				                             [&](const auto& entry) { return entry.first == server; });
				if (it != pingTime.end())
				{
					// Updating in place keeps the order of pingTime, on which the tie rule of
					// GetFastestServer depends.
					it->second = time;
				}
				else
				{
					pingTime.emplace_back(server, time);
				}
			}
			running = false;
		}
	}
	if (!running)
	{
		worker.reset();
		chosen = GetFastestServer();
		std::string text;
		for (const auto& [server, time] : pingTime)
		{
			text += server.Name + "=" + std::to_string(time) + "ms ";
		}
		platform::core::Log::Info("Ping: " + text);
		return;
	}
	if (runningTime > TimeoutSeconds)
	{
		// Cancelled, not joined: a blocked connect must not stall the frame. Its results carry an old id.
		worker->Cancel();
		abandoned.push_back(std::move(worker));
		running = false;
		// The running flag must be cleared first, or TryPing would return at once.
		TryPing();
	}
}

int32_t PingServers::GetServerResponseTime(const PingTarget& server) const
{
	const auto it =
		std::find_if(pingTime.begin(), pingTime.end(), [&](const auto& entry) { return entry.first == server; });
	return it != pingTime.end() ? it->second : UnknownTime;
}

std::optional<PingTarget> PingServers::GetFastestServer() const
{
	if (pingTime.empty())
	{
		return chosen;
	}
	const auto* best = &pingTime.front();
	for (const auto& entry : pingTime)
	{
		// The strict comparison settles ties: with 40, 25 and 25 ms the second entry wins.
		if (entry.second < best->second)
		{
			best = &entry;
		}
	}
	return best->first;
}

int32_t PingServers::TcpPingServer(const std::string& host, int32_t port, int32_t budgetMs, std::stop_token stop)
{
	const auto start = Clock::now();
	const auto elapsedMs = [&] {
		return static_cast<int32_t>(
			std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
	};
	int64_t sum = 0;
	int counted = 0;
	while (counted < 3)
	{
		if (elapsedMs() > budgetMs || stop.stop_requested())
		{
			// A server that keeps refusing ends here, since failed attempts are not counted and
			// the loop goes on until the budget is spent.
			return budgetMs;
		}
		addrinfo hints{};
		hints.ai_socktype = SOCK_STREAM;
		addrinfo* addresses = nullptr;
		const std::string service = std::to_string(port);
		if (getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses) != 0 || addresses == nullptr)
		{
			return INT32_MAX;
		}
		// The clock starts after the name lookup, so lookup time uses up the budget but does not
		// enter the mean.
		const auto attemptStart = Clock::now();
		const bool connected = ConnectOnce(*addresses, budgetMs - elapsedMs());
		freeaddrinfo(addresses);
		if (connected)
		{
			sum += std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - attemptStart).count();
			++counted;
		}
		SleepUnlessStopped(stop, std::chrono::milliseconds(50));
	}
	// Three connects of 10, 12 and 17 ms sum to 39 and give 13.
	return static_cast<int32_t>(sum / 3);
}

} // namespace TavrikLib::Backend
