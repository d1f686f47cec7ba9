/*
 * Makes a texture resource from PNG bytes by reading only the header at its fixed offsets; the
 * image data after it is kept without being checked.
 */
#include "platform/core/TextureAsset.h"

#include <algorithm>
#include <array>

namespace platform::core
{

namespace
{

constexpr std::array<uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t offset)
{
	return (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) | (uint32_t{bytes[offset + 2]} << 8) |
	       uint32_t{bytes[offset + 3]};
}

} // namespace

// PNG: 8-byte signature, then the IHDR chunk: length (4, big-endian, 13), "IHDR", width (4), height (4), ...
std::shared_ptr<TextureAsset> TextureAsset::FromPng(std::string resourcePath, std::vector<uint8_t> bytes)
{
	// Signature, length, type, IHDR data and CRC make 33 bytes; testing the size first keeps the
	// reads up to offset 23 inside the buffer.
	constexpr size_t HeaderSize = 8 + 4 + 4 + 13 + 4;
	if (bytes.size() < HeaderSize || !std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin()) ||
	    BigEndian32(bytes, 8) != 13 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
	{
		return nullptr;
	}
	uint32_t width = BigEndian32(bytes, 16);
	uint32_t height = BigEndian32(bytes, 20);
	// Sides of 1 to 65536 pass, so the casts to int below lose nothing.
	constexpr uint32_t MaxSide = 1u << 16;
	if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
	{
		return nullptr;
	}
	return std::shared_ptr<TextureAsset>(
		new TextureAsset(std::move(resourcePath), std::move(bytes), static_cast<int>(width), static_cast<int>(height)));
}

} // namespace platform::core
