#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{
class EquipmentModule;
}

namespace Zarnok::UI
{

class EquipmentItemInfoBox;
class EquipmentScreenModulesOverlayItemFactory;
class NewButton;

/// Fits weapon modules into the range weapon selected on the equipment screen (FlowController::SelectedItem):
/// the owned modules with type filters, the weapon with its module slots, the picked module, and one button that
/// fits or takes out the picked module. Changes the profile only through the command facade. Main thread.
class EquipmentScreenModulesOverlay final : public AScreen
{
public:
	/// Registers the screen and its list for templates ("EquipmentScreenModulesOverlay": "_itemsFactory",
	/// "_weaponInfoBox", "_moduleInfoBox", "_equipButton", "_blocker").
	static void RegisterTypes();

	platform::core::Handle<EquipmentScreenModulesOverlayItemFactory> itemsFactory;
	platform::core::Handle<EquipmentItemInfoBox> weaponInfoBox;
	platform::core::Handle<EquipmentItemInfoBox> moduleInfoBox;
	platform::core::Handle<NewButton> equipButton;
	platform::core::Handle<platform::core::SceneObject> blocker;

	void Build() override;
	void Initialize() override;

	/// Picks the module (an empty id does nothing).
	void HandleItemClick(const std::string& allocatedId);
	void UpdateButtons(const std::string& allocatedId);
	/// Fits the picked module into the weapon's slot of its type, or takes it out when it sits there.
	void Equip();
	void SetSeen(const std::string& allocatedId);

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void HandleModuleClick(const std::string& allocatedId, Zarnok::WeaponModuleType type);
	void HandleFilterClick(Zarnok::WeaponModuleType type);
	void HandleUnfilterClick();
	void HandleFilterEquipableClick();
	/// The first id the last filter left visible, picked; nothing when it left none.
	void PickFirstShown();
	/// The slot of the weapon a module of the type goes to; -1 when none.
	int32_t TargetSlot(Zarnok::WeaponModuleType type) const;

	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> equipment;
	Event<const std::string&>::Handler itemClickHandler;
	Event<const std::string&, Zarnok::WeaponModuleType>::Handler moduleClickHandler;
	Event<Zarnok::WeaponModuleType>::Handler filterHandler;
	Event<>::Handler unfilterHandler;
	Event<>::Handler filterEquipableHandler;
};

} // namespace Zarnok::UI
