#pragma once

#include "platform/math/Color32.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::render::internal
{

/// An RGBA32 image, rows from the bottom up.
struct Image
{
	int width = 0;
	int height = 0;
	std::vector<math::Color32> pixels;
};

/// Decodes PNG bytes to RGBA32; none when they are not a readable PNG or exceed MaxPngSide on a side.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes);
/// Encodes an image as PNG; empty when encoding fails. [Limit: pixels.size() == width * height]
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const math::Color32> pixels);

/// Largest decoded side, in pixels. [Limit: 8192]
inline constexpr int MaxPngSide = 8192;

} // namespace platform::render::internal
