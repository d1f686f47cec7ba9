#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform::audio::internal
{

/// The format and length of a PCM WAV file.
struct WavInfo
{
	int channels = 0;
	int sampleRate = 0;
	int bitsPerSample = 0;
	std::uint32_t dataBytes = 0;

	/// Seconds of sound.
	double Duration() const;
};

/// Reads the RIFF/WAVE header: the "fmt " chunk (PCM or IEEE float, 1..8 channels, 8000..192000 Hz, 8/16/24/32
/// bits) and the "data" chunk size. None when the bytes are not such a file or a chunk runs past the end.
std::optional<WavInfo> ReadWavHeader(std::span<const std::uint8_t> bytes);

} // namespace platform::audio::internal
