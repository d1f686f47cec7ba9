/*
 * Passes a slot's state, icon and texts to the UI objects it was given, and turns a click into
 * onClick with itself as the argument. The setters are independent: SetState switches the layouts
 * and leaves icon and texts as they were.
 */
#include "ui/framework/widgets/EquipmentSlotDisplay.h"

#include "platform/core/SceneObject.h"

namespace Zarnok::UI
{

void EquipmentSlotDisplay::SetLayouts(std::vector<platform::core::SceneObject*> empty,
                                      std::vector<platform::core::SceneObject*> filled)
{
	// Entries must not be null, because SetState calls through them without a check.
	emptyLayoutObjects = std::move(empty);
	filledLayoutObjects = std::move(filled);
}

void EquipmentSlotDisplay::SetParts(platform::ui::Image* icon, platform::ui::Text* name, platform::ui::Text* slot)
{
	iconImage = icon;
	nameText = name;
	slotText = slot;
}

void EquipmentSlotDisplay::SetState(bool isEmpty)
{
	for (platform::core::SceneObject* object : emptyLayoutObjects)
	{
		object->SetActive(isEmpty);
	}
	for (platform::core::SceneObject* object : filledLayoutObjects)
	{
		object->SetActive(!isEmpty);
	}
}

void EquipmentSlotDisplay::SetIcon(std::shared_ptr<const platform::ui::Sprite> sprite)
{
	// Without an icon image the sprite is dropped, not kept for later, so SetParts has to come
	// first; the two text setters work the same way.
	if (iconImage)
	{
		iconImage->SetSprite(std::move(sprite));
	}
}

void EquipmentSlotDisplay::SetName(std::string_view text)
{
	if (nameText)
	{
		nameText->SetText(text);
	}
}

void EquipmentSlotDisplay::SetSlotType(std::string_view text)
{
	if (slotText)
	{
		slotText->SetText(text);
	}
}

void EquipmentSlotDisplay::OnPointerClick(platform::ui::PointerEventData& /*eventData*/)
{
	onClick.Raise(*this);
}

} // namespace Zarnok::UI
