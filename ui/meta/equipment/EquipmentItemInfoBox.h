#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/meta/equipment/EquipmentStatRows.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace OlvernLib::UI
{
template <class T>
class ChildComponentPool;
}

namespace TavrikLib::SharedLogic::Modules
{
struct RangeWeaponState;
}

namespace Zarnok
{
struct ItemDef;
}

namespace Zarnok::UI
{

class EquipmentModuleWidget;
class EquipmentStatRow;

/// The detail box of one owned item: icon, localised name, stat rows (from a pool under statsParent whose first
/// row is the template) and, for a range weapon with module slots, its slots (widgets prepared on the template,
/// one per possible slot). Reads the equipment module and the definitions; sends nothing. A tap on a slot selects
/// it; enabling the box selects slot 0, disabling it -1. Main thread.
class EquipmentItemInfoBox final : public platform::core::Component
{
public:
	/// Registers the component for templates ("EquipmentItemInfoBox": "iconImage", "nameText", "statsParent",
	/// "statRowTemplate", "modulesGroupTransform", "modulesWidgetsInstances").
	static void RegisterTypes();

	EquipmentItemInfoBox();
	~EquipmentItemInfoBox() override;

	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::core::SceneObject> statsParent;
	platform::core::Handle<EquipmentStatRow> statRowTemplate;
	platform::core::Handle<platform::core::SceneObject> modulesGroupTransform;
	std::vector<platform::core::Handle<EquipmentModuleWidget>> modulesWidgetsInstances;

	/// An owned equipment item or weapon module. Asserts that owned equipment is in its slot list.
	void DisplayOwnedItem(const std::string& itemAllocatedId);
	/// An item by definition (a recipe's result): a range weapon shows as many placeholder slots as it can roll.
	void DisplayItemRecipe(const std::string& itemDefId);
	/// Replaces the rows shown; names are localised (a name that is no key shows as it is).
	void DisplayStats(const std::vector<StatsDisplayInfo>& rows);
	/// The weapon's rolled slots: empty ones by kind, fitted ones with their module.
	void DisplayModulesSlots(const TavrikLib::SharedLogic::Modules::RangeWeaponState& weapon);
	/// count placeholder slots: the slots exist but are not rolled yet.
	void DisplayModulesSlots(std::size_t count);
	void HideModules();

	/// (index) of the selected module slot, raised on every change and on enable and disable.
	Event<int32_t> onSelectedModuleSlotIndexChanged;
	/// (index) of a slot tapped, raised after the tap selected it.
	Event<int32_t> onModuleSlotTapped;
	int32_t SelectedModuleSlotIndex() const { return selectedModuleSlotIndex; }
	/// Stores the index and raises onSelectedModuleSlotIndexChanged with it.
	void SetSelectedModuleSlotIndex(int32_t index);

	/// The rows shown now, in order (what DisplayStats was given, names localised).
	const std::vector<StatsDisplayInfo>& ShownRows() const { return shownRows; }

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	/// Icon and localised name of the item definition.
	void ShowHeader(const Zarnok::ItemDef& def);
	/// Shows the first count slot widgets, hides the others and shows the group.
	void ShowSlotWidgets(std::size_t count);
	OlvernLib::UI::ChildComponentPool<EquipmentStatRow>* Rows();

	std::unique_ptr<OlvernLib::UI::ChildComponentPool<EquipmentStatRow>> rowsPool;
	std::vector<EquipmentStatRow*> rowInstances;
	std::vector<StatsDisplayInfo> shownRows;
	int32_t selectedModuleSlotIndex = -1;
	/// The tap handler of each slot widget, index-aligned with modulesWidgetsInstances while enabled.
	std::vector<Event<>::Handler> slotTapHandlers;
};

} // namespace Zarnok::UI
