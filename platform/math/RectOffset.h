#pragma once

#include "platform/math/Rect.h"

namespace platform::math
{

/// Padding or margin in whole units (pixels) on each side of a rect. top is the edge at YMin: UI space grows down.
struct RectOffset
{
	int left = 0;
	int right = 0;
	int top = 0;
	int bottom = 0;

	constexpr RectOffset() = default;
	constexpr RectOffset(int inLeft, int inRight, int inTop, int inBottom)
		: left(inLeft)
		, right(inRight)
		, top(inTop)
		, bottom(inBottom)
	{
	}

	/// left + right.
	constexpr int Horizontal() const { return left + right; }
	/// top + bottom.
	constexpr int Vertical() const { return top + bottom; }

	/// rect grown outwards by these offsets.
	constexpr Rect Add(const Rect& rect) const
	{
		return {rect.x - static_cast<float>(left), rect.y - static_cast<float>(top),
		        rect.width + static_cast<float>(Horizontal()), rect.height + static_cast<float>(Vertical())};
	}
	/// rect shrunk inwards by these offsets (may end with a negative size).
	constexpr Rect Remove(const Rect& rect) const
	{
		return {rect.x + static_cast<float>(left), rect.y + static_cast<float>(top),
		        rect.width - static_cast<float>(Horizontal()), rect.height - static_cast<float>(Vertical())};
	}

	constexpr bool operator==(const RectOffset&) const = default;
};

} // namespace platform::math
