/*
 * Reads one pixel of a sprite's alpha mask, treating the sprite as opaque when the mask does not
 * match its rounded size.
 */
#include "platform/ui/Sprite.h"

#include "platform/math/Mathf.h"

#include <algorithm>

namespace platform::ui
{

float Sprite::AlphaAt(math::Vector2 fraction) const
{
	const int width = math::Mathf::RoundToInt(PixelRect.width);
	const int height = math::Mathf::RoundToInt(PixelRect.height);
	if (width <= 0 || height <= 0 || Alpha.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
	{
		return 1.0f;
	}
	// A fraction of 1 would index one past the end: with a width of 4, 0.5 picks column 2 and 1.0
	// is pulled back from 4 to 3.
	const int x =
		std::clamp(static_cast<int>(math::Mathf::Clamp01(fraction.x) * static_cast<float>(width)), 0, width - 1);
	const int y =
		std::clamp(static_cast<int>(math::Mathf::Clamp01(fraction.y) * static_cast<float>(height)), 0, height - 1);
	return static_cast<float>(
			   Alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]) /
	       255.0f;
}

} // namespace platform::ui
