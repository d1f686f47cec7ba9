#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui
{
class Button;
class Text;
} // namespace platform::ui

namespace TavrikLib::SharedLogic::Modules
{
class EquipmentModule;
class MatchResultsModule;
class MercsModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok::UI
{

class MainMenuSlot;

/// The hub of the meta scene: the four equipment slots with what is equipped, the drone's charges and the buttons
/// that lead to the other meta screens through the flow controller. Rebuilt on every enable, on an equipment
/// durability change, on a hired mercenary and on a language change. Main thread only.
class MainMenuScreen final : public AScreen
{
public:
	/// Registers the component for screen templates ("MainMenuScreen"). Once per process.
	static void RegisterTypes();

	/// One slot view per equipment type.
	std::vector<platform::core::Handle<MainMenuSlot>> slots;
	/// "{current}/{limit}" of the drone's charges.
	platform::core::Handle<platform::ui::Text> droneCharges;
	platform::core::Handle<platform::ui::Button> shopButton;
	platform::core::Handle<platform::ui::Button> premiumButton;
	platform::core::Handle<platform::ui::Button> craftButton;
	platform::core::Handle<platform::ui::Button> loadoutButton;
	platform::core::Handle<platform::ui::Button> bestiaryButton;
	platform::core::Handle<platform::ui::Button> dailyButton;
	platform::core::Handle<platform::ui::Button> questsButton;
	platform::core::Handle<platform::ui::Button> ranksButton;

	void Build() override;
	/// Selects the slot's type for the equipment screens and opens the equipment screen from the slots.
	void HandleSlotClick(Zarnok::ItemType itemType);

	void OpenShopButton();
	void OpenPremium();
	void GoToCraft();
	void GoToLoadout();
	void GoToBestiary();
	void GoToDaily();
	void GoToQuests();
	void GoToRanks();

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void BindButtons(bool bind);
	void OnDurabilityChanged(std::string allocatedId);
	void FillSlot(Zarnok::ItemType itemType);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> equipmentModule;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::MatchResultsModule> matchResultsModule;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::MercsModule> mercsModule;
	Event<Zarnok::ItemType>::Handler slotClickHandler;
};

} // namespace Zarnok::UI
