/*
 * Copies slot poses onto the object's children by index, taking the override list when it has
 * entries and the own slots otherwise.
 */
#include "ui/framework/widgets/SlotItemAligner.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Zarnok::UI
{

void SlotItemAligner::SetSlots(std::vector<platform::core::Transform*> value, bool sizeToo)
{
	slots.assign(value.begin(), value.end());
	setSize = sizeToo;
}

void SlotItemAligner::OverrideSlots(std::vector<platform::core::Transform*> value)
{
	overridenSlots.assign(value.begin(), value.end());
	Align();
}

void SlotItemAligner::Align()
{
	const auto& active = overridenSlots.empty() ? slots : overridenSlots;
	platform::core::Transform& own = GetTransform();
	// The shorter list sets the limit: 5 children and 3 slots align the first 3 children and leave
	// the other 2 as they are.
	const int count = std::min(own.ChildCount(), static_cast<int>(active.size()));
	for (int index = 0; index < count; ++index)
	{
		platform::core::Transform* slot = active[static_cast<std::size_t>(index)].Get();
		// An empty slot handle leaves its child untouched and does not shift the later pairs.
		if (slot == nullptr)
		{
			continue;
		}
		platform::core::Transform& child = own.GetChild(index);
		child.SetPositionAndRotation(slot->Position(), slot->Rotation());
		auto* childRect = platform::ui::RectOf(child.Object());
		auto* slotRect = platform::ui::RectOf(slot->Object());
		if (setSize && childRect != nullptr && slotRect != nullptr)
		{
			childRect->SetSizeDelta(slotRect->SizeDelta());
		}
	}
}

} // namespace Zarnok::UI
