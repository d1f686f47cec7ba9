/*
 * Delivers samples as text lines over a connection that a background worker opens. Each send asks
 * ValidateConnection for an open connection; without one the line is queued and an attempt may
 * start, and with one the backlog is written before the new line. One mutex covers the connection
 * state and another the queue and writes, so a slow write does not hold up the state checks.
 * Disposal closes the connection, then stops the worker.
 */
#include "backend/server_shared/stats/GraphiteClient.h"

#include "backend/server_shared/stats/internal/GraphiteConnection.h"
#include "platform/runtime/Format.h"

#include <stdexcept>

namespace TavrikLib::ServerShared
{

using platform::runtime::Format;

GraphiteClient::GraphiteClient(std::string serverHost, int32_t serverPort, const platform::runtime::IClock& utcClock)
	: StatsClient(utcClock)
	, host(std::move(serverHost))
	, port(serverPort)
	, logger(platform::core::Log::Named("GraphiteClient"))
{
	if (host.empty())
	{
		throw std::invalid_argument("GraphiteClient: no statistics host configured");
	}
	if (port < 1 || port > 65535)
	{
		throw std::invalid_argument(Format("GraphiteClient: port {0} is outside 1..65535", port));
	}
	// The result is ignored, as the call only serves to start the first attempt early.
	ValidateConnection();
}

GraphiteClient::~GraphiteClient()
{
	Dispose();
}

void GraphiteClient::SendStat(std::string_view counter, const StatValue& value, int64_t timestamp)
{
	std::string line = Format("{0} {1} {2}", counter, StatValueText(value), timestamp);
	{
		std::lock_guard lock(sync);
		if (disposed)
		{
			logger.Warning(Format("Can't send stat {0}. Client disposed", line));
			return;
		}
	}
	const auto connection = ValidateConnection();
	if (connection == nullptr)
	{
		Enqueue(std::move(line));
		return;
	}
	std::lock_guard lock(queueSync);
	try
	{
		// A line leaves the queue only after its write returned, so a failing write keeps it at
		// the front for a later send.
		while (messageQueue.Count() > 0)
		{
			connection->Write(messageQueue.Peek() + "\n");
			messageQueue.Dequeue();
		}
		connection->Write(line + "\n");
	}
	catch (const std::exception& error)
	{
		logger.Warning(std::string("Can't send stat. Error: ") + error.what());
		// The new line joins behind the lines still waiting, which keeps the order.
		messageQueue.Enqueue(std::move(line));
	}
}

void GraphiteClient::Dispose()
{
	{
		std::lock_guard lock(sync);
		if (disposed)
		{
			return;
		}
		disposed = true;
		if (client != nullptr)
		{
			client->Close();
			client.reset();
		}
	}
	// The attempt ends by taking `sync`, so wait outside it.
	connectWorker.Cancel();
	// The worker uses this object's members, so it must have ended before they are destroyed.
	connectWorker.Join();
}

bool GraphiteClient::IsConnected() const
{
	std::lock_guard lock(sync);
	return client != nullptr && client->IsConnected();
}

int32_t GraphiteClient::QueuedCount() const
{
	std::lock_guard lock(queueSync);
	return messageQueue.Count();
}

std::shared_ptr<internal::GraphiteConnection> GraphiteClient::ValidateConnection()
{
	std::lock_guard lock(sync);
	if (client != nullptr && client->IsConnected())
	{
		// The caller writes after `sync` is released, and its shared pointer keeps the connection
		// object alive if Dispose resets `client` meanwhile.
		return client;
	}
	if (disposed || connecting.load())
	{
		return nullptr;
	}
	const auto now = clock.UtcNow();
	if (retryTime > now)
	{
		return nullptr;
	}
	connecting.store(true);
	attempts.fetch_add(1);
	// The interval runs from the start of an attempt: one begun at 12:00:00 allows the next from
	// 12:00:10, however soon it failed.
	retryTime = now.TryAdd(RetryInterval).value_or(platform::runtime::DateTime::MaxValue());
	if (client != nullptr)
	{
		client->Close();
	}
	client = std::make_shared<internal::GraphiteConnection>();
	// The previous attempt has already cleared `connecting` under `sync`, so this join returns promptly.
	connectWorker.Start([this, connection = client](std::stop_token stop, std::uint64_t)
	                    { Connect(connection, std::move(stop)); });
	return nullptr;
}

void GraphiteClient::Connect(const std::shared_ptr<internal::GraphiteConnection>& connection, std::stop_token stop)
{
	try
	{
		connection->Connect(host, port, NetworkTimeoutMs, std::move(stop));
	}
	catch (const std::exception& error)
	{
		logger.Warning(Format("{0}:{1} connection error: {2}", host, port, error.what()));
	}
	// Reached after success and failure alike; if `connecting` stayed true, no further attempt
	// could start.
	std::lock_guard lock(sync);
	connecting.store(false);
}

void GraphiteClient::Enqueue(std::string line)
{
	std::lock_guard lock(queueSync);
	messageQueue.Enqueue(std::move(line));
}

} // namespace TavrikLib::ServerShared
