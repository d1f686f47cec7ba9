/*
 * Moves a scroll view's content along one axis while a drag is held over an edge zone. Each frame
 * the shifted pointer is tested against the zone, turned into a depth, passed through the speed
 * curve and added to the content's anchored position. Display, scroll view and zone must all be
 * present, or the frame does nothing.
 */
#include "ui/framework/toolkit/DragAndDropScrollHelper.h"

#include "libs/utils/ui/UiRectExtensions.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "ui/framework/toolkit/DragAndDropDisplay.h"

#include <algorithm>

namespace OlvernLib::UI
{

void DragAndDropScrollHelper::Awake()
{
	checkBounds = platform::ui::RectOf(Object());
}

void DragAndDropScrollHelper::Update()
{
	if (!display || !display->IsDragging() || !scroll || !checkBounds)
	{
		return;
	}
	platform::ui::RectTransform* content = scroll->Content();
	platform::ui::RectTransform* viewport = scroll->Viewport();
	if (content == nullptr || viewport == nullptr)
	{
		return;
	}
	// The offset is added before the zone test, so the shifted point and not the bare pointer
	// decides whether and how fast to scroll.
	const platform::math::Vector2 pointer = display->PointerPosition() + display->TargetOffset();
	if (!platform::ui::RectTransformUtility::RectangleContainsScreenPoint(*checkBounds, pointer))
	{
		return;
	}
	const auto local = platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*checkBounds, pointer);
	if (!local)
	{
		return;
	}
	const platform::math::Vector2 depth = Extensions::UiRectExtensions::NormalizedRectPostion(*checkBounds, *local);
	const bool vertical = axis == Axis::Vertical;
	float sign = 0.0f;
	float t = 0.0f;
	if (vertical)
	{
		const bool up = verticalDirection == VerticalDirection::Up;
		sign = up ? -1.0f : 1.0f;
		// Up takes the depth as it is and Down mirrors it: at depth.y 0.25, t is 0.25 for Up and
		// 0.75 for Down.
		t = up ? (depth.y < 0.0f ? 0.0f : std::min(depth.y, 1.0f)) : (depth.y > 1.0f ? 0.0f : std::min(1.0f - depth.y, 1.0f));
	}
	else
	{
		const bool right = horizontalDirection == HorizontalDirection::Right;
		sign = right ? 1.0f : -1.0f;
		t = right ? (depth.x < 0.0f ? 0.0f : std::min(depth.x, 1.0f)) : (depth.x > 1.0f ? 0.0f : std::min(1.0f - depth.x, 1.0f));
	}
	platform::math::Vector2 position = content->AnchoredPosition();
	float& along = vertical ? position.y : position.x;
	const float contentExtent = vertical ? content->GetRect().height : content->GetRect().width;
	const float viewportExtent = vertical ? viewport->GetRect().height : viewport->GetRect().width;
	// The content can move as far as it is longer than the viewport, so a long list scrolls to its end.
	const float range = std::max(0.0f, contentExtent - viewportExtent);
	// With content 900 and viewport 600 the range is 300, so from 298 a step of 200 * 1 * 0.02 = 4
	// stops at 300. Content shorter than the viewport has range 0 and is held at 0.
	along = std::clamp(along + sign * speedCurve.Evaluate(t) * speed * platform::core::Time::DeltaTime(), 0.0f, range);
	content->SetAnchoredPosition(position);
}

} // namespace OlvernLib::UI
