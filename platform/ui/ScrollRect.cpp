/*
 * Moves a content rect within a viewport by pointer drags, inertia after a drag, or a normalised
 * position set from code. The drag handlers work out a target from the press point, while
 * LateUpdate measures velocity during the drag and lets the content glide afterwards. These paths
 * move the content through SetContentPosition, which applies the axis switches and raises the
 * change event. Limits come from CalculateOffset, which compares the two boxes that GetBounds
 * measures in viewport space. OnDrag does nothing until a left-button OnBeginDrag has stored the
 * start positions and set dragging.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

namespace platform::ui
{

using math::Mathf;
using math::Vector2;
using math::Vector3;

namespace
{

/// Rubber-band displacement for overStretching past the limit of a view of viewSize.
float RubberDelta(float overStretching, float viewSize)
{
	// A view without size would divide by zero below.
	if (viewSize <= 0.0f)
	{
		return 0.0f;
	}
	// Grows ever more slowly and stays below viewSize. With a view of 200, an overshoot of 100
	// gives (1 - 1 / 1.275) * 200, about 43, and the sign of the overshoot is kept.
	return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
	       Mathf::Sign(overStretching);
}

} // namespace

RectTransform* ScrollRect::Viewport() const
{
	if (RectTransform* view = viewport.Get())
	{
		return view;
	}
	// Gives null when the object has no RectTransform, so callers check the result.
	return dynamic_cast<RectTransform*>(&GetTransform());
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& contentBounds) const
{
	RectTransform* viewRect = Viewport();
	RectTransform* contentRect = content.Get();
	if (viewRect == nullptr || contentRect == nullptr)
	{
		return false;
	}
	const math::Rect own = viewRect->GetRect();
	view = {{own.XMin(), own.YMin()}, {own.XMax(), own.YMax()}};
	const auto corners = contentRect->GetWorldCorners();
	// Starting from the infinities lets the first corner set both limits.
	Vector2 low{Mathf::Infinity, Mathf::Infinity};
	Vector2 high{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
	for (const Vector3& corner : corners)
	{
		// Taking the min and max of the converted corners gives an upright box in viewport space,
		// even when the content is scaled or rotated relative to the viewport.
		const Vector3 local = viewRect->InverseTransformPoint(corner);
		low = Vector2::Min(low, Vector2{local.x, local.y});
		high = Vector2::Max(high, Vector2{local.x, local.y});
	}
	contentBounds = {low, high};
	return true;
}

// Tests the content as if it had already moved by delta and returns the extra shift needed, zero
// on an axis that needs none. With a view of 0..100 and content of 0..300, a delta of +20 puts the
// low edge at 20, so the offset is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
	Vector2 offset;
	if (movementType == MovementType::Unrestricted)
	{
		return offset;
	}
	Bounds view;
	Bounds bounds;
	if (!GetBounds(view, bounds))
	{
		return offset;
	}
	// Content is known to exist here, because GetBounds has succeeded.
	const Vector2 pivot = content.Get()->Pivot();
	for (int axis = 0; axis < 2; ++axis)
	{
		if ((axis == 0 && !horizontal) || (axis == 1 && !vertical))
		{
			continue;
		}
		const float low = bounds.min[axis] + delta[axis];
		const float high = bounds.max[axis] + delta[axis];
		const float viewSize = view.max[axis] - view.min[axis];
		const float contentSize = high - low;
		// Content of 40 in a view of 0..100 gets its low edge at 60 with pivot 1, and at 0 with
		// pivot 0.
		if (contentSize <= viewSize)
		{
			// Smaller content rests where its pivot puts it: a top pivot keeps a short list at the top.
			offset[axis] = view.min[axis] + (viewSize - contentSize) * pivot[axis] - low;
		}
		else if (low > view.min[axis])
		{
			offset[axis] = view.min[axis] - low;
		}
		else if (high < view.max[axis])
		{
			offset[axis] = view.max[axis] - high;
		}
	}
	return offset;
}

// A switched-off axis keeps its current coordinate, so callers can pass a full position without
// checking the axes themselves.
void ScrollRect::SetContentPosition(Vector2 position)
{
	RectTransform* contentRect = content.Get();
	if (contentRect == nullptr)
	{
		return;
	}
	const Vector2 old = contentRect->AnchoredPosition();
	if (!horizontal)
	{
		position.x = old.x;
	}
	if (!vertical)
	{
		position.y = old.y;
	}
	// The event is raised only on a real move, and after the position is set, so listeners get the
	// fraction for the new place.
	if (position.x != old.x || position.y != old.y)
	{
		contentRect->SetAnchoredPosition(position);
		onValueChanged.Invoke(NormalizedPosition());
	}
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
	RectTransform* view = Viewport();
	if (eventData.Button != PointerButton::Left || view == nullptr || content.Get() == nullptr)
	{
		return;
	}
	// From the press: the content follows the finger from where it went down, threshold included.
	const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.PressPosition);
	pointerStartLocal = local.value_or(Vector2::Zero());
	contentStartPosition = content.Get()->AnchoredPosition();
	lastPosition = contentStartPosition;
	// Grabbing the content stops a glide still running from an earlier drag.
	velocity = Vector2::Zero();
	dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
	RectTransform* view = Viewport();
	if (!dragging || eventData.Button != PointerButton::Left || view == nullptr)
	{
		return;
	}
	const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.Position);
	if (!local)
	{
		return;
	}
	// Measured from the start of the drag rather than added up per event, so earlier limit
	// corrections do not pile up and the content stays tied to the pointer.
	Vector2 position = contentStartPosition + (*local - pointerStartLocal);
	const Vector2 current = content.Get()->AnchoredPosition();
	// The bounds are read at the current position, so the offset needs the shift from there, not
	// from the start of the drag.
	const Vector2 offset = CalculateOffset(position - current);
	if (movementType == MovementType::Clamped)
	{
		position += offset;
	}
	else if (movementType == MovementType::Elastic)
	{
		Bounds viewBounds;
		Bounds bounds;
		// The result needs no check: if the bounds were unavailable, offset is zero and the loop
		// leaves position alone.
		GetBounds(viewBounds, bounds);
		for (int axis = 0; axis < 2; ++axis)
		{
			if (offset[axis] != 0.0f)
			{
				// Clamp, then give back a shrinking share of the overshoot.
				position[axis] += offset[axis] - RubberDelta(offset[axis], viewBounds.max[axis] - viewBounds.min[axis]);
			}
		}
	}
	SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
	if (eventData.Button != PointerButton::Left)
	{
		return;
	}
	// The velocity gathered during the drag is kept, and LateUpdate glides on with it unless the
	// elastic correction below clears it.
	dragging = false;
	if (movementType == MovementType::Elastic)
	{
		// A zero delta tests the content where it stands. Only elastic movement needs this, as
		// OnDrag already holds clamped content inside.
		const Vector2 offset = CalculateOffset(Vector2::Zero());
		if (offset.x != 0.0f || offset.y != 0.0f)
		{
			velocity = Vector2::Zero();
			SetContentPosition(content.Get()->AnchoredPosition() + offset);
		}
	}
}

void ScrollRect::LateUpdate()
{
	RectTransform* contentRect = content.Get();
	if (contentRect == nullptr)
	{
		return;
	}
	// Unscaled time keeps scrolling independent of the game's time scale.
	const float deltaTime = core::Time::UnscaledDeltaTime();
	if (dragging)
	{
		if (deltaTime > 0.0f)
		{
			const Vector2 moved = (contentRect->AnchoredPosition() - lastPosition) / deltaTime;
			// Blends towards the measured speed to smooth out jitter; a frame of 0.02 s takes 20%
			// of the new value.
			velocity = Vector2::LerpUnclamped(velocity, moved, deltaTime * 10.0f);
		}
	}
	else if (inertia && (velocity.x != 0.0f || velocity.y != 0.0f) && deltaTime > 0.0f)
	{
		// The power makes the slowdown independent of frame rate: at a rate of 0.135, half a
		// second keeps about 37% of the speed however many frames it spans.
		velocity *= std::pow(decelerationRate, deltaTime);
		// The decay alone would only creep towards zero, so speeds under 1 unit per second count
		// as rest.
		if (velocity.SqrMagnitude() < 1.0f)
		{
			velocity = Vector2::Zero();
		}
		Vector2 position = contentRect->AnchoredPosition() + velocity * deltaTime;
		const Vector2 offset = CalculateOffset(position - contentRect->AnchoredPosition());
		// Elastic content also stops at the limit while gliding; it can overshoot only during a
		// drag. Reaching a limit on either axis ends the glide on both.
		if (movementType != MovementType::Unrestricted && (offset.x != 0.0f || offset.y != 0.0f))
		{
			position += offset;
			velocity = Vector2::Zero();
		}
		SetContentPosition(position);
	}
	else if (!inertia)
	{
		velocity = Vector2::Zero();
	}
	// Stored after any move of this frame, so the next frame measures only new movement.
	lastPosition = contentRect->AnchoredPosition();
}

Vector2 ScrollRect::NormalizedPosition() const
{
	Bounds view;
	Bounds bounds;
	Vector2 result;
	if (!GetBounds(view, bounds))
	{
		return result;
	}
	for (int axis = 0; axis < 2; ++axis)
	{
		// Length of content that does not fit. Content of 300 in a view of 100 hides 200; with its
		// low edge 50 below the view's, the result is 50 / 200 = 0.25.
		const float hidden = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
		result[axis] = hidden > 0.0f ? Mathf::Clamp01((view.min[axis] - bounds.min[axis]) / hidden) : 0.0f;
	}
	return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
	Bounds view;
	Bounds bounds;
	if (!GetBounds(view, bounds))
	{
		return;
	}
	Vector2 position = content.Get()->AnchoredPosition();
	for (int axis = 0; axis < 2; ++axis)
	{
		const float hidden = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
		if (hidden > 0.0f)
		{
			// Inverse of NormalizedPosition: 0.25 with 200 hidden puts the low edge 50 below the
			// view's. An axis where the content fits is left alone.
			const float wantedMin = view.min[axis] - Mathf::Clamp01(value[axis]) * hidden;
			position[axis] += wantedMin - bounds.min[axis];
		}
	}
	// A glide still in progress would carry the content away from the position just set.
	velocity = Vector2::Zero();
	SetContentPosition(position);
}

} // namespace platform::ui
