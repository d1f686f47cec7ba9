/*
 * Opens a TCP connection that can be cancelled while it is being made, then sends bytes over it in
 * blocking mode. The socket starts non-blocking so that Connect can wait in short slices and
 * notice a stop request. The descriptor and the connected flag are atomics shared between threads:
 * Close only shuts the socket down, and the destructor releases it.
 */
#include "backend/server_shared/stats/internal/GraphiteConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace TavrikLib::ServerShared::internal
{

namespace
{

// Bounds how long a stop request can go unnoticed during a connect.
constexpr int PollSliceMs = 50;

std::runtime_error SystemError(std::string_view what, int error)
{
	return std::runtime_error(std::string(what) + ": " + std::strerror(error));
}

/// Waits for a non-blocking connect on `fd` to finish; throws on failure, time-out or stop.
void AwaitConnect(int fd, int32_t timeoutMs, const std::stop_token& stop)
{
	// Time is counted in whole slices: a time-out of 120 ms gives three polls, at 0, 50 and 100.
	for (int32_t waited = 0; waited < timeoutMs; waited += PollSliceMs)
	{
		if (stop.stop_requested())
		{
			throw std::runtime_error("connection attempt cancelled");
		}
		pollfd entry{fd, POLLOUT, 0};
		const int ready = ::poll(&entry, 1, PollSliceMs);
		if (ready < 0 && errno != EINTR)
		{
			throw SystemError("poll", errno);
		}
		if (ready > 0)
		{
			// The socket also becomes ready when the connect fails, so SO_ERROR must be read to
			// tell the outcomes apart.
			int error = 0;
			socklen_t length = sizeof(error);
			::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
			if (error != 0)
			{
				throw SystemError("connect", error);
			}
			return;
		}
	}
	throw std::runtime_error("connection timed out");
}

} // namespace

GraphiteConnection::~GraphiteConnection()
{
	const int fd = socketFd.exchange(-1);
	if (fd >= 0)
	{
		::close(fd);
	}
}

void GraphiteConnection::Connect(const std::string& host, int32_t port, int32_t timeoutMs, std::stop_token stop)
{
	addrinfo hints{};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* addresses = nullptr;
	const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses);
	if (resolved != 0)
	{
		throw std::runtime_error("cannot resolve host: " + std::string(::gai_strerror(resolved)));
	}
	const int fd =
		::socket(addresses->ai_family, addresses->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, addresses->ai_protocol);
	if (fd < 0)
	{
		// Saved first because freeaddrinfo may change errno.
		const int error = errno;
		::freeaddrinfo(addresses);
		throw SystemError("socket", error);
	}
	// Published before connecting, so that Close can reach the socket and the destructor releases
	// it if a later step throws.
	socketFd.store(fd);
	const int started = ::connect(fd, addresses->ai_addr, addresses->ai_addrlen);
	const int startError = errno;
	::freeaddrinfo(addresses);
	if (started != 0 && startError != EINPROGRESS)
	{
		throw SystemError("connect", startError);
	}
	if (started != 0)
	{
		AwaitConnect(fd, timeoutMs, stop);
	}
	::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
	// Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000.
	timeval sendTimeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
	::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof(sendTimeout));
	connected.store(true);
}

void GraphiteConnection::Write(std::string_view bytes)
{
	const int fd = socketFd.load();
	if (fd < 0 || !connected.load())
	{
		throw std::runtime_error("not connected");
	}
	while (!bytes.empty())
	{
		// MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE, which
		// would by default end the process.
		const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
		if (sent < 0)
		{
			const int error = errno;
			if (error == EINTR)
			{
				continue;
			}
			connected.store(false);
			throw SystemError("send", error);
		}
		// A send may accept only part of the data; the loop continues with the rest.
		bytes.remove_prefix(static_cast<size_t>(sent));
	}
}

void GraphiteConnection::Close()
{
	connected.store(false);
	const int fd = socketFd.load();
	if (fd >= 0)
	{
		::shutdown(fd, SHUT_RDWR);
	}
}

} // namespace TavrikLib::ServerShared::internal
