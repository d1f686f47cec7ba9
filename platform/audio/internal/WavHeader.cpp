/*
 * Walks the chunks of a RIFF file to find the sample format and the size of the sample data,
 * without decoding samples. The small read helpers do no bounds checks, so ReadWavHeader makes
 * sure the bytes exist before calling them. The format chunk must come before the data chunk, and
 * the walk ends at the first data chunk.
 */
#include "platform/audio/internal/WavHeader.h"

#include <cstring>

namespace platform::audio::internal
{
namespace
{

// Builds the little-endian value byte by byte, independent of host byte order and alignment: 44 AC
// 00 00 gives 0xAC44, or 44100.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
	return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
	       static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at)
{
	return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool Tag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag)
{
	return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

} // namespace

double WavInfo::Duration() const
{
	// For 44100 Hz, 2 channels and 16 bits this is 176400, so 88200 data bytes last 0.5 s. A
	// default WavInfo gives 0 instead of a division by zero.
	const double bytesPerSecond = static_cast<double>(sampleRate) * channels * (bitsPerSample / 8);
	return bytesPerSecond > 0.0 ? static_cast<double>(dataBytes) / bytesPerSecond : 0.0;
}

std::optional<WavInfo> ReadWavHeader(std::span<const std::uint8_t> bytes)
{
	if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
	{
		return std::nullopt;
	}
	WavInfo info;
	bool haveFormat = false;
	std::size_t at = 12;
	// A chunk header takes 8 bytes; a shorter remainder ends the walk without a result.
	while (at + 8 <= bytes.size())
	{
		const std::uint32_t size = Read32(bytes, at + 4);
		const std::size_t body = at + 8;
		// The loop condition ensures body <= bytes.size(), so this subtraction cannot wrap,
		// whereas body + size could where size_t is 32 bits.
		if (size > bytes.size() - body)
		{
			return std::nullopt; // the chunk runs past the end
		}
		if (Tag(bytes, at, "fmt "))
		{
			// The last field read below starts at offset 14 and takes two bytes.
			if (size < 16)
			{
				return std::nullopt;
			}
			const std::uint16_t format = Read16(bytes, body);
			info.channels = Read16(bytes, body + 2);
			info.sampleRate = static_cast<int>(Read32(bytes, body + 4));
			info.bitsPerSample = Read16(bytes, body + 14);
			const bool knownFormat = format == 1 || format == 3 || format == 0xFFFE;
			const bool knownBits = info.bitsPerSample == 8 || info.bitsPerSample == 16 || info.bitsPerSample == 24 ||
			                       info.bitsPerSample == 32;
			if (!knownFormat || !knownBits || info.channels < 1 || info.channels > 8 || info.sampleRate < 8000 ||
			    info.sampleRate > 192000)
			{
				return std::nullopt;
			}
			haveFormat = true;
		}
		else if (Tag(bytes, at, "data"))
		{
			if (!haveFormat)
			{
				return std::nullopt;
			}
			info.dataBytes = size;
			return info;
		}
		// A chunk at 12 with size 5 has its body at 20, so the next starts at 26. Even size 0
		// moves on by 8, so the walk always ends.
		at = body + size + (size & 1u); // chunks are padded to even sizes
	}
	return std::nullopt;
}

} // namespace platform::audio::internal
