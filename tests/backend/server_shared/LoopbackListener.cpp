/*
 * Runs a small TCP server on a background thread and collects what its clients send into one text.
 * The constructor binds the socket, Listen starts the thread, and Serve then polls the listening
 * socket and the accepted clients until a stop is requested. The mutex guards the text and the
 * drop flag, which the test thread shares with Serve; the client descriptors belong to Serve
 * alone.
 */
#include "tests/backend/server_shared/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace serverstats_test
{

namespace
{
constexpr auto WaitLimit = std::chrono::seconds(20);
}

LoopbackListener::LoopbackListener()
{
	// The port stays 0 in the zeroed address, so the kernel picks a free one and parallel test
	// runs do not collide; getsockname then reads back the choice.
	listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (listenFd < 0 || ::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
	{
		throw std::runtime_error("cannot bind a loopback socket");
	}
	socklen_t length = sizeof(address);
	::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length);
	port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener()
{
	// Serve must have ended before the listening descriptor is closed, because it still polls and
	// accepts on it. It sees the request after at most one poll timeout if nothing arrives.
	server.request_stop();
	if (server.joinable())
	{
		server.join();
	}
	::close(listenFd);
}

void LoopbackListener::Listen()
{
	if (::listen(listenFd, 16) != 0)
	{
		throw std::runtime_error("cannot listen");
	}
	server = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

void LoopbackListener::Serve(std::stop_token stop)
{
	std::vector<int> clients;
	while (!stop.stop_requested())
	{
		{
			std::lock_guard lock(sync);
			if (dropRequested)
			{
				for (const int client : clients)
				{
					::close(client);
				}
				clients.clear();
				dropRequested = false;
			}
		}
		// Rebuilt on each pass because clients come and go. Entry 0 is the listening socket, so
		// clients start at index 1.
		std::vector<pollfd> entries{{listenFd, POLLIN, 0}};
		for (const int client : clients)
		{
			entries.push_back({client, POLLIN, 0});
		}
		// The 10 ms timeout bounds how long an idle loop takes to notice a stop or drop request.
		if (::poll(entries.data(), entries.size(), 10) <= 0)
		{
			continue;
		}
		if ((entries[0].revents & POLLIN) != 0)
		{
			const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
			if (client >= 0)
			{
				clients.push_back(client);
			}
		}
		for (size_t index = 1; index < entries.size(); ++index)
		{
			// Hang-ups and errors also set revents, so they reach recv below, which reports them
			// as a count of 0 or less.
			if (entries[index].revents == 0)
			{
				continue;
			}
			char buffer[4096];
			const ssize_t count = ::recv(entries[index].fd, buffer, sizeof(buffer), 0);
			if (count <= 0)
			{
				::close(entries[index].fd);
				// Erasing from clients does not disturb this loop, which walks the separate
				// entries vector.
				std::erase(clients, entries[index].fd);
				continue;
			}
			std::lock_guard lock(sync);
			text.append(buffer, static_cast<size_t>(count));
			received.notify_all();
		}
	}
	for (const int client : clients)
	{
		::close(client);
	}
}

std::string LoopbackListener::WaitForLines(size_t lines)
{
	std::unique_lock lock(sync);
	// A timeout is not reported: the text is returned as it stands, so the caller has to check its
	// content.
	received.wait_for(lock, WaitLimit,
	                  [&] { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines; });
	return text;
}

std::string LoopbackListener::Received()
{
	std::lock_guard lock(sync);
	return text;
}

void LoopbackListener::DropConnections()
{
	std::lock_guard lock(sync);
	// Only raises the flag. Serve closes the descriptors at the start of its next pass, so
	// connections may still be open when this returns.
	dropRequested = true;
}

bool WaitUntil(const std::function<bool()>& condition)
{
	// The steady clock keeps the limit independent of changes to the system time.
	const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
	while (!condition())
	{
		if (std::chrono::steady_clock::now() > deadline)
		{
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

} // namespace serverstats_test
