#pragma once

#include <cstdint>

namespace platform::math
{

/// RGBA colour with one byte per channel, 255 = full. Convert with Color (Color.h). Equality is exact.
struct Color32
{
	uint8_t r = 0;
	uint8_t g = 0;
	uint8_t b = 0;
	uint8_t a = 0;

	constexpr Color32() = default;
	constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

	constexpr bool operator==(const Color32&) const = default;
};

} // namespace platform::math
