#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/EventData.h"

#include <vector>
#include "platform/ui/RectTransform.h"

namespace OlvernLib::UI
{

class IDragAndDropItem;

/// What an item calls when its drag starts or stops.
using DragAndDropItemCallback = platform::runtime::Delegate<void(IDragAndDropItem&)>;

/// A draggable UI item. The item decides when its drag begins and ends (press, hold or threshold) and reports both
/// through the callbacks the display adds.
class IDragAndDropItem
{
public:
	virtual ~IDragAndDropItem() = default;
	virtual void AddStartsBeingDragged(DragAndDropItemCallback callback) = 0;
	virtual void RemoveStartsBeingDragged(const DragAndDropItemCallback& callback) = 0;
	virtual void AddStopsBeingDragged(DragAndDropItemCallback callback) = 0;
	virtual void RemoveStopsBeingDragged(const DragAndDropItemCallback& callback) = 0;
};

/// A drop target: a component on a UI object.
class IDragAndDropTarget
{
public:
	virtual ~IDragAndDropTarget() = default;
	virtual void OnStartsBeingTargeted() = 0;
	virtual void OnStopsBeingTargeted() = 0;
};

/// Drags registered items onto targets: while a drag runs it moves the dragged visual with the pointer once per
/// frame and finds the target under the pointer (the topmost UI hit only, never the dragged item itself), telling
/// targets when they start and stop being targeted. When the item reports the end, the drop finishes on the
/// target of the last pass or is cancelled. Subclasses supply the visual, the pointer and the hooks. Main thread.
class DragAndDropDisplay : public platform::core::Component
{
public:
	/// Registering twice does nothing.
	void RegisterItem(IDragAndDropItem& item);
	/// An item that is not registered is ignored.
	void UnregisterItem(IDragAndDropItem& item);
	/// The item's drag starts.
	void OnItemDragBegins(IDragAndDropItem& item);
	/// The item's drag ends: finish on the current target or cancel.
	void OnItemDragEnds(IDragAndDropItem& item);

	bool IsDragging() const { return isDragging; }
	platform::ui::RectTransform* DraggedTransform() const { return draggedTransform.Get(); }
	IDragAndDropItem* CurrentItem() const { return currentItem; }
	IDragAndDropTarget* CurrentTarget() const { return currentTarget; }
	/// The current item or target as an engine object when it is one, else nullptr.
	platform::core::Component* CurrentItemView() const { return dynamic_cast<platform::core::Component*>(currentItem); }
	platform::core::Component* CurrentTargetView() const
	{
		return dynamic_cast<platform::core::Component*>(currentTarget);
	}

	/// The pointer's screen position (pixels, origin lower left).
	virtual platform::math::Vector2 PointerPosition() const = 0;
	/// Added to the pointer to place the visual; (0, 0) in the base.
	virtual platform::math::Vector2 ItemOffset() const { return {}; }
	/// Added to the pointer to find targets and for the drop position; (0, 0) in the base.
	virtual platform::math::Vector2 TargetOffset() const { return {}; }

protected:
	/// The rect in whose local space the visual is placed.
	virtual platform::ui::RectTransform& DisplayTransform() = 0;
	/// Makes or fetches the visual of item.
	virtual platform::ui::RectTransform* ResolveDraggedTransform(IDragAndDropItem& item) = 0;
	/// Releases the visual of item.
	virtual void DisposeDraggedTransform(IDragAndDropItem& item) = 0;
	virtual void OnDragStarted(platform::math::Vector2 /*pointerPosition*/, IDragAndDropItem& /*item*/) {}
	virtual void OnDragCanceled(platform::math::Vector2 /*position*/, IDragAndDropItem& /*item*/) {}
	virtual void OnDragFinished(platform::math::Vector2 /*position*/, IDragAndDropItem& /*item*/,
	                            IDragAndDropTarget& /*target*/)
	{
	}
	virtual void OnTargetAquired(platform::math::Vector2 /*pointerPosition*/, IDragAndDropTarget& /*target*/) {}
	virtual void OnTargetLost(platform::math::Vector2 /*pointerPosition*/, IDragAndDropTarget& /*target*/) {}
	virtual void OnTargetChanged(platform::math::Vector2 /*pointerPosition*/, IDragAndDropTarget& /*oldTarget*/,
	                             IDragAndDropTarget& /*newTarget*/)
	{
	}

	void Awake() override;
	void Update() override;
	void OnDestroy() override;

private:
	void MoveVisual(platform::math::Vector2 screenPoint);
	IDragAndDropTarget* FindTarget(platform::math::Vector2 screenPoint);

	std::vector<IDragAndDropItem*> items;
	std::vector<platform::ui::RaycastResult> raycastResults;
	platform::core::Handle<platform::ui::RectTransform> draggedTransform;
	IDragAndDropItem* currentItem = nullptr;
	IDragAndDropTarget* currentTarget = nullptr;
	bool isDragging = false;
};

} // namespace OlvernLib::UI
