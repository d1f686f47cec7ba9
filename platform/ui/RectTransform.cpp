/*
 * Derives a transform's local position from anchors, pivot, offset and size, and keeps it in step
 * with the parent rect. Setters store a value and then go through one shared path that refreshes
 * this rect and the rects below it and marks the layout for rebuilding. Each refresh remembers the
 * position it wrote, which is how a later direct write to the local position is noticed and taken
 * over.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui
{

using math::Rect;
using math::Vector2;
using math::Vector3;

namespace
{

int Index(Axis axis)
{
	return axis == Axis::Horizontal ? 0 : 1;
}

} // namespace

RectTransform* RectOf(const core::SceneObject& object)
{
	return ComponentAs<RectTransform>(object.GetTransform());
}

void RectTransform::SetAnchorMin(Vector2 value)
{
	anchorMin = value;
	Changed();
}

void RectTransform::SetAnchorMax(Vector2 value)
{
	anchorMax = value;
	Changed();
}

void RectTransform::SetPivot(Vector2 value)
{
	pivot = value;
	Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
	RefreshSelf(); // adopt a direct local write first so that it is not applied twice
	anchoredPosition = value;
	Changed();
}

Vector3 RectTransform::AnchoredPosition3D() const
{
	return {anchoredPosition.x, anchoredPosition.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value)
{
	// Only z is written directly; x and y stay as they are, so this write does not count as a move
	// of the anchored position.
	Vector3 local = LocalPosition();
	local.z = value.z;
	SetLocalPosition(local);
	SetAnchoredPosition(Vector2{value.x, value.y});
}

void RectTransform::SetSizeDelta(Vector2 value)
{
	sizeDelta = value;
	Changed();
}

Vector2 RectTransform::OffsetMin() const
{
	return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::SetOffsetMin(Vector2 value)
{
	// Moves the lower-left corner and leaves the upper-right one in place. With size 100, pivot
	// 0.5 and anchored 10 the corners are -40 and 60; setting -60 gives offset -20, size 120 and
	// anchored 0, so the upper corner is still 60.
	const Vector2 offset = value - OffsetMin();
	sizeDelta -= offset;
	anchoredPosition += Vector2::Scale(offset, Vector2::One() - pivot);
	Changed();
}

Vector2 RectTransform::OffsetMax() const
{
	return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value)
{
	// The mirror case: the size grows by the offset, and the pivot's share of it goes to the
	// position so that the lower-left corner stays.
	const Vector2 offset = value - OffsetMax();
	sizeDelta += offset;
	anchoredPosition += Vector2::Scale(offset, pivot);
	Changed();
}

Rect RectTransform::ParentRect() const
{
	if (const auto* parentRect = Parent() != nullptr ? ComponentAs<const RectTransform>(*Parent()) : nullptr)
	{
		// This climbs through the parents as long as they are rect transforms, so each call costs
		// one step per level.
		return parentRect->GetRect();
	}
	return Rect::Zero();
}

Rect RectTransform::GetRect() const
{
	return RectWithin(ParentRect());
}

Rect RectTransform::RectWithin(const Rect& parentRect) const
{
	// A parent 400 wide with anchors 0.25 and 0.75 gives a span of 200; a size delta of 20 makes
	// the rect 220 wide, and with pivot 0.5 it starts at x -110.
	const Vector2 size =
		Vector2::Scale(Vector2{parentRect.width, parentRect.height}, anchorMax - anchorMin) + sizeDelta;
	return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
	const int i = Index(axis);
	const Rect parentRect = ParentRect();
	const float parentSize = i == 0 ? parentRect.width : parentRect.height;
	// The anchor span already supplies part of the size: with a parent of 400 and a span of 0.5, a
	// size of 250 needs a delta of 50.
	sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
	Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
	const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
	const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
	const float anchor = fromEnd ? 1.0f : 0.0f;
	anchorMin[i] = anchor;
	anchorMax[i] = anchor;
	sizeDelta[i] = size;
	// Takes over a pending direct write before the position on this axis is set, since otherwise
	// the next refresh would add that move to the new value.
	RefreshSelf();
	// From the right edge with inset 10, size 50 and pivot 0.5 the pivot lands at -35, which puts
	// the rect's right side at -10.
	anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
	Changed();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
	const Rect rect = GetRect();
	return {Vector3{rect.XMin(), rect.YMin(), 0.0f}, Vector3{rect.XMin(), rect.YMax(), 0.0f},
	        Vector3{rect.XMax(), rect.YMax(), 0.0f}, Vector3{rect.XMax(), rect.YMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
	std::array<Vector3, 4> corners = GetLocalCorners();
	const Matrix4x4 toWorld = LocalToWorldMatrix();
	for (Vector3& corner : corners)
	{
		corner = toWorld.MultiplyPoint3x4(corner);
	}
	return corners;
}

void RectTransform::Changed()
{
	Refresh();
	LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::RefreshSelf()
{
	RefreshSelf(ParentRect());
}

void RectTransform::RefreshSelf(const Rect& parentRect)
{
	Vector3 local = LocalPosition();
	// Before the first refresh there is no earlier write to compare with, so the existing local x
	// and y are replaced. Later a difference is a direct move: written 10 and found 25 adds 15 to
	// the anchored position.
	if (written && (local.x != writtenLocal.x || local.y != writtenLocal.y))
	{
		anchoredPosition += Vector2{local.x - writtenLocal.x, local.y - writtenLocal.y};
	}
	const Vector2 parentMin{parentRect.x, parentRect.y};
	const Vector2 parentSize{parentRect.width, parentRect.height};
	const Vector2 anchorLow = parentMin + Vector2::Scale(parentSize, anchorMin);
	const Vector2 anchorHigh = parentMin + Vector2::Scale(parentSize, anchorMax);
	// The reference lies at the pivot's fraction between the two anchors, measured in the parent's
	// local space.
	const Vector2 reference = anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot);
	const Vector2 position = reference + anchoredPosition;
	writtenLocal = position;
	written = true;
	if (local.x != position.x || local.y != position.y)
	{
		local.x = position.x;
		local.y = position.y;
		SetLocalPosition(local);
	}
}

void RectTransform::Refresh()
{
	RefreshWithin(ParentRect());
}

void RectTransform::RefreshWithin(const Rect& parentRect)
{
	RefreshSelf(parentRect);
	const Rect own = RectWithin(parentRect);
	for (int i = 0; i < ChildCount(); ++i)
	{
		// A plain child ends the descent. Rects below it measure against a zero rect and so do not
		// depend on this one's size.
		if (auto* child = ComponentAs<RectTransform>(GetChild(i)))
		{
			child->RefreshWithin(own);
		}
	}
}

} // namespace platform::ui
