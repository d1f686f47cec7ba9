#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventData.h"

#include <map>
#include <vector>

namespace platform::ui
{

/// The keys the event system acts on.
enum class UiKey
{
	Submit, // Enter
	Back,   // Escape: the platform back action
};

/// Turns pointer samples into UI events: raycast over every enabled root canvas with a graphic raycaster (nearest
/// first), then down/up/click/enter/exit/begin drag/drag/end drag/scroll to handler components, with state per
/// pointer id (press, hover, drag), so each finger keeps its own target. An event goes to the first object from the
/// hit up its ancestors that handles that kind. Click: left button only, released over the object that got the
/// press, no drag begun. A drag begins once the pointer moved DragThreshold pixels from the press.
/// One per scene: a second enabled one is ignored with a warning. Main thread only.
class EventSystem final : public core::Component
{
public:
	/// The working event system, nullptr when none.
	static EventSystem* Current();

	/// Pixels a pointer moves from its press before a drag begins. 10 unless set.
	int PixelDragThreshold() const { return dragThreshold; }
	void SetPixelDragThreshold(int value) { dragThreshold = value; }

	/// Handles one pointer sample now (input feeds these; tests inject them).
	void ProcessPointer(const PointerInput& input);
	/// A scroll of delta at position for pointer id.
	void ProcessScroll(int pointerId, math::Vector2 position, math::Vector2 delta);
	/// Submit or back on the selected object (up its ancestors to the first handler).
	void ProcessKey(UiKey key);

	/// Every UI hit at screenPoint, nearest first.
	std::vector<RaycastResult> RaycastAll(math::Vector2 screenPoint) const;

	/// The selected object (submit and back go there), nullptr when none.
	core::SceneObject* CurrentSelectedGameObject() const { return selected.Get(); }
	/// Selects object (nullptr clears): deselect goes to the old one, select to the new one.
	void SetSelectedGameObject(core::SceneObject* object);

	/// The state of pointer id, nullptr when it never pressed or moved.
	const PointerEventData* PointerData(int pointerId) const;
	/// True when pointer id is over a raycast target now.
	bool IsPointerOverGameObject(int pointerId) const;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	friend struct UiTypeRegistration;

	PointerEventData& DataFor(int pointerId);
	void UpdateHover(PointerEventData& data, core::SceneObject* hovered);
	void Press(PointerEventData& data);
	void Move(PointerEventData& data);
	void Release(PointerEventData& data);

	std::map<int, PointerEventData> pointers; // ordered by pointer id
	core::Handle<core::SceneObject> selected;
	int dragThreshold = 10;
	bool working = false;
};

} // namespace platform::ui
