#pragma once

#include <atomic>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

namespace TavrikLib::ServerShared::internal
{

/// One TCP connection to a statistics server. Connect runs on one thread while others may test IsConnected, Write
/// or Close; the socket is released only by the destructor, so a Close never frees a descriptor another thread uses.
class GraphiteConnection
{
public:
	GraphiteConnection() = default;
	~GraphiteConnection();
	GraphiteConnection(const GraphiteConnection&) = delete;
	GraphiteConnection& operator=(const GraphiteConnection&) = delete;

	/// Resolves `host` and connects, giving up after `timeoutMs` or when `stop` is requested. Throws
	/// std::runtime_error with the reason on failure. Call once.
	void Connect(const std::string& host, int32_t port, int32_t timeoutMs, std::stop_token stop);
	/// True from a successful Connect until Close or a failed Write.
	bool IsConnected() const { return connected.load(); }
	/// Sends all of `bytes` (each send waits at most the connect time-out). Throws std::runtime_error on failure,
	/// after which the connection reports itself not connected.
	void Write(std::string_view bytes);
	/// Shuts the connection down; later writes fail. Never throws.
	void Close();

private:
	std::atomic<int> socketFd = -1;
	std::atomic<bool> connected = false;
};

} // namespace TavrikLib::ServerShared::internal
