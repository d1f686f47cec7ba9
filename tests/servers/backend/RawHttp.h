#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace servers::backend::testing
{

/// A raw TCP connection to 127.0.0.1:port, for requests no HTTP library sends: endless chunked bodies, headers
/// that never end.
/// The request line and headers of a POST to "/<method>"; headers are "Name: value\r\n" lines.
std::string PostHead(const std::string& method, const std::string& headers);
/// One chunk of a chunked body.
std::string Chunk(const std::string& data);

class RawHttp
{
public:
	explicit RawHttp(uint16_t port);
	~RawHttp();
	RawHttp(const RawHttp&) = delete;
	RawHttp& operator=(const RawHttp&) = delete;

	bool Connected() const { return socket >= 0; }
	/// Sends every byte; false once the server closed or reset the connection.
	bool Send(std::string_view bytes);
	/// True when the server has sent something (or closed) and a read would not block.
	bool Readable(int timeoutMs) const;
	/// The status code of the server's reply, or 0 when none came within timeoutMs.
	int ReadStatus(int timeoutMs);
	/// POSTs to "/<method>" a chunked body of 64 KiB chunks until the server answers or upTo bytes went out; the
	/// status of the answer, 0 when none came.
	int PostChunkedUntilAnswered(const std::string& method, std::size_t upTo);
	/// True when the server closed the connection within timeoutMs (whatever it answered first).
	bool ClosedWithin(int timeoutMs);
	/// Waits until `count` replies have come or timeoutMs passed; the status codes of every reply so far.
	std::vector<int> Statuses(std::size_t count, int timeoutMs);

private:
	int socket = -1;
	std::string received;
};

} // namespace servers::backend::testing
