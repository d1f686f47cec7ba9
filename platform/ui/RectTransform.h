#pragma once

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <array>

namespace platform::ui
{

/// An axis of a rect: 0 horizontal, 1 vertical.
enum class Axis
{
	Horizontal = 0,
	Vertical = 1,
};

/// An edge of the parent rect a child is placed from.
enum class Edge
{
	Left,
	Right,
	Top,
	Bottom,
};

/// A transform with a 2D rect placed relative to its parent rect: anchors (fractions of the parent rect), a pivot
/// (fraction of the own rect), the pivot's offset from the anchor reference point (anchored position) and the size
/// beyond the anchor span (size delta). The local position follows from these values and the parent rect; writing
/// the local position directly moves the anchored position by the same amount at the next refresh. A parent that is
/// not a rect transform counts as a zero rect at its origin. Units: canvas units (screen pixels / scale factor).
class RectTransform final : public core::Transform
{
public:
	using Vector2 = math::Vector2;

	Vector2 AnchorMin() const { return anchorMin; }
	void SetAnchorMin(Vector2 value);
	Vector2 AnchorMax() const { return anchorMax; }
	void SetAnchorMax(Vector2 value);
	Vector2 Pivot() const { return pivot; }
	void SetPivot(Vector2 value);
	Vector2 AnchoredPosition() const { return anchoredPosition; }
	void SetAnchoredPosition(Vector2 value);
	/// Anchored position with the local z.
	math::Vector3 AnchoredPosition3D() const;
	void SetAnchoredPosition3D(math::Vector3 value);
	Vector2 SizeDelta() const { return sizeDelta; }
	void SetSizeDelta(Vector2 value);
	/// Lower-left corner relative to the lower-left anchor.
	Vector2 OffsetMin() const;
	void SetOffsetMin(Vector2 value);
	/// Upper-right corner relative to the upper-right anchor.
	Vector2 OffsetMax() const;
	void SetOffsetMax(Vector2 value);

	/// The rect in the own local space: position is the lower-left corner relative to the pivot.
	math::Rect GetRect() const;
	/// Size along axis so that the rect is size wide with the current anchors.
	void SetSizeWithCurrentAnchors(Axis axis, float size);
	/// Anchors the axis to edge of the parent and places the rect inset from it with size (layout groups).
	void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

	/// Corners in local space: lower-left, upper-left, upper-right, lower-right.
	std::array<math::Vector3, 4> GetLocalCorners() const;
	/// Corners in world space (screen pixels for overlay canvases), same order.
	std::array<math::Vector3, 4> GetWorldCorners() const;

	/// Writes the local position from the values and the parent rect, here and in every rect-transform descendant.
	/// The setters call it; the UI pass calls it for whole canvases (after re-parenting, for example).
	void Refresh();

private:
	void RefreshSelf();
	/// RefreshSelf against a known parent rect (a refresh hands each rect down to its children).
	void RefreshSelf(const math::Rect& parentRect);
	void RefreshWithin(const math::Rect& parentRect);
	/// The parent rect in the parent's local space.
	math::Rect ParentRect() const;
	/// The own rect inside parentRect.
	math::Rect RectWithin(const math::Rect& parentRect) const;
	void Changed();

	Vector2 anchorMin{0.5f, 0.5f};
	Vector2 anchorMax{0.5f, 0.5f};
	Vector2 pivot{0.5f, 0.5f};
	Vector2 anchoredPosition;
	Vector2 sizeDelta{100.0f, 100.0f};
	Vector2 writtenLocal; // local x/y written at the last refresh, to spot direct writes
	bool written = false;
};

/// The rect transform of object, nullptr when its transform is a plain one.
RectTransform* RectOf(const core::SceneObject& object);

} // namespace platform::ui
