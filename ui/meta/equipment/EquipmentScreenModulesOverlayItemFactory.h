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
template <class Type>
class TypeFilterButton;
using FilterButtonWeaponModule = TypeFilterButton<Zarnok::WeaponModuleType>;

/// The weapon-module overlay's list: one pooled entry per owned weapon module, each seen from the weapon being
/// fitted, and the module-type filters over them. Main thread.
class EquipmentScreenModulesOverlayItemFactory final : public platform::core::Component
{
public:
	/// Registers the component for templates ("EquipmentScreenModulesOverlayItemFactory": "_template",
	/// "_container", "_filterBtns", "_unfilterBtn", "_filterEquipableBtn", "_itemsTitle").
	static void RegisterTypes();

	EquipmentScreenModulesOverlayItemFactory();
	~EquipmentScreenModulesOverlayItemFactory() override;

	platform::core::Handle<EquipmentScreenItem> itemTemplate;
	platform::core::Handle<platform::core::SceneObject> container;
	std::vector<platform::core::Handle<FilterButtonWeaponModule>> filterBtns;
	platform::core::Handle<FilterButtonWeaponModule> unfilterBtn;
	platform::core::Handle<FilterButtonWeaponModule> filterEquipableBtn;
	platform::core::Handle<platform::ui::Text> itemsTitle;

	/// (allocated id) of the entry tapped.
	Event<const std::string&> onItemClick;

	/// Rebuilds the module states relative to the weapon, modules in order of gain.
	void Build(const std::string& weaponAllocatedId);
	/// The state with the id from the last Build; an empty state when none.
	ItemState StateOf(const std::string& allocatedId) const;
	EquipmentScreenItem* Item(const std::string& allocatedId) const;
	/// Entries in the order they were first made.
	const EquipmentItemList::Entries& Items() const;
	/// The ids the last type or usable filter left visible, in list order.
	const std::vector<std::string>& ShownItems() const { return shownItems; }

	void Filter(Zarnok::WeaponModuleType type);
	/// Only the modules that fit the weapon (equipable and compatible).
	void FilterEquipable();
	void Unfilter();
	void SetSeen(const std::string& allocatedId);
	void SelectSingleItem(const std::string& allocatedId);

private:
	EquipmentItemList* List();
	void ShowOnly(const std::function<bool(const ItemState&)>& keep);
	void SelectButtons(const FilterButtonWeaponModule* chosen, Zarnok::WeaponModuleType type);
	void SetTitle(const std::string& key);

	std::unique_ptr<EquipmentItemList> list;
	std::vector<std::string> shownItems;
};

} // namespace Zarnok::UI
