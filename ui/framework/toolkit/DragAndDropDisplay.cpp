/*
 * Items report the start and end of a drag through the callbacks that RegisterItem adds, and
 * Update does the work between the two. Each pass moves the visual, looks up a target and tells
 * old and new targets of a change, keeping the result in currentTarget. OnItemDragEnds drops on
 * that stored target without a new lookup. items holds plain pointers, so an item must be
 * unregistered before it is destroyed.
 */
#include "ui/framework/toolkit/DragAndDropDisplay.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>

namespace OlvernLib::UI
{

using platform::math::Vector2;
using platform::runtime::BindMethod;

void DragAndDropDisplay::RegisterItem(IDragAndDropItem& item)
{
	if (std::find(items.begin(), items.end(), &item) != items.end())
	{
		return;
	}
	items.push_back(&item);
	item.AddStartsBeingDragged(BindMethod<&DragAndDropDisplay::OnItemDragBegins>(this));
	item.AddStopsBeingDragged(BindMethod<&DragAndDropDisplay::OnItemDragEnds>(this));
}

void DragAndDropDisplay::UnregisterItem(IDragAndDropItem& item)
{
	const auto found = std::find(items.begin(), items.end(), &item);
	if (found == items.end())
	{
		return;
	}
	items.erase(found);
	// A freshly bound delegate must compare equal to the one added, by object and method.
	item.RemoveStartsBeingDragged(BindMethod<&DragAndDropDisplay::OnItemDragBegins>(this));
	item.RemoveStopsBeingDragged(BindMethod<&DragAndDropDisplay::OnItemDragEnds>(this));
}

void DragAndDropDisplay::OnItemDragBegins(IDragAndDropItem& item)
{
	currentItem = &item;
	isDragging = true;
	draggedTransform = ResolveDraggedTransform(item);
	MoveVisual(PointerPosition() + ItemOffset());
	OnDragStarted(PointerPosition(), item);
}

void DragAndDropDisplay::OnItemDragEnds(IDragAndDropItem& item)
{
	const Vector2 dropPosition = PointerPosition() + TargetOffset();
	if (IDragAndDropTarget* target = currentTarget)
	{
		target->OnStopsBeingTargeted();
		OnDragFinished(dropPosition, item, *target);
	}
	else
	{
		OnDragCanceled(dropPosition, item);
	}
	// Cleared after the hooks, which can still ask for the current item and target;
	// draggedTransform goes last so DisposeDraggedTransform can read it.
	isDragging = false;
	currentItem = nullptr;
	currentTarget = nullptr;
	DisposeDraggedTransform(item);
	draggedTransform = nullptr;
}

void DragAndDropDisplay::Awake()
{
	items.reserve(16);
	raycastResults.reserve(16);
}

void DragAndDropDisplay::Update()
{
	if (!isDragging)
	{
		return;
	}
	const Vector2 pointer = PointerPosition();
	MoveVisual(pointer + ItemOffset());
	IDragAndDropTarget* candidate = FindTarget(pointer + TargetOffset());
	IDragAndDropTarget* current = currentTarget;
	if (candidate == current)
	{
		return;
	}
	if (current == nullptr)
	{
		candidate->OnStartsBeingTargeted();
		OnTargetAquired(pointer, *candidate);
	}
	else if (candidate == nullptr)
	{
		OnTargetLost(pointer, *current);
		current->OnStopsBeingTargeted();
	}
	else
	{
		// The new target is told first and the old one last; currentTarget still names the old one
		// throughout.
		candidate->OnStartsBeingTargeted();
		OnTargetChanged(pointer, *current, *candidate);
		current->OnStopsBeingTargeted();
	}
	currentTarget = candidate;
}

void DragAndDropDisplay::OnDestroy()
{
	// Items may outlive the display and would otherwise call a destroyed object.
	for (IDragAndDropItem* item : items)
	{
		item->RemoveStartsBeingDragged(BindMethod<&DragAndDropDisplay::OnItemDragBegins>(this));
		item->RemoveStopsBeingDragged(BindMethod<&DragAndDropDisplay::OnItemDragEnds>(this));
	}
	items.clear();
}

void DragAndDropDisplay::MoveVisual(Vector2 screenPoint)
{
	platform::ui::RectTransform* visual = draggedTransform.Get();
	if (visual == nullptr)
	{
		return;
	}
	if (const auto local =
	        platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(DisplayTransform(), screenPoint))
	{
		visual->SetAnchoredPosition(*local);
	}
}

IDragAndDropTarget* DragAndDropDisplay::FindTarget(Vector2 screenPoint)
{
	const platform::ui::EventSystem* events = platform::ui::EventSystem::Current();
	if (events == nullptr)
	{
		return nullptr;
	}
	raycastResults = events->RaycastAll(screenPoint);
	if (raycastResults.empty() || raycastResults.front().GameObject == nullptr)
	{
		return nullptr;
	}
	// Only the front hit is asked, and only its own object: a child picture without the component
	// hides a target behind it.
	platform::core::SceneObject& hit = *raycastResults.front().GameObject;
	auto* target = hit.GetComponent<IDragAndDropTarget>();
	const platform::core::Component* item = CurrentItemView();
	// An item that is itself a target is not offered as its own drop place; an item that is no
	// component skips this test.
	if (target == nullptr || (item != nullptr && &item->Object() == &hit))
	{
		return nullptr;
	}
	return target;
}

} // namespace OlvernLib::UI
