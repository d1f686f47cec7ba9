/*
 * Maps between screen pixels and a rect's local space, treating world x and y as pixels. The hit
 * test converts the point into the rect's space and compares it there, so rotation and scale need
 * no special handling; the pixel rectangle goes the other way, through the world corners.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui
{

using math::Vector2;
using math::Vector3;

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint)
{
	const Vector3 scale = rect.LossyScale();
	// A zero scale flattens the rect, so many local points would map to one pixel and there is no
	// single answer.
	if (scale.x == 0.0f || scale.y == 0.0f)
	{
		return std::nullopt;
	}
	// Uses the rect's own depth, so that for a rect parallel to the screen the point lies in its
	// plane.
	const Vector3 local = rect.InverseTransformPoint(Vector3{screenPoint.x, screenPoint.y, rect.Position().z});
	return Vector2{local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint)
{
	const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
	if (!local)
	{
		return false;
	}
	const math::Rect own = rect.GetRect();
	return local->x >= own.XMin() && local->x <= own.XMax() && local->y >= own.YMin() && local->y <= own.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(Vector3 worldPoint)
{
	return {worldPoint.x, worldPoint.y};
}

math::Rect RectTransformUtility::PixelRect(const RectTransform& rect)
{
	const auto corners = rect.GetWorldCorners();
	// Rotation or a negative scale can make any corner the lowest, so all are compared. For a
	// turned rect the result is the enclosing box: a 100 by 100 square at 45 degrees gives about
	// 141 by 141.
	float xMin = corners[0].x;
	float xMax = corners[0].x;
	float yMin = corners[0].y;
	float yMax = corners[0].y;
	for (const Vector3& corner : corners)
	{
		xMin = std::min(xMin, corner.x);
		xMax = std::max(xMax, corner.x);
		yMin = std::min(yMin, corner.y);
		yMax = std::max(yMax, corner.y);
	}
	return math::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

} // namespace platform::ui
