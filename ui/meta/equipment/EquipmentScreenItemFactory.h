#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/meta/ItemState.h"
#include "ui/meta/equipment/EquipmentItemList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

class EquipmentScreenItem;
class EquipmentScreenSlot;
template <class Type>
class TypeFilterButton;
using FilterButton = TypeFilterButton<Zarnok::ItemType>;

/// The equipment screen's list: one pooled entry per owned equipment item and weapon module (entries are hidden
/// and reused), the filters over them, and the slot widgets of equipped items. Every entry's tap reaches
/// onItemClick. Main thread.
class EquipmentScreenItemFactory final : public platform::core::Component
{
public:
	/// Registers the component for templates ("EquipmentScreenItemFactory": "_template", "_container", "_slots",
	/// "_filterBtns", "_unfilterBtn", "_itemsTitle").
	static void RegisterTypes();

	EquipmentScreenItemFactory();
	~EquipmentScreenItemFactory() override;

	platform::core::Handle<EquipmentScreenItem> itemTemplate;
	platform::core::Handle<platform::core::SceneObject> container;
	std::vector<platform::core::Handle<EquipmentScreenSlot>> slots;
	std::vector<platform::core::Handle<FilterButton>> filterBtns;
	platform::core::Handle<FilterButton> unfilterBtn;
	platform::core::Handle<platform::ui::Text> itemsTitle;

	/// (allocated id) of the entry tapped.
	Event<const std::string&> onItemClick;

	/// Rebuilds the states from the equipment module: equipment (slot list by slot list), then modules.
	void Build();
	/// The states of the last Build, in list order.
	const std::vector<ItemState>& ItemStates() const;
	/// The state with the id from the last Build; an empty state when none.
	ItemState StateOf(const std::string& allocatedId) const;
	/// The live entry of the id; null when none.
	EquipmentScreenItem* Item(const std::string& allocatedId) const;
	/// Entries in the order they were first made.
	const EquipmentItemList::Entries& Items() const;

	void Unfilter();
	void Filter(Zarnok::ItemType itemType);
	/// Only the unequipped, unbroken items of the type; nothing happens when no slot widget has the type.
	void FilterEquippable(Zarnok::ItemType itemType);
	void SetSeen(const std::string& allocatedId);
	void SelectSingleItem(const std::string& allocatedId);
	void DeselectItems();
	EquipmentScreenSlot* SlotOf(Zarnok::ItemType itemType) const;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	EquipmentItemList* List();
	/// Shows the entries whose state passes keep, hides the others.
	void ShowOnly(const std::function<bool(const ItemState&)>& keep);
	void SelectTypeButton(Zarnok::ItemType itemType);
	void SetTitle(const std::string& key);

	std::unique_ptr<EquipmentItemList> list;
	Event<Zarnok::ItemType>::Handler filterHandler;
	Event<>::Handler unfilterHandler;
	bool listening = false;
};

} // namespace Zarnok::UI
