/*
 * Turns pointer, scroll and key input into calls on handler components. Each pointer sample is
 * raycast, its front hit is stored in the record kept for that pointer, and the phase decides the
 * order of hover, press, move and release. Press records the press and drag targets, which Move
 * and Release then use wherever the pointer has gone. One static slot holds the working instance,
 * and input to an instance that is not working is dropped. Keys need no raycast: they go to the
 * selected object.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace platform::ui
{
namespace
{

EventSystem*& CurrentSystem()
{
	static EventSystem* current = nullptr;
	return current;
}

/// object and its ancestors, nearest first.
std::vector<core::SceneObject*> Chain(core::SceneObject* object)
{
	std::vector<core::SceneObject*> chain;
	for (core::SceneObject* current = object; current != nullptr; current = current->Parent())
	{
		chain.push_back(current);
	}
	return chain;
}

bool Contains(const std::vector<core::SceneObject*>& chain, const core::SceneObject* object)
{
	return std::find(chain.begin(), chain.end(), object) != chain.end();
}

} // namespace

EventSystem* EventSystem::Current()
{
	return CurrentSystem();
}

void EventSystem::OnEnable()
{
	if (CurrentSystem() != nullptr && CurrentSystem() != this)
	{
		core::Log::Warning("EventSystem: another event system is working; " + Object().FullPath() + " is ignored");
		return;
	}
	CurrentSystem() = this;
	working = true;
}

// Only the working instance empties the slot; an ignored one being disabled must not unseat the
// other.
void EventSystem::OnDisable()
{
	if (working)
	{
		CurrentSystem() = nullptr;
		working = false;
	}
}

std::vector<RaycastResult> EventSystem::RaycastAll(math::Vector2 screenPoint) const
{
	std::vector<RaycastResult> results;
	const std::vector<Canvas*> canvases = UISystem::CanvasesInDrawOrder();
	// Depths grow in draw order so that they compare across canvases.
	std::vector<int> depthBase(canvases.size(), 0);
	int depth = 0;
	for (std::size_t i = 0; i < canvases.size(); ++i)
	{
		// A canvas starts where the earlier ones' graphics end: with 3 graphics in the first and 5
		// in the second, the bases are 0 and 3, and the second's front graphic gets depth 7.
		depthBase[i] = depth;
		if (const GraphicRaycaster* raycaster = canvases[i]->GetComponent<GraphicRaycaster>())
		{
			depth += raycaster->GraphicCount();
		}
	}
	for (std::size_t i = canvases.size(); i-- > 0;)
	{
		const Canvas& canvas = *canvases[i];
		const GraphicRaycaster* raycaster = canvas.GetComponent<GraphicRaycaster>();
		if (!canvas.IsRootCanvas() || raycaster == nullptr || !raycaster->IsActiveAndEnabled())
		{
			continue;
		}
		raycaster->Raycast(screenPoint, depthBase[i], results);
	}
	return results;
}

PointerEventData& EventSystem::DataFor(int pointerId)
{
	// Creates the record on first use. Map nodes stay put, so the reference holds even if records
	// for other pointers are added meanwhile.
	PointerEventData& data = pointers[pointerId];
	data.PointerId = pointerId;
	return data;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const
{
	// Uses find, not operator[], so that asking about an unknown pointer creates no record.
	const auto found = pointers.find(pointerId);
	return found != pointers.end() ? &found->second : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
	const PointerEventData* data = PointerData(pointerId);
	return data != nullptr && data->PointerEnter.IsAlive();
}

void EventSystem::SetSelectedGameObject(core::SceneObject* object)
{
	core::SceneObject* old = selected.Get();
	if (old == object)
	{
		return;
	}
	// Stored before the callbacks, so a handler that reads the selection already sees the new
	// object.
	selected = object;
	if (old != nullptr)
	{
		ExecuteEvents::Execute<IDeselectHandler>(*old, [](IDeselectHandler& handler) { handler.OnDeselect(); });
	}
	if (object != nullptr)
	{
		ExecuteEvents::Execute<ISelectHandler>(*object, [](ISelectHandler& handler) { handler.OnSelect(); });
	}
}

void EventSystem::ProcessPointer(const PointerInput& input)
{
	if (!working)
	{
		return;
	}
	PointerEventData& data = DataFor(input.PointerId);
	data.Delta = input.Position - data.Position;
	data.Position = input.Position;
	data.Button = input.Button;
	data.Used = false;
	const std::vector<RaycastResult> hits = RaycastAll(input.Position);
	data.PointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
	data.PointerCurrentRaycast.ScreenPosition = input.Position;
	switch (input.Phase)
	{
		case PointerPhase::Down:
			UpdateHover(data, data.PointerCurrentRaycast.GameObject);
			Press(data);
			break;
		case PointerPhase::Move:
			UpdateHover(data, data.PointerCurrentRaycast.GameObject);
			Move(data);
			break;
		case PointerPhase::Up:
			// Moving first lets a jump that arrives only with the up begin a drag, which then
			// rules out the click in Release.
			Move(data);
			Release(data);
			// A lifted finger hovers nothing; the mouse stays where it is.
			UpdateHover(data, input.PointerId < 0 ? data.PointerCurrentRaycast.GameObject : nullptr);
			break;
	}
}

// Sends exits from the old object outwards, then enters from the outermost new ancestor inwards.
// Ancestors common to both get neither: when the pointer goes from one button to its sibling in a
// panel, the panel hears nothing.
void EventSystem::UpdateHover(PointerEventData& data, core::SceneObject* hovered)
{
	core::SceneObject* old = data.PointerEnter.Get();
	if (old == hovered)
	{
		return;
	}
	const std::vector<core::SceneObject*> oldChain = Chain(old);
	const std::vector<core::SceneObject*> newChain = Chain(hovered);
	data.PointerEnter = hovered;
	for (core::SceneObject* object : oldChain)
	{
		if (!Contains(newChain, object))
		{
			ExecuteEvents::Execute<IPointerExitHandler>(*object, [&](IPointerExitHandler& handler)
			                                            { handler.OnPointerExit(data); });
		}
	}
	for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
	{
		if (!Contains(oldChain, *it))
		{
			ExecuteEvents::Execute<IPointerEnterHandler>(**it, [&](IPointerEnterHandler& handler)
			                                             { handler.OnPointerEnter(data); });
		}
	}
}

void EventSystem::Press(PointerEventData& data)
{
	core::SceneObject* hit = data.PointerCurrentRaycast.GameObject;
	data.PressPosition = data.Position;
	data.PointerPressRaycast = data.PointerCurrentRaycast;
	data.EligibleForClick = true;
	data.Dragging = false;
	data.Delta = math::Vector2::Zero();
	data.RawPointerPress = hit;
	// The object that takes the down also gets the up and the selection. If there is none, the
	// nearest click handler stands in, so an object that handles only clicks can still be clicked.
	core::SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
		hit, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
	if (press == nullptr)
	{
		press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
	}
	data.PointerPress = press;
	// Begin and end drag go to this object only, so handlers of those two on an object without
	// IDragHandler are not called.
	data.PointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
	// Selection follows presses: pressing empty space clears it.
	SetSelectedGameObject(press);
}

void EventSystem::Move(PointerEventData& data)
{
	core::SceneObject* drag = data.PointerDrag.Get();
	if (drag == nullptr)
	{
		return;
	}
	if (!data.Dragging)
	{
		const float threshold = static_cast<float>(dragThreshold);
		// Compares squares to spare a square root. With threshold 10, a move by (6, 8) gives 100,
		// which is not below 100, so the drag begins; (6, 7) gives 85 and waits.
		if ((data.Position - data.PressPosition).SqrMagnitude() < threshold * threshold)
		{
			return;
		}
		data.Dragging = true;
		data.EligibleForClick = false;
		// The first drag carries the whole way from the press, so the pixels spent below the
		// threshold are not lost.
		data.Delta = data.Position - data.PressPosition;
		ExecuteEvents::Execute<IBeginDragHandler>(*drag,
		                                          [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
	}
	if (data.Delta.x != 0.0f || data.Delta.y != 0.0f)
	{
		ExecuteEvents::Execute<IDragHandler>(*drag, [&](IDragHandler& handler) { handler.OnDrag(data); });
	}
}

void EventSystem::Release(PointerEventData& data)
{
	core::SceneObject* press = data.PointerPress.Get();
	if (press != nullptr)
	{
		ExecuteEvents::Execute<IPointerUpHandler>(*press,
		                                          [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
	}
	// Searched upwards from the current hit, so a release over a button's child still finds the
	// button, while a release over an unrelated object gives no click.
	core::SceneObject* clickTarget =
		ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.PointerCurrentRaycast.GameObject);
	if (press != nullptr && data.EligibleForClick && data.Button == PointerButton::Left && clickTarget == press)
	{
		ExecuteEvents::Execute<IPointerClickHandler>(*press, [&](IPointerClickHandler& handler)
		                                             { handler.OnPointerClick(data); });
	}
	if (core::SceneObject* drag = data.PointerDrag.Get(); drag != nullptr && data.Dragging)
	{
		ExecuteEvents::Execute<IEndDragHandler>(*drag, [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
	}
	// Reset last, since the up, click and end drag handlers receive this same record.
	data.Dragging = false;
	data.EligibleForClick = false;
	data.PointerPress = nullptr;
	data.RawPointerPress = nullptr;
	data.PointerDrag = nullptr;
}

void EventSystem::ProcessScroll(int pointerId, math::Vector2 position, math::Vector2 delta)
{
	if (!working)
	{
		return;
	}
	PointerEventData& data = DataFor(pointerId);
	data.Position = position;
	data.ScrollDelta = delta;
	const std::vector<RaycastResult> hits = RaycastAll(position);
	data.PointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
	ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.PointerCurrentRaycast.GameObject,
	                                                [&](IScrollHandler& handler) { handler.OnScroll(data); });
}

void EventSystem::ProcessKey(UiKey key)
{
	if (!working)
	{
		return;
	}
	// With nothing selected this is null and the key reaches no handler.
	core::SceneObject* target = selected.Get();
	if (key == UiKey::Submit)
	{
		ExecuteEvents::ExecuteHierarchy<ISubmitHandler>(target, [](ISubmitHandler& handler) { handler.OnSubmit(); });
	}
	else
	{
		ExecuteEvents::ExecuteHierarchy<ICancelHandler>(target, [](ICancelHandler& handler) { handler.OnCancel(); });
	}
}

} // namespace platform::ui
