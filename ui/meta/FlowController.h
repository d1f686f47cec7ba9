#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/meta/ItemState.h"
#include "ui/meta/ScreenName.h"
#include "ui/meta/Transition.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::render
{
class Camera;
}

namespace Zarnok::UI
{

class AScreen;
class GuiScreenType;
class IAppManager;
class IGenericMessageBoxScreen;
class IGui;
class Messages;

/// The player's navigation: one current state (a Transition) at a time; entering a state runs its Go, the back
/// action runs its Back (which names its parent). Screens are shown by template name on the screen manager's
/// layers, each a component derived from AScreen. Also turns the Escape key into the back action, closes the
/// screens of a scene before a scene switch, and holds the selection the equipment screens share. Main thread.
class FlowController final : public platform::core::Component
{
public:
	FlowController();
	~FlowController() override;

	/// The services; set before the first state is entered (the start-up resolves them from the root container).
	void SetServices(std::shared_ptr<IGui> screens, std::shared_ptr<IAppManager> scenes,
	                 std::shared_ptr<Messages> dialogs);

	ItemState SelectedItem;
	ItemState SelectedModule;
	Zarnok::ItemType SelectedModuleSlot{};
	std::string LastCraftedItemDefId;
	bool EquipShowAll = true;

	/// The current state, or null before the first one.
	const Transition* Current() const { return transition.get(); }

	void GoToMainMenu();
	void GoToEquipment();
	void GoToEquipment_FromSlots();
	void GoToEquipment_FromCraft();
	void ShowModulesEquipment();
	/// The module fitting screen for SelectedItem; null when it cannot be made.
	AScreen* ShowModulesFitting();
	void GoToDisassembling_FromEquipment();
	void GoToCraft();
	void GoToShop();
	void GoToShop_ShowLootTab();
	void GoToPremiumShop();
	void GoToPremiumShop_FromIngameShop();
	void GoToBestiary();
	void GoToDaily();
	void ToQuestScreen();
	void GoToRankRewards();
	void GoToMatchMaking();
	void GoToUserProfile();
	void GoToFakeAdsOverlay();
	AScreen* GoToGameplayInventory();
	void GoToGameplaySettings();
	void GoToCameraTurming_FromSettings();
	void GoToShootingTuning_FromSettings();
	void GoToGameplayCheats_FromSettings();
	AScreen* GoToSummaryWindow();
	AScreen* GoToEndgameWindow();
	/// Shows the mercenary shop on the Dialog layer; the current state stays.
	void GoToMercenaryShop();

	void ShowLoading(bool isShowing);
	/// The scene loading window on the Loading layer, or null when hiding.
	AScreen* ShowSceneLoading(bool isShowing);
	void ShowDebugMatchmaking(bool isShowing);
	void ShowDefaultMatchmaking(bool isShowing);

	/// The named screen shown on layer (template "Screens/<name>", the Screen layer by default); null when it
	/// cannot be made.
	template <ScreenName Name>
	AScreen* Show(const GuiScreenType& layer)
	{
		return Show(NamedScreen<Name>::Class(), layer);
	}
	template <ScreenName Name>
	AScreen* Show()
	{
		return Show(NamedScreen<Name>::Class(), ScreenLayer());
	}
	/// Hides (keeps) or, with destroy, closes the named screen; one that is not open changes nothing.
	void Hide(std::string_view name, bool destroy = false);
	/// No dialog on top and the top full screen is the named one.
	bool IsFocused(std::string_view name) const;
	bool IsFocused(const platform::core::Component& screen) const;
	/// No dialog on top and the newest active screen of layer is the named one.
	bool IsFocused(std::string_view name, const GuiScreenType& layer) const;
	/// The top dialog as a T; null when no dialog is open or the top one is not a T.
	template <class T>
	T* GetDialog() const
	{
		return dynamic_cast<T*>(TopDialog());
	}

	/// Hides the top dialog if there is one, else runs the current state's Back.
	void GoBack();
	/// Before a scene switch: 2 (to the meta scene) returns to the main menu and puts away the match overlays;
	/// 1 (to the match) puts away the main menu and the back button and leaves the meta state; others do nothing.
	void CloseAll(int targetIndex);
	void ClearScreens_Meta();
	void ClearScreens_Gameplay();

	/// The main camera of the active scene (looked up again once the kept one is destroyed); null when none.
	platform::render::Camera* MainCamera();
	void SetMainCameraEnabled(bool on);
	IAppManager* AppManager() const { return appManager.get(); }
	Messages* Dialogs() const { return messages.get(); }

protected:
	void OnEnable() override;
	void OnDisable() override;
	void Update() override;

private:
	AScreen* Show(const ScreenClass& screen, const GuiScreenType& layer);
	static const GuiScreenType& ScreenLayer();
	AScreen* EnterAndGo(std::unique_ptr<Transition> next);
	platform::core::Component* TopDialog() const;
	void ShowBackButton(bool show);

	std::shared_ptr<IGui> gui;
	std::shared_ptr<IAppManager> appManager;
	std::shared_ptr<Messages> messages;
	platform::core::Handle<platform::render::Camera> mainCamera;
	std::unique_ptr<Transition> transition;
	Event<>::Handler backHandler;
};

} // namespace Zarnok::UI
