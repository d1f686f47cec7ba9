#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace platform::jobs
{
class BackgroundWorker;
}

namespace TavrikLib::Backend
{

/// One room server to measure.
struct PingTarget
{
	std::string Name;
	/// Host name or address.
	std::string Uri;
	int32_t Port = 0;

	friend bool operator==(const PingTarget&, const PingTarget&) = default;
};

/// Measures the TCP connect time to every room server on a background thread and picks the fastest. A measurement
/// that takes longer than TimeoutSeconds is abandoned (cancelled cooperatively) and a new one starts; results of an
/// abandoned measurement are dropped, never published over newer ones. Update and the getters are main-thread calls.
class PingServers
{
public:
	/// Milliseconds for one server; `stop` asks it to return early.
	using Pinger = std::function<int32_t(const PingTarget& server, std::stop_token stop)>;

	static constexpr float TimeoutSeconds = 10.0f;
	/// Recorded time of a server never measured.
	static constexpr int32_t UnknownTime = 1000;

	/// `servers` in configuration order; the first is chosen until a measurement finishes. `pinger` measures one.
	PingServers(std::vector<PingTarget> servers, Pinger pinger);
	~PingServers();
	PingServers(const PingServers&) = delete;
	PingServers& operator=(const PingServers&) = delete;

	/// Starts a measurement unless one runs.
	void TryPing();
	/// Frame update with the frame time in seconds: abandons a slow measurement, takes a finished one.
	void Update(float deltaTime);
	bool IsRunning() const { return running; }
	/// The chosen server; none with an empty server list.
	const std::optional<PingTarget>& Chosen() const { return chosen; }
	/// The recorded time of a server, UnknownTime when it has none.
	int32_t GetServerResponseTime(const PingTarget& server) const;
	/// The server with the smallest recorded time; ties keep the one configured first. None without records.
	std::optional<PingTarget> GetFastestServer() const;

	/// TCP connect time to `host`:`port` in milliseconds, the mean of three connects 50 ms apart. 2,147,483,647
	/// when the name has no address; `budgetMs` when the attempts take longer than that (e.g. all refused).
	static int32_t TcpPingServer(const std::string& host, int32_t port, int32_t budgetMs, std::stop_token stop);

private:
	struct Published
	{
		std::mutex mutex;
		uint64_t measurement = 0;
		bool finished = false;
		std::vector<std::pair<PingTarget, int32_t>> times;
	};

	std::vector<PingTarget> servers;
	Pinger pinger;
	std::optional<PingTarget> chosen;
	/// Recorded times in configuration order.
	std::vector<std::pair<PingTarget, int32_t>> pingTime;
	std::shared_ptr<Published> published;
	std::unique_ptr<platform::jobs::BackgroundWorker> worker;
	std::vector<std::unique_ptr<platform::jobs::BackgroundWorker>> abandoned;
	uint64_t measurement = 0;
	bool running = false;
	float runningTime = 0.0f;
};

} // namespace TavrikLib::Backend
