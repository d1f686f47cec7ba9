#pragma once

#include <cstdint>
#include <string>

namespace Zarnok::UI
{

/// Text helpers of the game's screens.
struct GUIUtils
{
	/// value as is up to 1100; above it in thousands ("k") up to 1,100,000, then in millions ("m"), rounded to
	/// digits decimals with halves to the even neighbour ("1.1k", "2k" for 2500 with 0 digits, "1.10m"). Digits
	/// below 0 count as 0.
	static std::string FormatKilosMillions(int32_t value, int32_t digits);
};

} // namespace Zarnok::UI
