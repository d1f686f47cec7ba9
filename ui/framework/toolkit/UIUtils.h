#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace platform::render
{
class Camera;
}

namespace platform::ui
{
class RectTransform;
}

namespace OlvernLib::UI
{

/// Conversions between world, screen and rect spaces (3D views rendered into UI rects included), UI objects under
/// a screen point, and keeping pop-ups next to a finger. Screen points are pixels from the lower-left corner; rect
/// screen rectangles are for screen-space overlay canvases. Main thread only.
struct UIUtils
{
	using Vector2 = platform::math::Vector2;
	using Vector3 = platform::math::Vector3;
	using Rect = platform::math::Rect;

	/// Key points of a rectangle, as flags.
	using RectKeyPoints = std::uint8_t;
	static constexpr RectKeyPoints Top = 1;
	static constexpr RectKeyPoints Bottom = 2;
	static constexpr RectKeyPoints Left = 4;
	static constexpr RectKeyPoints Right = 8;

	/// The anchor point of a key-point mask: Top (0.5, 1), Bottom (0.5, 0), Left (0, 0.5), Right (1, 0.5) and the
	/// four corners.
	static const std::map<RectKeyPoints, Vector2>& KeyPointsMasksToAnchors();

	/// Every UI object the event system's raycast hits at the point, nearest first; empty without an event system.
	static std::vector<platform::core::SceneObject*> GetObjects(Vector2 screenPosition);
	/// The nearest of them; nullptr over empty space.
	static platform::core::SceneObject* GetObject(Vector2 screenPosition);

	/// The flags of the key points of a box of half-extent size around center that targetRect does not contain:
	/// Top (center.x, center.y + size.y), Bottom (center.x, center.y - size.y), Left (center.x - size.x,
	/// center.y), Right (center.x + size.x, center.y).
	static RectKeyPoints OverlapRect(Vector2 size, Vector2 center, Rect targetRect);

	/// The world point's position in rect's units: its screen point as a fraction of the camera's pixel size, times
	/// the rect's size.
	static Vector2 WorldToRectPosition(const platform::render::Camera& camera, const platform::ui::RectTransform& rect,
	                                   Vector3 world);
	/// The world point's screen x and y.
	static Vector2 WorldToScreenPosition(const platform::render::Camera& camera, Vector3 world);
	/// For a camera rendering into a texture shown in renderedTextureRect: the screen point of the world point.
	static Vector2 WorldToScreenPosition(const platform::render::Camera& camera,
	                                     const platform::ui::RectTransform& renderedTextureRect, Vector3 world);
	/// rect's screen rectangle: size times the overall scale, placed at the world position minus size x pivot.
	static Rect RectTransformToScreenSpace(const platform::ui::RectTransform& rect);
	/// The axis-aligned screen rectangle spanned by a and b, mapped as WorldToScreenPosition with a rect.
	static Rect WorldToScreenRect(const platform::render::Camera& camera,
	                              const platform::ui::RectTransform& renderedTextureRect, Vector3 a, Vector3 b);

	/// defaultOffset scaled per axis by the point's distance from borders in offsets (at most 1); x mirrored for
	/// the right hand. A ratio that is not a number gives 0.
	static Vector2 CalculateAdjustedOffset(Vector2 screenPosition, Vector2 defaultOffset, Vector2 borders,
	                                       bool rightHand);
	/// screenPosition moved by the adjusted offset from rect's near side and bottom edges, when rect contains it.
	static Vector2 AdjustPositionInRect(Vector2 screenPosition, Vector2 defaultOffset,
	                                    const platform::ui::RectTransform& rect, bool rightHand);
	/// screenPosition moved by the adjusted offset from the screen's edges.
	static Vector2 AdjustPositionInScreen(Vector2 screenPosition, Vector2 defaultOffset, Vector2 screenResolution,
	                                      bool rightHand);

	/// For a camera rendering into a texture shown in rect: the world point under the pointer, the hit of a line
	/// cast of linecastLength from the camera's ray against raycastMask, else the line's end. rayOrigin and rayEnd
	/// receive the line.
	static Vector3 RectToWorldPosition(const platform::ui::RectTransform& rect, Vector2 pointerPosition,
	                                   const platform::render::Camera& camera, std::uint32_t raycastMask,
	                                   Vector3& rayOrigin, Vector3& rayEnd, float linecastLength);
	/// The same against every collision layer.
	static Vector3 RectToWorldPosition(const platform::ui::RectTransform& rect, Vector2 pointerPosition,
	                                   const platform::render::Camera& camera, float linecastLength);

	/// The smallest screen rectangle holding the screen rectangles of rects. [Limit: not empty; asserts otherwise]
	static Rect FittingScreenRect(std::span<platform::ui::RectTransform* const> rects);
	/// Places and sizes sumRect (centre anchors) over the fitting screen rectangle of rects.
	static void Fit(platform::ui::RectTransform& sumRect, std::span<platform::ui::RectTransform* const> rects);
	/// Places and sizes rect (centre anchors) over screenRect.
	static void Fit(platform::ui::RectTransform& rect, Rect screenRect);
};

} // namespace OlvernLib::UI
