#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui
{

/// A named part of a texture: rect in texture pixels, pivot (fraction of the rect), pixels per unit and the
/// slicing border (left, bottom, right, top pixels). Alpha, when present, holds one byte per pixel of the rect,
/// rows from the bottom, for alpha hit tests.
struct Sprite
{
	std::string Name;
	std::string TextureName;
	math::Rect PixelRect;
	math::Vector2 Pivot{0.5f, 0.5f};
	float PixelsPerUnit = 100.0f;
	math::Vector4 Border;
	std::vector<std::uint8_t> Alpha;

	/// Alpha (0..1) at a point of the rect given as fractions 0..1; 1 without alpha data.
	float AlphaAt(math::Vector2 fraction) const;
};

} // namespace platform::ui
