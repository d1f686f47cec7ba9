/*
 * Accepts a byte buffer as a sound when its header marks it as WAV, then moves it unchanged into a
 * shared asset.
 */
#include "platform/core/SoundAsset.h"

#include <algorithm>
#include <string_view>

namespace platform::core
{

namespace
{

bool HasTextAt(std::span<const uint8_t> bytes, size_t offset, std::string_view text)
{
	// The size test comes first, so a short buffer gives false instead of being read past its end.
	return bytes.size() >= offset + text.size() &&
	       std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
	                  [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

} // namespace

// WAV: "RIFF", chunk size (4, little-endian), "WAVE", then the chunks.
std::shared_ptr<SoundAsset> SoundAsset::FromWav(std::string resourcePath, std::vector<uint8_t> bytes)
{
	// Bytes 4 to 7, the chunk size, are not compared.
	if (!HasTextAt(bytes, 0, "RIFF") || !HasTextAt(bytes, 8, "WAVE"))
	{
		return nullptr;
	}
	return std::shared_ptr<SoundAsset>(new SoundAsset(std::move(resourcePath), std::move(bytes)));
}

} // namespace platform::core
