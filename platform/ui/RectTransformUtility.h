#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <optional>

namespace platform::ui
{

class RectTransform;

/// Conversions between screen pixels (origin lower left) and rect space, for screen-space canvases (the canvas
/// transform maps canvas units to pixels; a camera canvas lays out the same way).
class RectTransformUtility
{
public:
	/// The point in rect's local space (relative to its pivot) under screenPoint; nullopt when rect's transform
	/// cannot be inverted (a zero scale).
	static std::optional<math::Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
	                                                                       math::Vector2 screenPoint);
	/// True when screenPoint lies inside rect (edges included).
	static bool RectangleContainsScreenPoint(const RectTransform& rect, math::Vector2 screenPoint);
	/// A world point of an overlay canvas as a screen point (world space is screen pixels).
	static math::Vector2 WorldToScreenPoint(math::Vector3 worldPoint);
	/// rect's screen rectangle in pixels from its world corners.
	static math::Rect PixelRect(const RectTransform& rect);
};

} // namespace platform::ui
