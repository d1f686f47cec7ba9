/*
 * Moves the player between screens by making one transition current, running its Go on entry and
 * its Back when the player returns. The GoTo methods that use a transition pass through
 * EnterAndGo, and those for the menu scene mostly set the back button afterwards. Loading windows,
 * the matchmaking dialogs and the mercenary shop are shown directly and leave the current
 * transition alone. The back button, the close button and Escape outside a running raid all meet
 * in GoBack, which deals with an open dialog first. Screens are addressed by name through the gui,
 * without which Show and Hide do nothing.
 */
#include "ui/meta/FlowController.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/framework/IGui.h"
#include "ui/meta/AScreen.h"
#include "ui/meta/IAppManager.h"
#include "ui/meta/ILootTabHost.h"
#include "ui/meta/Messages.h"
#include "ui/meta/NavigationButtons.h"
#include "ui/meta/Transitions.h"

#include <array>

namespace Zarnok::UI
{
namespace
{

/// The meta scene's screens, closed when it unloads.
constexpr std::array MetaScreens{
	"BestiaryScreen",    "CraftScreen",        "CurrencyOverlay",   "DailyActivitiesScreen", "DebugMatchmakingWindow",
	"DisassembleScreen", "EquipmentScreen",    "MainMenuScreen",    "MatchmakingScreen",     "MaterialsOverlay",
	"MetaCheatsScreen",  "MetaSettingsScreen", "MercsShopScreen",   "PremiumShopScreen",     "QuestScreen",
	"RankRewardsScreen", "RateUsWindow",       "UserProfileScreen", "UserRankWidget",
};

/// The match scene's overlays, closed when it unloads.
constexpr std::array GameplayScreens{
	"ControlsOverlay",
	"EndgameScreen",
	"GameplayCheatsOverlay",
	"GameplayNotificationsOverlay",
	"HUDMarkersOverlay",
	"InventoryOverlay",
	"MapOverlay",
	"ObjectivesOverlay",
	"SpectatorOverlay",
	"SummaryOverlay",
};

/// The codes CloseAll receives for the scene about to load (not its build index).
constexpr int MatchSceneIndex = 1;
constexpr int MetaSceneIndex = 2;
constexpr float UiVoicesFadeSeconds = 0.2f;

} // namespace

FlowController::FlowController() = default;
FlowController::~FlowController() = default;

// Replaces all three services at once, so a null argument clears the one held before. The gui,
// scene manager and dialogs are each checked for null where they are used.
void FlowController::SetServices(std::shared_ptr<IGui> screens, std::shared_ptr<IAppManager> scenes,
                                 std::shared_ptr<Messages> dialogs)
{
	gui = std::move(screens);
	appManager = std::move(scenes);
	messages = std::move(dialogs);
}

// The transition is stored before Go runs, so it is already current while its screen opens. The
// previous one is destroyed at that point without its Back being called: there is no history stack
// here, and returning further depends on what a transition's Back does. The result can be null.
AScreen* FlowController::EnterAndGo(std::unique_ptr<Transition> next)
{
	transition = std::move(next);
	return transition->Go();
}

void FlowController::GoToMainMenu()
{
	EnterAndGo(Transitions::ToMainMenu(*this));
	// The main menu is the root, so there is nowhere to go back to.
	ShowBackButton(false);
}

void FlowController::GoToEquipment()
{
	// Remembers which way the equipment screen was entered; ShowModulesEquipment reads it later to
	// choose its transition. It is set before Go so that it is already right while the screen
	// opens.
	EquipShowAll = true;
	EnterAndGo(Transitions::ToEquipment(*this));
	ShowBackButton(true);
}

void FlowController::GoToEquipment_FromSlots()
{
	EquipShowAll = false;
	EnterAndGo(Transitions::ToEquipment_FromSlots(*this));
	ShowBackButton(true);
}

// EquipShowAll is left as it was, so coming back from crafting keeps the mode the player entered
// equipment with.
void FlowController::GoToEquipment_FromCraft()
{
	EnterAndGo(Transitions::ToEquipment_FromCraft(*this));
	ShowBackButton(true);
}

void FlowController::ShowModulesEquipment()
{
	// After GoToEquipment the overlay opens over the full equipment screen; after
	// GoToEquipment_FromSlots it opens through the slots transition. The back button keeps its
	// present state.
	EnterAndGo(EquipShowAll ? Transitions::ToEquipmentModulesOverlay_FromEquipmentScreen(*this)
	                        : Transitions::ToEquipmentModulesOverlay_FromSlots(*this));
}

AScreen* FlowController::ShowModulesFitting()
{
	return EnterAndGo(Transitions::ToEquipmentModulesFitting(*this));
}

void FlowController::GoToDisassembling_FromEquipment()
{
	EnterAndGo(Transitions::ToDisassembling_FromEquipment(*this));
	ShowBackButton(true);
}

void FlowController::GoToCraft()
{
	EnterAndGo(Transitions::ToCraft(*this));
	ShowBackButton(true);
}

void FlowController::GoToShop()
{
	EnterAndGo(Transitions::ToShop(*this));
	ShowBackButton(true);
}

void FlowController::GoToShop_ShowLootTab()
{
	// The shop opens on its default tab; the loot entry then selects the loot tab.
	if (auto* shop = dynamic_cast<ILootTabHost*>(EnterAndGo(Transitions::ToShop(*this))))
	{
		shop->ShowLootTab();
	}
	// Runs even when the returned screen is null or has no loot tab, since the shop transition is
	// current either way.
	ShowBackButton(true);
}

void FlowController::GoToPremiumShop()
{
	EnterAndGo(Transitions::ToPremiumShop(*this));
	ShowBackButton(true);
}

void FlowController::GoToPremiumShop_FromIngameShop()
{
	EnterAndGo(Transitions::ToPremiumShop_FromIngameShop(*this));
	ShowBackButton(true);
}

void FlowController::GoToBestiary()
{
	EnterAndGo(Transitions::ToBestiary(*this));
	ShowBackButton(true);
}

void FlowController::GoToDaily()
{
	EnterAndGo(Transitions::ToDailyRewards(*this));
	ShowBackButton(true);
}

void FlowController::ToQuestScreen()
{
	EnterAndGo(Transitions::ToQuestScreen(*this));
	ShowBackButton(true);
}

void FlowController::GoToRankRewards()
{
	EnterAndGo(Transitions::ToRankRewardsScreen(*this));
	ShowBackButton(true);
}

void FlowController::GoToMatchMaking()
{
	EnterAndGo(Transitions::ToMatchMaking(*this));
	ShowBackButton(true);
}

void FlowController::GoToUserProfile()
{
	// The back button is not touched here or in the overlay and gameplay entries below; it stays
	// as the previous step left it.
	EnterAndGo(Transitions::ToUserProfile(*this));
}

void FlowController::GoToFakeAdsOverlay()
{
	EnterAndGo(Transitions::ToFakeAdsOverlay(*this));
}

AScreen* FlowController::GoToGameplayInventory()
{
	return EnterAndGo(Transitions::ToGameplayInventory(*this));
}

void FlowController::GoToGameplaySettings()
{
	EnterAndGo(Transitions::ToGameplaySettings(*this));
}

void FlowController::GoToCameraTurming_FromSettings()
{
	EnterAndGo(Transitions::ToCameraTurming_FromSettings(*this));
}

void FlowController::GoToShootingTuning_FromSettings()
{
	EnterAndGo(Transitions::ToShootingTuning_FromSettings(*this));
}

void FlowController::GoToGameplayCheats_FromSettings()
{
	EnterAndGo(Transitions::ToGameplayCheats_FromSettings(*this));
}

// Clears the match overlays before the summary opens. The marker overlay is closed for good and
// the others are merely hidden, so they can be shown again. Names that are not open are skipped by
// Hide.
AScreen* FlowController::GoToSummaryWindow()
{
	Hide("ControlsOverlay");
	Hide("HUDMarkersOverlay", true);
	for (const char* overlay : {"ObjectivesOverlay", "SettingsOverlay", "InventoryOverlay",
	                            "GameplayNotificationsOverlay"})
	{
		Hide(overlay);
	}
	return EnterAndGo(Transitions::ToSummaryOverlay(*this));
}

AScreen* FlowController::GoToEndgameWindow()
{
	Hide("SummaryOverlay");
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		// Interface sounds still playing fade over 0.2 seconds, so they do not run on into the end
		// screen. Without an audio system this step is skipped.
		audio->FadeOutBus("UI", UiVoicesFadeSeconds);
	}
	return EnterAndGo(Transitions::ToEndgameWindow(*this));
}

void FlowController::GoToMercenaryShop()
{
	// Shown on the dialog layer without a transition, so the screen beneath keeps its own Back for
	// when this one is dismissed.
	Show<"MercsShopScreen">(GuiScreenType::Dialog);
}

void FlowController::ShowLoading(bool isShowing)
{
	// The cast gives both branches of the conditional the type void, because Show returns a
	// pointer and Hide returns nothing.
	isShowing ? (void)Show<"GenericLoadingWindow">(GuiScreenType::Dialog) : Hide("GenericLoadingWindow");
}

// Returns the window so the caller can work with it while it is up; hiding gives null.
AScreen* FlowController::ShowSceneLoading(bool isShowing)
{
	if (isShowing)
	{
		return Show<"SceneLoadingWindow">(GuiScreenType::Loading);
	}
	Hide("SceneLoadingWindow");
	return nullptr;
}

void FlowController::ShowDebugMatchmaking(bool isShowing)
{
	isShowing ? (void)Show<"DebugMatchmakingWindow">(GuiScreenType::Dialog) : Hide("DebugMatchmakingWindow");
}

void FlowController::ShowDefaultMatchmaking(bool isShowing)
{
	isShowing ? (void)Show<"MatchmakingScreen">(GuiScreenType::Dialog) : Hide("MatchmakingScreen");
}

// Null has three causes: no gui, no object from the gui, or an object without an AScreen
// component. In the last case the screen is open all the same.
AScreen* FlowController::Show(const ScreenClass& screen, const GuiScreenType& layer)
{
	if (gui == nullptr)
	{
		return nullptr;
	}
	platform::core::SceneObject* shown = gui->ShowScreen(screen.Name, screen, layer, false);
	return shown != nullptr ? shown->GetComponent<AScreen>() : nullptr;
}

const GuiScreenType& FlowController::ScreenLayer()
{
	return GuiScreenType::Screen;
}

// An unknown or unopened name does nothing, which lets callers pass fixed lists of screens. With
// destroy set the screen is closed, otherwise it is hidden and kept for reuse.
void FlowController::Hide(std::string_view name, bool destroy)
{
	if (gui == nullptr)
	{
		return;
	}
	if (platform::core::Component* screen = gui->Find(name))
	{
		destroy ? gui->Close(screen->Object()) : gui->Hide(screen->Object(), false);
	}
}

bool FlowController::IsFocused(std::string_view name) const
{
	const platform::core::Component* top = gui != nullptr ? gui->TopScreen() : nullptr;
	// An open dialog takes the focus from the screens below it, so this is false while one is up,
	// even for the top screen's name.
	return TopDialog() == nullptr && top != nullptr && top->Object().Name() == name;
}

bool FlowController::IsFocused(std::string_view name, const GuiScreenType& layer) const
{
	// Looks at the top of one layer, so a screen can count as focused here while a screen of
	// another layer lies above it.
	const platform::core::Component* top = gui != nullptr ? gui->TopScreenOfType(layer) : nullptr;
	return TopDialog() == nullptr && top != nullptr && top->Object().Name() == name;
}

bool FlowController::IsFocused(const platform::core::Component& screen) const
{
	// Compares the component itself, not its name, so another instance with the same name does not
	// match.
	return TopDialog() == nullptr && gui != nullptr && gui->TopScreen() == &screen;
}

platform::core::Component* FlowController::TopDialog() const
{
	return gui != nullptr ? gui->TopDialog() : nullptr;
}

void FlowController::GoBack()
{
	if (platform::core::Component* dialog = TopDialog())
	{
		// The gui needs no check of its own: TopDialog can return a dialog only when the gui
		// exists.
		gui->Hide(dialog->Object(), false);
		return;
	}
	if (transition != nullptr)
	{
		// Reached with no dialog open. With two dialogs up, the first two calls hide one each and
		// the third runs Back.
		transition->Back();
	}
}

// Any code other than the two known ones leaves the screens and the transition unchanged.
void FlowController::CloseAll(int targetIndex)
{
	if (targetIndex == MetaSceneIndex)
	{
		// Entering the menu replaces whatever transition the match left, so Back cannot return to
		// a match screen.
		GoToMainMenu();
		Hide("ControlsOverlay");
		Hide("HUDMarkersOverlay", true);
		Hide("ObjectivesOverlay");
		Hide("SettingsOverlay");
		Hide("EndgameScreen", true);
		Hide("InventoryOverlay");
	}
	else if (targetIndex == MatchSceneIndex)
	{
		Hide("MainMenuScreen");
		Hide("UserRankWidget");
		Hide("CurrencyOverlay");
		// A meta state left current would run its Back (and the back button its click) inside the match.
		ShowBackButton(false);
		transition = nullptr;
	}
}

void FlowController::ClearScreens_Meta()
{
	// Closes the screens, not just hides them, so none outlives the scene it belongs to. The
	// current transition is not changed here.
	for (const char* screen : MetaScreens)
	{
		Hide(screen, true);
	}
}

void FlowController::ClearScreens_Gameplay()
{
	for (const char* screen : GameplayScreens)
	{
		Hide(screen, true);
	}
}

platform::render::Camera* FlowController::MainCamera()
{
	// The camera is looked up again whenever the handle yields nothing, for example after its
	// scene has gone. The result can still be null, so callers check it.
	if (mainCamera.Get() == nullptr)
	{
		mainCamera = platform::render::Camera::Main();
	}
	return mainCamera.Get();
}

void FlowController::SetMainCameraEnabled(bool on)
{
	if (platform::render::Camera* camera = MainCamera())
	{
		// Goes through the held handle, so switching on reaches the same camera that was switched
		// off while that camera exists.
		camera->SetEnabled(on);
	}
}

void FlowController::ShowBackButton(bool show)
{
	// The button may not exist in the current scene, in which case the request is dropped and not
	// remembered.
	if (BackButton* button = BackButton::Instance())
	{
		show ? button->Show() : button->Hide();
	}
}

void FlowController::OnEnable()
{
	// One handler serves both buttons and is kept as a member, because OnDisable needs the same
	// handler to remove it. It captures this, so it must be removed before the controller goes
	// away.
	backHandler = Event<>::Handler::FromCallable([this] { GoBack(); });
	BackButton::OnGoBack().Add(backHandler);
	CloseButton::OnClose().Add(backHandler);
}

void FlowController::OnDisable()
{
	BackButton::OnGoBack().Remove(backHandler);
	CloseButton::OnClose().Remove(backHandler);
}

void FlowController::Update()
{
	const platform::input::InputSystem* input = platform::input::InputSystem::Current();
	// Reacts to the press itself, so holding Escape does not step back on each frame.
	if (input == nullptr || !input->GetKeyDown(platform::input::Key::Escape))
	{
		return;
	}
	// Once the raid is over there is nothing to leave: Escape goes back from its end screens.
	if (appManager == nullptr || !appManager->IsInBattle() || appManager->IsRaidOver() || TopDialog() != nullptr)
	{
		// Escape goes back in the menus, after the raid has ended, or when a dialog is open. In a
		// running raid with no dialog it asks to quit instead, and pressing it again while that
		// question is the top dialog hides the question.
		GoBack();
	}
	else if (messages != nullptr)
	{
		// The lambda holds its own shared reference to the scene manager, so the manager is still
		// there when the player answers. It is known to be non-null here, as the condition above
		// sends a null one to GoBack.
		messages->QuitRaid([app = appManager] { app->LeaveRaid(); });
	}
}

} // namespace Zarnok::UI
