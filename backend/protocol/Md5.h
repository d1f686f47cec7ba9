#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace TavrikLib::ServerShared
{

/// MD5 (RFC 1321) of a byte run. Pure functions; safe from any thread.
class Md5
{
public:
	using Digest = std::array<uint8_t, 16>;

	/// The 16-byte digest of `data`.
	static Digest MD5byteArray(std::span<const uint8_t> data);
	/// The 16-byte digest of `first` followed by `second`, without joining them in memory.
	static Digest MD5ofTwo(std::span<const uint8_t> first, std::span<const uint8_t> second);
	/// The digest as 32 lower-case hexadecimal digits, two per byte in byte order.
	static std::string MD5string(std::span<const uint8_t> data);
};

} // namespace TavrikLib::ServerShared
