/*
 * Converts points and rectangles between world, screen and UI rect space. Most conversions meet in
 * two steps: a camera's screen point becomes a fraction of its pixel size, and a rect transform
 * becomes a screen rectangle; the fraction is then laid over the rectangle. The way back, from
 * pointer to world, undoes this and casts a line into the scene. The remaining code shifts pop-ups
 * by an offset that shrinks near a border and fits one rect around others. No state is kept apart
 * from a constant anchor table.
 */
#include "ui/framework/toolkit/UIUtils.h"

#include "libs/utils/D.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace OlvernLib::UI
{

using platform::math::Rect;
using platform::math::Vector2;
using platform::math::Vector3;

namespace
{

// With an offset of 60, a distance of 30 gives 0.5 and one of 90 is capped at 1. A zero offset
// divides by zero: 0 / 0 is not a number and becomes 0, any other distance becomes infinite and is
// capped at 1.
float Ratio(float distance, float offset)
{
	const float ratio = std::abs(distance) / offset;
	return std::isnan(ratio) ? 0.0f : std::min(ratio, 1.0f);
}

/// The screen point as a fraction of the camera's pixel size.
Vector2 Normalized(const platform::render::Camera& camera, Vector3 world)
{
	// The fraction is not clamped: a point left of or below the view is negative, one beyond the
	// far edges exceeds 1.
	const Vector3 screen = camera.WorldToScreenPoint(world);
	return {screen.x / static_cast<float>(camera.PixelWidth()), screen.y / static_cast<float>(camera.PixelHeight())};
}

} // namespace

// Built on the first call and shared afterwards. Only single sides and corners have entries, so a
// mask such as Top | Bottom, which OverlapRect returns for a box taller than its target, is not
// found.
const std::map<UIUtils::RectKeyPoints, Vector2>& UIUtils::KeyPointsMasksToAnchors()
{
	static const std::map<RectKeyPoints, Vector2> anchors = {
		{Top, {0.5f, 1.0f}},          {Bottom, {0.5f, 0.0f}},       {Left, {0.0f, 0.5f}},
		{Right, {1.0f, 0.5f}},        {Top | Left, {0.0f, 1.0f}},   {Top | Right, {1.0f, 1.0f}},
		{Bottom | Left, {0.0f, 0.0f}}, {Bottom | Right, {1.0f, 0.0f}},
	};
	return anchors;
}

std::vector<platform::core::SceneObject*> UIUtils::GetObjects(Vector2 screenPosition)
{
	std::vector<platform::core::SceneObject*> objects;
	if (const platform::ui::EventSystem* events = platform::ui::EventSystem::Current())
	{
		for (const platform::ui::RaycastResult& hit : events->RaycastAll(screenPosition))
		{
			objects.push_back(hit.GameObject);
		}
	}
	return objects;
}

platform::core::SceneObject* UIUtils::GetObject(Vector2 screenPosition)
{
	const std::vector<platform::core::SceneObject*> objects = GetObjects(screenPosition);
	return objects.empty() ? nullptr : objects.front();
}

// Takes half extents: center (10, 10) and size (5, 5) against a target spanning 0 to 12 across and
// 0 to 20 up puts only the right point, x = 15, outside, so the result is Right. A center beyond
// the target sideways also flags Top and Bottom, because those points share its x.
UIUtils::RectKeyPoints UIUtils::OverlapRect(Vector2 size, Vector2 center, Rect targetRect)
{
	RectKeyPoints outside = 0;
	const auto check = [&](RectKeyPoints point, Vector2 at)
	{
		if (!targetRect.Contains(at))
		{
			outside |= point;
		}
	};
	check(Top, {center.x, center.y + size.y});
	check(Bottom, {center.x, center.y - size.y});
	check(Left, {center.x - size.x, center.y});
	check(Right, {center.x + size.x, center.y});
	return outside;
}

Vector2 UIUtils::WorldToRectPosition(const platform::render::Camera& camera, const platform::ui::RectTransform& rect,
                                     Vector3 world)
{
	const Vector2 fraction = Normalized(camera, world);
	const Rect local = rect.GetRect();
	// Measured from the rect's lower-left corner, not its pivot: a fraction of 0.25 in a rect 400
	// wide gives 100.
	return {fraction.x * local.width, fraction.y * local.height};
}

Vector2 UIUtils::WorldToScreenPosition(const platform::render::Camera& camera, Vector3 world)
{
	const Vector3 screen = camera.WorldToScreenPoint(world);
	return {screen.x, screen.y};
}

Vector2 UIUtils::WorldToScreenPosition(const platform::render::Camera& camera,
                                       const platform::ui::RectTransform& renderedTextureRect, Vector3 world)
{
	const Rect screenRect = RectTransformToScreenSpace(renderedTextureRect);
	const Vector2 fraction = Normalized(camera, world);
	// With the texture shown from x = 100 and 400 wide, a fraction of 0.25 lands on x = 200.
	return {screenRect.x + fraction.x * screenRect.width, screenRect.y + fraction.y * screenRect.height};
}

Rect UIUtils::RectTransformToScreenSpace(const platform::ui::RectTransform& rect)
{
	const Vector3 scale = rect.LossyScale();
	const Rect local = rect.GetRect();
	const Vector2 size{local.width * scale.x, local.height * scale.y};
	const Vector3 position = rect.Position();
	// The position is where the pivot sits, so the corner lies size times pivot before it: width
	// 200 at scale 2 is 400, and with pivot 0.5 at x = 500 the rectangle starts at 300. Rotation
	// is not taken into account.
	return {position.x - size.x * rect.Pivot().x, position.y - size.y * rect.Pivot().y, size.x, size.y};
}

Rect UIUtils::WorldToScreenRect(const platform::render::Camera& camera,
                                const platform::ui::RectTransform& renderedTextureRect, Vector3 a, Vector3 b)
{
	const Vector2 first = WorldToScreenPosition(camera, renderedTextureRect, a);
	const Vector2 second = WorldToScreenPosition(camera, renderedTextureRect, b);
	// Sorted per axis, so a and b may be any two opposite corners in either order.
	return Rect::MinMaxRect(std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
	                        std::max(first.y, second.y));
}

// The offset fades out towards the border. With a default x of 60 and a border at 0, a point at 30
// gets 30, one at 60 or further gets the full 60, and one on the border gets none; the right hand
// turns these into negative values.
Vector2 UIUtils::CalculateAdjustedOffset(Vector2 screenPosition, Vector2 defaultOffset, Vector2 borders,
                                         bool rightHand)
{
	const float x = (rightHand ? -defaultOffset.x : defaultOffset.x) *
	                Ratio(screenPosition.x - borders.x, defaultOffset.x);
	const float y = defaultOffset.y * Ratio(screenPosition.y - borders.y, defaultOffset.y);
	return {x, y};
}

Vector2 UIUtils::AdjustPositionInRect(Vector2 screenPosition, Vector2 defaultOffset,
                                      const platform::ui::RectTransform& rect, bool rightHand)
{
	if (!platform::ui::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPosition))
	{
		return screenPosition;
	}
	const Rect screenRect = RectTransformToScreenSpace(rect);
	// The right hand measures from the right edge and moves left, the left hand the reverse. In a
	// rect ending at x = 1000, a right-hand point at 970 with an offset of 60 moves by 30 to 940.
	const Vector2 borders{rightHand ? screenRect.XMax() : screenRect.XMin(), screenRect.YMin()};
	return screenPosition + CalculateAdjustedOffset(screenPosition, defaultOffset, borders, rightHand);
}

Vector2 UIUtils::AdjustPositionInScreen(Vector2 screenPosition, Vector2 defaultOffset, Vector2 screenResolution,
                                        bool rightHand)
{
	// Here the border is the edge the point moves towards, so a positive offset cannot carry an
	// on-screen point past it: at width 1080, a left-hand point at 1050 with an offset of 60 moves
	// only 30, to 1080.
	const Vector2 borders{rightHand ? 0.0f : screenResolution.x, screenResolution.y};
	return screenPosition + CalculateAdjustedOffset(screenPosition, defaultOffset, borders, rightHand);
}

Vector3 UIUtils::RectToWorldPosition(const platform::ui::RectTransform& rect, Vector2 pointerPosition,
                                     const platform::render::Camera& camera, std::uint32_t raycastMask,
                                     Vector3& rayOrigin, Vector3& rayEnd, float linecastLength)
{
	// A pointer that cannot be mapped onto the rect counts as the local origin.
	const Vector2 local =
		platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, pointerPosition).value_or(Vector2{});
	// The rect's own size: for stretched rects the size delta is not the size.
	const Vector2 size = rect.GetRect().Size();
	// The half-size shift takes the local origin as the rect's centre: in a width of 400, a local
	// x of -100 becomes (-100 + 200) / 400 = 0.25, which is then scaled to the camera's own
	// pixels.
	const Vector2 fraction{(local.x + size.x / 2.0f) / size.x, (local.y + size.y / 2.0f) / size.y};
	const platform::math::Ray ray = camera.ScreenPointToRay(
		{fraction.x * static_cast<float>(camera.PixelWidth()), fraction.y * static_cast<float>(camera.PixelHeight()),
	     0.0f});
	rayOrigin = ray.origin;
	rayEnd = ray.origin + ray.direction * linecastLength;
	const auto hit = platform::physics::Physics::Linecast(rayOrigin, rayEnd, raycastMask,
	                                                      platform::physics::QueryTriggerInteraction::UseGlobal);
	return hit ? hit->point : rayEnd;
}

Vector3 UIUtils::RectToWorldPosition(const platform::ui::RectTransform& rect, Vector2 pointerPosition,
                                     const platform::render::Camera& camera, float linecastLength)
{
	Vector3 origin;
	Vector3 end;
	return RectToWorldPosition(rect, pointerPosition, camera, ~0u, origin, end, linecastLength);
}

Rect UIUtils::FittingScreenRect(std::span<platform::ui::RectTransform* const> rects)
{
	D::Assert(!rects.empty(), "UIUtils::FittingScreenRect: no rects to fit");
	// Seeded with the first rect, as an empty rectangle at the origin would stretch the result to
	// (0, 0).
	Rect fitting = RectTransformToScreenSpace(*rects.front());
	for (const platform::ui::RectTransform* rect : rects.subspan(1))
	{
		const Rect screen = RectTransformToScreenSpace(*rect);
		fitting = Rect::MinMaxRect(std::min(fitting.XMin(), screen.XMin()), std::min(fitting.YMin(), screen.YMin()),
		                           std::max(fitting.XMax(), screen.XMax()), std::max(fitting.YMax(), screen.YMax()));
	}
	return fitting;
}

void UIUtils::Fit(platform::ui::RectTransform& sumRect, std::span<platform::ui::RectTransform* const> rects)
{
	Fit(sumRect, FittingScreenRect(rects));
}

void UIUtils::Fit(platform::ui::RectTransform& rect, Rect screenRect)
{
	const platform::core::Transform* parent = rect.Parent();
	const auto toLocal = [parent](Vector2 point)
	{
		const Vector3 world{point.x, point.y, 0.0f};
		return parent != nullptr ? parent->InverseTransformPoint(world) : world;
	};
	// Both corners go through the parent, so position and size come out in its units: 300 to 700
	// under an unscaled parent at x = 500 becomes -200 to 200, centre 0 and width 400. Without a
	// parent, screen values are used as they are.
	const Vector3 min = toLocal({screenRect.XMin(), screenRect.YMin()});
	const Vector3 max = toLocal({screenRect.XMax(), screenRect.YMax()});
	// With both anchors on one point the size delta is the rect's size, which the last step relies
	// on.
	rect.SetAnchorMin({0.5f, 0.5f});
	rect.SetAnchorMax({0.5f, 0.5f});
	rect.SetLocalPosition({(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, 0.0f});
	rect.SetSizeDelta({max.x - min.x, max.y - min.y});
}

} // namespace OlvernLib::UI
