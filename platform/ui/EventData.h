#pragma once

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"

namespace platform::ui
{

class Graphic;

/// Mouse buttons; touches count as left.
enum class PointerButton
{
	Left,
	Right,
	Middle,
};

/// What a pointer did this time: input feeds the event system with these.
enum class PointerPhase
{
	Down,
	Move,
	Up,
};

/// One pointer sample in screen pixels (origin lower left). The mouse is pointer id -1, touches 0.. in finger order.
struct PointerInput
{
	int PointerId = -1;
	math::Vector2 Position;
	PointerPhase Phase = PointerPhase::Move;
	PointerButton Button = PointerButton::Left;
};

/// One hit of a UI raycast.
struct RaycastResult
{
	core::SceneObject* GameObject = nullptr;
	Graphic* HitGraphic = nullptr;
	/// Draw-order position within all canvases (higher is in front).
	int Depth = 0;
	int SortingOrder = 0;
	math::Vector2 ScreenPosition;

	bool IsValid() const { return GameObject != nullptr; }
};

/// Event data of pointer events, one per pointer id (kept between events of that pointer).
struct PointerEventData
{
	int PointerId = -1;
	math::Vector2 Position;
	/// Pixels moved since the last drag event (for drags) or the last sample.
	math::Vector2 Delta;
	math::Vector2 PressPosition;
	math::Vector2 ScrollDelta;
	PointerButton Button = PointerButton::Left;
	bool Dragging = false;
	bool EligibleForClick = false;
	/// Set by a handler to mark the event as used.
	bool Used = false;
	RaycastResult PointerCurrentRaycast;
	RaycastResult PointerPressRaycast;
	/// Object that received the down (or would receive the click).
	core::Handle<core::SceneObject> PointerPress;
	/// Object the raycast hit at the press.
	core::Handle<core::SceneObject> RawPointerPress;
	/// Object receiving drag events.
	core::Handle<core::SceneObject> PointerDrag;
	/// Object the pointer is over.
	core::Handle<core::SceneObject> PointerEnter;
};

} // namespace platform::ui
