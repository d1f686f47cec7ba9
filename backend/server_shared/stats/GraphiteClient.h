#pragma once

#include "backend/server_shared/LimitedQueue.h"
#include "backend/server_shared/stats/StatsClient.h"
#include "platform/core/Log.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/runtime/Ticks.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace TavrikLib::ServerShared
{

namespace internal
{
class GraphiteConnection;
}

/// Sends samples to a Graphite server as plaintext lines "<path> <value> <unix seconds>\n" over TCP. Any thread.
///
/// A send never waits for a connection: lines wait in a queue of at most QueueCapacity (oldest dropped first) and
/// go out, oldest first, ahead of the next line sent over a working connection. Connecting runs on a background
/// thread, one attempt at a time, starting at most once every RetryInterval; a failed attempt is logged as a
/// warning. All writes to the connection, queued lines and the caller's own, happen under one lock.
class GraphiteClient final : public StatsClient
{
public:
	static constexpr int32_t QueueCapacity = 50000;
	static constexpr platform::runtime::TimeSpan RetryInterval = platform::runtime::TimeSpan::FromWholeSeconds(10);
	/// Longest wait of a connection attempt and of one socket write, in milliseconds.
	static constexpr int32_t NetworkTimeoutMs = 5000;

	/// Stores the server address and starts the first connection attempt. `utcClock` times the retries and stamps
	/// sends without a timestamp. Throws std::invalid_argument for an empty host or a port outside 1..65535.
	GraphiteClient(std::string host, int32_t port, const platform::runtime::IClock& utcClock);
	/// Disposes.
	~GraphiteClient() override;

	using StatsClient::SendStat;
	/// Writes "<counter> <value> <timestamp>" to the connection or queues it (see the class comment). After
	/// Dispose the line is dropped with the warning "Can't send stat <line>. Client disposed".
	void SendStat(std::string_view counter, const StatValue& value, int64_t timestamp) override;
	/// Closes and drops the connection and waits for a running attempt to stop. Later sends only log a warning.
	void Dispose();

	/// True while a connection attempt runs.
	bool IsConnecting() const { return connecting.load(); }
	/// True when the connection is open.
	bool IsConnected() const;
	/// Connection attempts started so far.
	int64_t ConnectionAttempts() const { return attempts.load(); }
	/// Lines waiting for a connection.
	int32_t QueuedCount() const;

private:
	/// The open connection, or null after starting a new attempt when none is usable and the retry time has come.
	std::shared_ptr<internal::GraphiteConnection> ValidateConnection();
	void Connect(const std::shared_ptr<internal::GraphiteConnection>& connection, std::stop_token stop);
	void Enqueue(std::string line);

	std::string host;
	int32_t port;
	platform::core::NamedLogger logger;
	mutable std::mutex queueSync; // guards messageQueue and every write to the connection
	LimitedQueue<std::string> messageQueue{QueueCapacity};
	mutable std::mutex sync; // guards client, retryTime, disposed and the start and end of attempts
	std::shared_ptr<internal::GraphiteConnection> client;
	platform::runtime::DateTime retryTime = platform::runtime::DateTime::MinValue();
	bool disposed = false;
	std::atomic<bool> connecting = false;
	std::atomic<int64_t> attempts = 0;
	platform::jobs::BackgroundWorker connectWorker;
};

} // namespace TavrikLib::ServerShared
