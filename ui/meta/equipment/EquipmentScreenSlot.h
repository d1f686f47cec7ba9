#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/meta/ItemState.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui
{
class CanvasGroup;
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok::UI
{

class NewButton;

/// One equipment slot of the equipment screen: the slot's name, the item it holds (icon and name) or its empty
/// look, and a selection frame; a tap raises OnSlotClickEvent with the slot's item type.
class EquipmentScreenSlot final : public platform::core::Component
{
public:
	/// Registers the component for templates ("EquipmentScreenSlot": "ItemType", "_canvasGroup", "_slotIcon",
	/// "_slotType", "_itemName", "_emptySlot", "_nameBG", "_button", "_selectors").
	static void RegisterTypes();

	Zarnok::ItemType itemType{};
	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	platform::core::Handle<platform::ui::Image> slotIcon;
	platform::core::Handle<platform::ui::Text> slotType;
	platform::core::Handle<platform::ui::Text> itemName;
	platform::core::Handle<platform::core::SceneObject> emptySlot;
	platform::core::Handle<platform::ui::Image> nameBG;
	platform::core::Handle<NewButton> button;
	std::vector<platform::core::Handle<platform::ui::Image>> selectors;

	Event<Zarnok::ItemType> OnSlotClickEvent;
	/// The allocated id shown; none when empty.
	std::optional<std::string> CurrentItemAllocatedId;

	/// Writes the slot's localised name and wires the button to OnSlotClickEvent (once).
	void Resolve();
	/// Shows the item's icon and localised name (logs "no def with id: " for an unknown definition).
	void SetItem(const ItemState& state);
	void SetEmpty();
	/// Full alpha, interactable and blocking when active; half alpha and inert otherwise.
	void SetActive(bool active);
	void SetSelected(bool selected);
	bool IsSelected() const;

private:
	bool resolved = false;
};

} // namespace Zarnok::UI
