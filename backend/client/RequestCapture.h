#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace TavrikLib::Backend
{

/// The debug capture of signed request bodies, "requests.bin" in the data directory, for the request benchmark.
/// Append-only frames, each: u32 little-endian body length, then the body. A body of 3 bytes 01 02 03:
///   03 00 00 00 01 02 03
/// The file never grows past its cap: a frame that would cross it is not written.
class RequestCapture
{
public:
	static constexpr const char* FileName = "requests.bin";
	static constexpr std::size_t DefaultMaxBytes = 8u * 1024u * 1024u;

	/// `maxBytes` caps the file size. [Limit: > 0]
	RequestCapture(std::filesystem::path dataDirectory, std::size_t maxBytes);

	/// Appends one body. False when the cap would be crossed or the file cannot be written (nothing is written).
	bool Append(std::span<const uint8_t> body);
	const std::filesystem::path& Path() const { return path; }

	/// Every whole frame of a capture file in order; a truncated last frame is ignored, a missing file reads empty.
	static std::vector<std::vector<uint8_t>> ReadAll(const std::filesystem::path& file);

private:
	std::filesystem::path path;
	std::size_t maxBytes;
};

} // namespace TavrikLib::Backend
