/*
 * Speaks HTTP by hand over a loopback socket, so a test decides which bytes go out and when.
 * Replies gather in one buffer that is kept between calls: ReadStatus takes the first status line
 * in it, Statuses lists all it finds, and ClosedWithin adds to it while waiting for the stream to
 * end. The waiting methods poll for the time still left before each read, so a timeout covers the
 * whole call.
 */
#include "tests/servers/backend/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace servers::backend::testing
{

// The last CRLF is the blank line that ends the head, so an empty headers string still gives a
// complete one.
std::string PostHead(const std::string& method, const std::string& headers)
{
	return "POST /" + method + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

std::string Chunk(const std::string& data)
{
	char size[32];
	// Chunk sizes are written in hexadecimal: 65536 bytes give "10000". Empty data would give the
	// chunk that ends a body.
	std::snprintf(size, sizeof(size), "%zx\r\n", data.size());
	return size + data + "\r\n";
}

RawHttp::RawHttp(uint16_t port)
{
	socket = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
	{
		::close(socket);
		socket = -1;
	}
}

RawHttp::~RawHttp()
{
	if (socket >= 0)
	{
		::close(socket);
	}
}

bool RawHttp::Send(std::string_view bytes)
{
	while (socket >= 0 && !bytes.empty())
	{
		// Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
		// test process. send may take just part of the bytes, hence the loop.
		const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
		if (sent <= 0)
		{
			return false;
		}
		bytes.remove_prefix(static_cast<std::size_t>(sent));
	}
	return socket >= 0;
}

bool RawHttp::Readable(int timeoutMs) const
{
	pollfd poll{socket, POLLIN, 0};
	return ::poll(&poll, 1, timeoutMs) > 0;
}

int RawHttp::ReadStatus(int timeoutMs)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (received.find("\r\n") == std::string::npos)
	{
		const auto left =
			std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
		char buffer[4096];
		// A spent deadline, silence, a closed connection and a read error all give zero or less
		// here, so the caller sees status 0 for each.
		const ssize_t got = left > 0 && Readable(static_cast<int>(left)) ? ::recv(socket, buffer, sizeof(buffer), 0) : 0;
		if (got <= 0)
		{
			return 0;
		}
		received.append(buffer, static_cast<std::size_t>(got));
	}
	// "HTTP/1.1 413 Payload Too Large"
	const std::size_t space = received.find(' ');
	return space == std::string::npos ? 0 : std::atoi(received.c_str() + space + 1);
}

int RawHttp::PostChunkedUntilAnswered(const std::string& method, std::size_t upTo)
{
	constexpr std::size_t ChunkBytes = 64 * 1024;
	Send(PostHead(method, "Transfer-Encoding: chunked\r\n"));
	const std::string chunk = Chunk(std::string(ChunkBytes, 'x'));
	// The size is checked before a chunk goes out, so the last one may pass the limit: an upTo of
	// 100,000 sends two chunks, 131,072 bytes of data.
	for (std::size_t sent = 0; sent < upTo && !Readable(0); sent += ChunkBytes)
	{
		if (!Send(chunk))
		{
			break;
		}
	}
	// The result is ignored because the server may have answered and closed already; its reply can
	// still be waiting to be read.
	Send("0\r\n\r\n");
	return ReadStatus(10000);
}

bool RawHttp::ClosedWithin(int timeoutMs)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	for (;;)
	{
		const auto left =
			std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0 || !Readable(static_cast<int>(left)))
		{
			return false;
		}
		char buffer[4096];
		const ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
		// A reset connection counts as closed, just like an orderly end.
		if (got <= 0)
		{
			return true;
		}
		received.append(buffer, static_cast<std::size_t>(got));
	}
}

std::vector<int> RawHttp::Statuses(std::size_t count, int timeoutMs)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	for (;;)
	{
		// The whole buffer is searched again in each round, since a status line can arrive split
		// between two reads and replies read by earlier calls count too.
		std::vector<int> statuses;
		for (std::size_t at = received.find("HTTP/1.1 "); at != std::string::npos;
		     at = received.find("HTTP/1.1 ", at + 1))
		{
			statuses.push_back(std::atoi(received.c_str() + at + 9));
		}
		const auto left =
			std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
		char buffer[4096];
		if (statuses.size() >= count || left <= 0 || !Readable(static_cast<int>(left)))
		{
			return statuses;
		}
		const ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
		if (got <= 0)
		{
			return statuses;
		}
		received.append(buffer, static_cast<std::size_t>(got));
	}
}

} // namespace servers::backend::testing
