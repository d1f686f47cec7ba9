/*
 * Writes request bodies to a size-capped file as length-prefixed frames and reads them back.
 * Append and ReadAll must agree on the byte order of the length, which both handle byte by byte,
 * so the format does not depend on the machine.
 */
#include "backend/client/RequestCapture.h"

#include "platform/core/Assert.h"

#include <fstream>
#include <system_error>

namespace TavrikLib::Backend
{

RequestCapture::RequestCapture(std::filesystem::path dataDirectory, std::size_t cap)
	: path(std::move(dataDirectory) / FileName)
	, maxBytes(cap)
{
	platform::core::Assert(cap > 0, "RequestCapture: the size cap must be positive");
}

bool RequestCapture::Append(std::span<const uint8_t> body)
{
	std::error_code error;
	const auto existing = std::filesystem::exists(path, error) ? std::filesystem::file_size(path, error) : 0;
	// The 4 is the length header. With a cap of 20 and 7 bytes in the file, a body of 9 just fits
	// (7 + 4 + 9 = 20) and one of 10 is refused. The error test comes first because a failed size
	// query yields a huge number.
	if (error || existing + 4 + body.size() > maxBytes || body.size() > UINT32_MAX)
	{
		return false;
	}
	std::ofstream out(path, std::ios::binary | std::ios::app);
	const auto length = static_cast<uint32_t>(body.size());
	const char header[4] = {static_cast<char>(length & 0xff), static_cast<char>((length >> 8) & 0xff),
	                        static_cast<char>((length >> 16) & 0xff), static_cast<char>((length >> 24) & 0xff)};
	out.write(header, 4);
	out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
	return static_cast<bool>(out);
}

std::vector<std::vector<uint8_t>> RequestCapture::ReadAll(const std::filesystem::path& file)
{
	std::vector<std::vector<uint8_t>> bodies;
	std::error_code error;
	const auto fileSize = std::filesystem::file_size(file, error);
	if (error)
	{
		return bodies;
	}
	std::ifstream in(file, std::ios::binary);
	std::uintmax_t consumed = 0;
	while (in)
	{
		unsigned char header[4];
		if (!in.read(reinterpret_cast<char*>(header), 4))
		{
			break;
		}
		// The top byte is widened to unsigned before the shift, since a value of 128 or more would
		// otherwise reach the sign bit of an int.
		const uint32_t length =
			header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24);
		consumed += 4;
		// In a 7-byte file holding one 3-byte body, 4 bytes are consumed after the header and 3
		// remain, so a length of 3 passes and 4 ends the read.
		if (length > fileSize - consumed)
		{
			break; // a corrupt length never makes us allocate past the file
		}
		consumed += length;
		std::vector<uint8_t> body(length);
		if (!in.read(reinterpret_cast<char*>(body.data()), length))
		{
			break;
		}
		bodies.push_back(std::move(body));
	}
	return bodies;
}

} // namespace TavrikLib::Backend
