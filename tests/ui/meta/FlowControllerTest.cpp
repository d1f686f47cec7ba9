/*
 * Drives the flow controller through the menu, match and loading screens and checks the state
 * name, the top full screen, the layer of each overlay and the back button. A table of rows covers
 * the plain transitions: reach a starting point, enter, check, go back, check again. The other
 * tests cover dialogs, the Escape key, the two buttons and the clearing of screens between scenes.
 * They tell a hidden screen, which has no layer but is still open, from a closed one, which is
 * gone from the open screens too.
 */
#include "ui/meta/FlowController.h"

#include "MetaTestSupport.h"
#include "platform/input/InputSystem.h"
#include "ui/meta/NavigationButtons.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zarnok::UI
{
namespace
{

using testing::MetaFixture;
using Layers = std::vector<std::pair<std::string, const GuiScreenType*>>;

// Layers are told apart by the address of their GuiScreenType object, so tests compare pointers. A
// null pointer means the screen is not shown on any layer.
const GuiScreenType* const OverlayLayer = &GuiScreenType::Overlay;
const GuiScreenType* const DialogLayer = &GuiScreenType::Dialog;

/// One row of the navigation: how it is reached, what it shows, and where its back action leads.
struct Row
{
	// Only labels the row in failure messages. The lambdas below do the navigating, so a wrong
	// label changes no result.
	std::string entry;
	std::function<void(FlowController&)> before;
	std::function<void(FlowController&)> enter;
	std::string state;
	/// The top full screen after entering.
	std::string top;
	/// Screens shown after entering, each on its layer.
	Layers shown;
	/// Screens no longer shown after entering.
	std::vector<std::string> hidden;
	/// The back button after entering; none: unchanged by the entry.
	std::optional<bool> backButton;
	/// After the back action: the state, the top full screen and the screens no longer shown.
	std::string backState;
	// An empty name means that no full screen is shown, as in the match rows, where only overlays
	// and dialogs are up.
	std::string backTop;
	std::vector<std::string> hiddenAfterBack;
};

// For rows that enter directly after all windows were closed, with no screen underneath.
void Nothing(FlowController& /*flow*/) {}
void FromMainMenu(FlowController& flow)
{
	flow.GoToMainMenu();
}
void FromSettings(FlowController& flow)
{
	flow.GoToGameplaySettings();
}

// Fields are filled by position, so a new one in Row shifts every entry here. A row lists only
// what its transition changes. Going back from GoToEquipment, for example, hides MaterialsOverlay
// and EquipmentScreen, but CurrencyOverlay is not listed as hidden, since the main menu shows it
// as well.
std::vector<Row> Rows()
{
	// The pair of overlays shared by the equipment and disassembling rows. Craft and the premium
	// shop list MaterialsOverlay alone.
	const Layers money{{"CurrencyOverlay", OverlayLayer}, {"MaterialsOverlay", OverlayLayer}};
	// ShowModulesEquipment appears twice because the same call enters a different state depending
	// on where it was made, and back has to return to that same state. In the rows for the fake
	// ads, the inventory and the settings, the state after back equals the state after entering:
	// back only puts the screen away. Overlays and dialogs leave the top full screen alone, so the
	// user profile row still expects MainMenuScreen there. Back from the summary leads onward to
	// the end-of-match screen.
	return {
		{"GoToEquipment", FromMainMenu, [](FlowController& f) { f.GoToEquipment(); }, "ToEquipment",
	     "EquipmentScreen", money, {"UserRankWidget", "MainMenuScreen"}, true, "ToMainMenu", "MainMenuScreen",
	     {"MaterialsOverlay", "EquipmentScreen"}},
		{"GoToEquipment_FromSlots", FromMainMenu, [](FlowController& f) { f.GoToEquipment_FromSlots(); },
	     "ToEquipment_FromSlots", "EquipmentScreen", money, {"UserRankWidget"}, true, "ToMainMenu", "MainMenuScreen",
	     {"MaterialsOverlay"}},
		{"GoToEquipment_FromCraft", [](FlowController& f) { f.GoToCraft(); },
	     [](FlowController& f) { f.GoToEquipment_FromCraft(); }, "ToEquipment_FromCraft", "EquipmentScreen", money,
	     {"CraftScreen"}, true, "ToCraft", "CraftScreen", {"EquipmentScreen"}},
		{"ShowModulesEquipment (all items)", [](FlowController& f) { f.GoToEquipment(); },
	     [](FlowController& f) { f.ShowModulesEquipment(); }, "ToEquipmentModulesOverlay_FromEquipmentScreen",
	     "EquipmentScreenModulesOverlay", {}, {"EquipmentScreen"}, std::nullopt, "ToEquipment", "EquipmentScreen",
	     {"EquipmentScreenModulesOverlay"}},
		{"ShowModulesEquipment (one slot)", [](FlowController& f) { f.GoToEquipment_FromSlots(); },
	     [](FlowController& f) { f.ShowModulesEquipment(); }, "ToEquipmentModulesOverlay_FromSlots",
	     "EquipmentScreenModulesOverlay", {}, {"EquipmentScreen"}, std::nullopt, "ToEquipment_FromSlots",
	     "EquipmentScreen", {"EquipmentScreenModulesOverlay"}},
		{"GoToDisassembling_FromEquipment", [](FlowController& f) { f.GoToEquipment(); },
	     [](FlowController& f) { f.GoToDisassembling_FromEquipment(); }, "ToDisassembling_FromEquipment",
	     "DisassembleScreen", money, {"EquipmentScreen"}, true, "ToEquipment", "EquipmentScreen",
	     {"DisassembleScreen"}},
		{"GoToCraft", FromMainMenu, [](FlowController& f) { f.GoToCraft(); }, "ToCraft", "CraftScreen",
	     {{"MaterialsOverlay", OverlayLayer}}, {"UserRankWidget", "MainMenuScreen"}, true, "ToMainMenu",
	     "MainMenuScreen", {"MaterialsOverlay", "CraftScreen"}},
		{"GoToShop", FromMainMenu, [](FlowController& f) { f.GoToShop(); }, "ToShop", "ShopScreen", {},
	     {"MainMenuScreen"}, true, "ToMainMenu", "MainMenuScreen", {"ShopScreen"}},
		{"GoToShop_ShowLootTab", FromMainMenu, [](FlowController& f) { f.GoToShop_ShowLootTab(); }, "ToShop",
	     "ShopScreen", {}, {}, true, "ToMainMenu", "MainMenuScreen", {"ShopScreen"}},
		{"GoToPremiumShop", FromMainMenu, [](FlowController& f) { f.GoToPremiumShop(); }, "ToPremiumShop",
	     "PremiumShopScreen", {{"MaterialsOverlay", OverlayLayer}}, {"UserRankWidget"}, true, "ToMainMenu",
	     "MainMenuScreen", {"MaterialsOverlay"}},
		{"GoToPremiumShop_FromIngameShop", [](FlowController& f) { f.GoToShop(); },
	     [](FlowController& f) { f.GoToPremiumShop_FromIngameShop(); }, "ToPremiumShop_FromIngameShop",
	     "PremiumShopScreen", {{"MaterialsOverlay", OverlayLayer}}, {"ShopScreen"}, true, "ToShop", "ShopScreen",
	     {"MaterialsOverlay", "PremiumShopScreen"}},
		{"GoToBestiary", FromMainMenu, [](FlowController& f) { f.GoToBestiary(); }, "ToBestiary", "BestiaryScreen",
	     {}, {"UserRankWidget"}, true, "ToMainMenu", "MainMenuScreen", {"BestiaryScreen"}},
		{"GoToDaily", FromMainMenu, [](FlowController& f) { f.GoToDaily(); }, "ToDailyRewards",
	     "DailyActivitiesScreen", {}, {"UserRankWidget"}, true, "ToMainMenu", "MainMenuScreen",
	     {"DailyActivitiesScreen"}},
		{"ToQuestScreen", FromMainMenu, [](FlowController& f) { f.ToQuestScreen(); }, "ToQuestScreen", "QuestScreen",
	     {}, {"UserRankWidget"}, true, "ToMainMenu", "MainMenuScreen", {"QuestScreen"}},
		{"GoToRankRewards", FromMainMenu, [](FlowController& f) { f.GoToRankRewards(); }, "ToRankRewardsScreen",
	     "RankRewardsScreen", {}, {"UserRankWidget"}, true, "ToMainMenu", "MainMenuScreen", {"RankRewardsScreen"}},
		{"GoToMatchMaking", FromMainMenu, [](FlowController& f) { f.GoToMatchMaking(); }, "ToMatchMaking",
	     "MatchmakingScreen", {{"CurrencyOverlay", OverlayLayer}}, {"UserRankWidget"}, true, "ToMainMenu",
	     "MainMenuScreen", {"MatchmakingScreen"}},
		{"GoToUserProfile", FromMainMenu, [](FlowController& f) { f.GoToUserProfile(); }, "ToUserProfile",
	     "MainMenuScreen", {{"UserProfileScreen", OverlayLayer}}, {}, std::nullopt, "ToMainMenu", "MainMenuScreen",
	     {"UserProfileScreen"}},
		{"GoToFakeAdsOverlay", FromMainMenu, [](FlowController& f) { f.GoToFakeAdsOverlay(); }, "ToFakeAdsOverlay",
	     "MainMenuScreen", {{"FakeAdsOverlay", OverlayLayer}}, {}, std::nullopt, "ToFakeAdsOverlay",
	     "MainMenuScreen", {"FakeAdsOverlay"}},
		{"GoToGameplayInventory", Nothing, [](FlowController& f) { f.GoToGameplayInventory(); },
	     "ToGameplayInventory", "", {{"InventoryOverlay", OverlayLayer}}, {}, std::nullopt, "ToGameplayInventory",
	     "", {"InventoryOverlay"}},
		{"GoToGameplaySettings", Nothing, [](FlowController& f) { f.GoToGameplaySettings(); }, "ToGameplaySettings",
	     "", {{"SettingsOverlay", DialogLayer}}, {}, std::nullopt, "ToGameplaySettings", "", {"SettingsOverlay"}},
		{"GoToCameraTurming_FromSettings", FromSettings,
	     [](FlowController& f) { f.GoToCameraTurming_FromSettings(); }, "ToCameraTurming_FromSettings", "",
	     {{"CameraTuningOverlay", OverlayLayer}}, {"SettingsOverlay"}, std::nullopt, "ToGameplaySettings", "",
	     {"CameraTuningOverlay"}},
		{"GoToShootingTuning_FromSettings", FromSettings,
	     [](FlowController& f) { f.GoToShootingTuning_FromSettings(); }, "ToShootingTuning_FromSettings", "",
	     {{"ShootingTuningOverlay", OverlayLayer}}, {"SettingsOverlay"}, std::nullopt, "ToGameplaySettings", "",
	     {"ShootingTuningOverlay"}},
		{"GoToGameplayCheats_FromSettings", FromSettings,
	     [](FlowController& f) { f.GoToGameplayCheats_FromSettings(); }, "ToGameplayCheats_FromSettings", "",
	     {{"GameplayCheatsOverlay", OverlayLayer}}, {"SettingsOverlay"}, std::nullopt, "ToGameplaySettings", "",
	     {"GameplayCheatsOverlay"}},
		{"GoToSummaryWindow", [](FlowController& f) { f.Show<"InventoryOverlay">(GuiScreenType::Overlay); },
	     [](FlowController& f) { f.GoToSummaryWindow(); }, "ToSummaryOverlay", "SummaryOverlay", {},
	     {"InventoryOverlay"}, std::nullopt, "ToEndgameWindow", "EndgameScreen", {"SummaryOverlay"}},
	};
}

class FlowControllerTest : public MetaFixture
{
protected:
	FlowControllerTest()
	{
		// The button registers itself as the static instance, which the controller's transitions
		// then show and hide.
		platform::core::SceneObject& object = platform::core::SceneObject::Create("BackButton");
		object.AddComponent<BackButton>();
	}
	~FlowControllerTest() override
	{
		// The instance outlives a test unless it is destroyed here. A leftover would make the next
		// fixture's button the second one, and a second button destroys itself.
		if (BackButton* button = BackButton::Instance())
		{
			platform::core::EngineObject::Destroy(button->Object());
			// Destruction takes effect during a step, so one is run while the app of the base
			// fixture still exists.
			app.Step();
		}
	}

	// Uses the instance without a null check. That holds because the constructor makes a button
	// and the tests leave the first one alive.
	bool BackButtonShown() const { return BackButton::Instance()->Object().ActiveSelf(); }

	void ExpectShown(const Layers& shown, const std::string& when) const
	{
		for (const auto& [name, layer] : shown)
		{
			// Fails both for a screen that is not shown and for one that is shown on the wrong
			// layer.
			EXPECT_EQ(LayerOf(name), layer) << name << " " << when;
		}
	}
	void ExpectHidden(const std::vector<std::string>& names, const std::string& when) const
	{
		for (const std::string& name : names)
		{
			// Having no layer covers hidden and closed screens alike. Tests that care about the
			// difference ask IsOpen as well.
			EXPECT_EQ(LayerOf(name), nullptr) << name << " is still shown " << when;
		}
	}

	// Press and release are sent in separate steps, so that the controller sees the key go down in
	// one frame and the next call counts as a new press.
	void PressEscape()
	{
		input.QueueEvent(platform::input::KeyEvent{platform::input::Key::Escape, true});
		app.Step();
		input.QueueEvent(platform::input::KeyEvent{platform::input::Key::Escape, false});
		app.Step();
	}

	platform::input::InputSystem input;
};

TEST_F(FlowControllerTest, EveryTransitionShowsItsScreensOnTheirLayersAndBackLeadsToItsParent)
{
	for (const Row& row : Rows())
	{
		SCOPED_TRACE(row.entry);
		// Screens left over from the previous row would otherwise satisfy or break the checks of
		// this one.
		gui->CloseAllWindows();
		row.before(*flow);
		row.enter(*flow);
		EXPECT_EQ(StateName(), row.state);
		EXPECT_EQ(TopScreenName(), row.top);
		ExpectShown(row.shown, "after entering");
		ExpectHidden(row.hidden, "after entering");
		// A row without a value makes no claim about the button, because its entry leaves it as
		// the starting point had it.
		if (row.backButton)
		{
			EXPECT_EQ(BackButtonShown(), *row.backButton);
		}

		flow->GoBack();
		EXPECT_EQ(StateName(), row.backState) << "after back";
		EXPECT_EQ(TopScreenName(), row.backTop) << "after back";
		ExpectHidden(row.hiddenAfterBack, "after back");
		// Checks shared by the rows that end on the main menu, kept here so that the table need
		// not repeat them.
		if (row.backState == "ToMainMenu")
		{
			EXPECT_FALSE(BackButtonShown()) << "the main menu hides the back button";
			ExpectShown({{"CurrencyOverlay", OverlayLayer}, {"UserRankWidget", OverlayLayer}}, "on the main menu");
		}
	}
}

TEST_F(FlowControllerTest, BackFromEquipmentAfterCraftingForgetsTheCraftedItem)
{
	flow->GoToCraft();
	// Set by hand in place of real crafting. The back action of the state entered next has to
	// clear it, or the equipment screen could later be opened with an old item.
	flow->LastCraftedItemDefId = "AK_Recipe";
	flow->GoToEquipment_FromCraft();
	flow->GoBack();
	EXPECT_EQ(flow->LastCraftedItemDefId, "");
	EXPECT_EQ(StateName(), "ToCraft");
}

TEST_F(FlowControllerTest, TheUserProfileIsClosedAndTheFakeAdsOverlayTooOnBack)
{
	flow->GoToMainMenu();
	flow->GoToUserProfile();
	flow->GoBack();
	// The table only proves that the profile is no longer shown. IsOpen proves that it was removed
	// as well.
	EXPECT_FALSE(IsOpen("UserProfileScreen")) << "closed, not kept";
	flow->GoToFakeAdsOverlay();
	flow->GoBack();
	EXPECT_FALSE(IsOpen("FakeAdsOverlay"));
}

TEST_F(FlowControllerTest, TheEndgameWindowLeadsToTheMetaSceneOnBack)
{
	flow->GoToEndgameWindow();
	EXPECT_EQ(StateName(), "ToEndgameWindow");
	EXPECT_EQ(TopScreenName(), "EndgameScreen");
	flow->GoBack();
	// The end-of-match screen has no parent screen. Its back action asks the app manager for the
	// meta scene, and the test manager counts the request.
	EXPECT_EQ(appManager->metaLoads, 1);
}

TEST_F(FlowControllerTest, TheMercenaryShopIsADialogOverTheCurrentStateAndBackHidesItFirst)
{
	flow->GoToMainMenu();
	flow->GoToEquipment();
	// Opening the shop leaves the state name alone, so the dialog needs a back step of its own:
	// the first back hides it, the second leaves the equipment state for the main menu.
	flow->GoToMercenaryShop();
	EXPECT_EQ(StateName(), "ToEquipment");
	EXPECT_EQ(LayerOf("MercsShopScreen"), DialogLayer);
	// AScreen is the base type, so this finds a dialog of whatever screen class. A derived type
	// acts as a filter.
	EXPECT_NE(flow->GetDialog<AScreen>(), nullptr);
	EXPECT_FALSE(flow->IsFocused("EquipmentScreen")) << "a dialog is on top";
	flow->GoBack();
	EXPECT_EQ(LayerOf("MercsShopScreen"), nullptr);
	EXPECT_EQ(StateName(), "ToEquipment") << "the first back only hid the dialog";
	EXPECT_TRUE(flow->IsFocused("EquipmentScreen"));
	flow->GoBack();
	EXPECT_EQ(StateName(), "ToMainMenu");
}

TEST_F(FlowControllerTest, GetDialogOfAnotherTypeIsNone)
{
	flow->GoToMercenaryShop();
	// The mercenary shop is a CountingScreen in these tests, so this type matches it while the
	// message box type does not.
	EXPECT_NE(flow->GetDialog<testing::CountingScreen>(), nullptr);
	EXPECT_EQ(flow->GetDialog<GenericRichMessageBoxScreen>(), nullptr);
	flow->GoBack();
	EXPECT_EQ(flow->GetDialog<AScreen>(), nullptr) << "no dialog open";
}

TEST_F(FlowControllerTest, EscapeOnTheMainMenuOpensTheQuitDialogAndEscapeAgainHidesIt)
{
	flow->GoToMainMenu();
	PressEscape();
	auto* box = flow->GetDialog<GenericRichMessageBoxScreen>();
	ASSERT_NE(box, nullptr) << "the quit-app dialog";
	EXPECT_EQ(box->Object().Name(), "GenericRichMessageBoxScreen");
	EXPECT_EQ(gui->Screens().size(), 4u) << "main menu, two overlays and one box";
	// An open dialog takes the key before the main menu does. Without that order, each press would
	// stack another quit dialog.
	PressEscape();
	EXPECT_EQ(flow->GetDialog<GenericRichMessageBoxScreen>(), nullptr) << "hidden, not a second box";
	EXPECT_EQ(StateName(), "ToMainMenu");
	EXPECT_EQ(TopScreenName(), "MainMenuScreen");
}

TEST_F(FlowControllerTest, EscapeAfterTheRaidIsOverGoesBackFromItsSummaryInsteadOfOfferingToLeave)
{
	appManager->inBattle = true;
	// Being in battle alone makes Escape offer to leave the raid. This flag turns the key back
	// into an ordinary back action.
	appManager->raidOver = true;
	flow->GoToSummaryWindow();
	ASSERT_EQ(StateName(), "ToSummaryOverlay");
	PressEscape();
	EXPECT_EQ(flow->GetDialog<GenericRichMessageBoxScreen>(), nullptr) << "no quit-raid dialog";
	EXPECT_EQ(StateName(), "ToEndgameWindow") << "the summary's back";
	// raidsLeft counts the raids that were left, not those remaining, so 0 means that nobody
	// abandoned this one.
	EXPECT_EQ(appManager->raidsLeft, 0);
	// The state is now ToEndgameWindow, so this press runs its back action and loads the meta
	// scene.
	PressEscape();
	EXPECT_EQ(appManager->metaLoads, 1) << "the end-of-match screen's back";
}

TEST_F(FlowControllerTest, EscapeInAMatchOpensTheQuitRaidDialogWhoseConfirmLeavesTheRaid)
{
	appManager->inBattle = true;
	// Gives the match an overlay that a back action would hide. Finding it still on its layer
	// proves that Escape did not go back.
	flow->GoToGameplayInventory();
	PressEscape();
	EXPECT_EQ(StateName(), "ToGameplayInventory") << "no back action in a match";
	EXPECT_EQ(LayerOf("InventoryOverlay"), OverlayLayer);
	auto* box = flow->GetDialog<GenericRichMessageBoxScreen>();
	ASSERT_NE(box, nullptr);
	PressEscape();
	EXPECT_EQ(flow->GetDialog<GenericRichMessageBoxScreen>(), nullptr) << "Escape hides the open dialog";
	EXPECT_EQ(appManager->metaLoads, 0);
	EXPECT_EQ(LayerOf("InventoryOverlay"), OverlayLayer);

	PressEscape();
	// Fetched again, because the box from the first press has been hidden since and need not be
	// the one now open.
	box = flow->GetDialog<GenericRichMessageBoxScreen>();
	ASSERT_NE(box, nullptr);
	// The A button confirms. It reports the raid as left to the app manager and does not load the
	// meta scene itself, so metaLoads stays at 0.
	box->OnPressA();
	EXPECT_EQ(appManager->raidsLeft, 1) << "the hero's death, not a bare scene switch";
	EXPECT_EQ(appManager->metaLoads, 0);
}

TEST_F(FlowControllerTest, BackAndCloseButtonsRunTheBackActionOnlyWhileTheControllerIsEnabled)
{
	flow->GoToMainMenu();
	flow->GoToBestiary();
	// Both buttons reach the controller through static entry points, so no button object has to be
	// clicked. The bestiary is entered again before each, since its back action ends on the main
	// menu.
	BackButton::OnGoBack().Raise();
	EXPECT_EQ(StateName(), "ToMainMenu");
	flow->GoToBestiary();
	CloseButton::InvokeClick();
	EXPECT_EQ(StateName(), "ToMainMenu");

	flow->GoToBestiary();
	// Disabling has to cut off both paths. A controller that kept listening to either one would
	// leave the ToBestiary state.
	flow->SetEnabled(false);
	BackButton::OnGoBack().Raise();
	CloseButton::InvokeClick();
	EXPECT_EQ(StateName(), "ToBestiary");
}

TEST_F(FlowControllerTest, ASecondBackButtonDestroysItself)
{
	BackButton* first = BackButton::Instance();
	platform::core::SceneObject& second = platform::core::SceneObject::Create("BackButton2");
	second.AddComponent<BackButton>();
	// A handle can be asked whether its object still lives, where a plain pointer would dangle
	// after the step below. The second button is destroyed during that step, so the object still
	// exists here.
	const platform::core::Handle<platform::core::SceneObject> secondHandle(&second);
	app.Step();
	EXPECT_EQ(BackButton::Instance(), first);
	EXPECT_FALSE(secondHandle.IsAlive());
}

TEST_F(FlowControllerTest, CloseAllBeforeTheMatchPutsAwayTheMenuAndLeavesTheMetaState)
{
	flow->GoToMainMenu();
	flow->GoToMatchMaking();
	ASSERT_TRUE(BackButtonShown());
	// The argument is the index of the scene about to start: 1 stands for the match, 2 for the
	// meta scene, and other values are ignored.
	flow->CloseAll(1);
	ExpectHidden({"MainMenuScreen", "UserRankWidget", "CurrencyOverlay"}, "in the match");
	EXPECT_FALSE(BackButtonShown());
	// No state remains after this, so the back action below has nothing to run and cannot bring
	// the main menu up over the match.
	EXPECT_EQ(flow->Current(), nullptr);
	flow->GoBack();
	EXPECT_EQ(StateName(), "") << "no meta back action runs in the match";
	ExpectHidden({"MainMenuScreen"}, "after a back action in the match");
}

TEST_F(FlowControllerTest, CloseAllBeforeTheMetaSceneReturnsToTheMainMenuAndClosesTheMatchScreens)
{
	// Builds up a mix of match screens: a settings dialog, two overlays and the end-of-match
	// screen. Some of them are closed by the call below and others only hidden.
	flow->GoToGameplaySettings();
	flow->Show<"ControlsOverlay">(GuiScreenType::Overlay);
	flow->Show<"HUDMarkersOverlay">(GuiScreenType::Overlay);
	flow->GoToEndgameWindow();
	flow->CloseAll(2);
	EXPECT_EQ(StateName(), "ToMainMenu");
	EXPECT_EQ(TopScreenName(), "MainMenuScreen");
	EXPECT_FALSE(IsOpen("HUDMarkersOverlay"));
	EXPECT_FALSE(IsOpen("EndgameScreen"));
	// Still open but without a layer, so it can be shown again in the next match.
	// HUDMarkersOverlay and EndgameScreen are removed outright.
	EXPECT_TRUE(IsOpen("ControlsOverlay")) << "hidden, kept";
	ExpectHidden({"ControlsOverlay", "SettingsOverlay"}, "in the meta scene");
}

TEST_F(FlowControllerTest, CloseAllWithAnyOtherIndexChangesNothing)
{
	flow->GoToMainMenu();
	flow->GoToShop();
	// These values lie directly on either side of the two handled indices, 1 and 2.
	for (int index : {0, 3})
	{
		flow->CloseAll(index);
		EXPECT_EQ(StateName(), "ToShop");
		EXPECT_EQ(TopScreenName(), "ShopScreen");
		EXPECT_TRUE(BackButtonShown());
	}
}

TEST_F(FlowControllerTest, ClearingAScenesScreensClosesItsOwnAndKeepsTheOthers)
{
	flow->GoToMainMenu();
	flow->GoToShop();
	// A match overlay shown among menu screens, so that each of the two clearing calls has
	// something it must leave alone.
	flow->Show<"ControlsOverlay">(GuiScreenType::Overlay);
	flow->ClearScreens_Meta();
	EXPECT_FALSE(IsOpen("MainMenuScreen"));
	EXPECT_FALSE(IsOpen("CurrencyOverlay"));
	EXPECT_FALSE(IsOpen("UserRankWidget"));
	EXPECT_TRUE(IsOpen("ShopScreen")) << "not a meta-scene screen";
	EXPECT_TRUE(IsOpen("ControlsOverlay"));
	flow->ClearScreens_Gameplay();
	EXPECT_FALSE(IsOpen("ControlsOverlay"));
	// ShopScreen is in neither scene's set and therefore outlives both calls.
	EXPECT_TRUE(IsOpen("ShopScreen"));
}

TEST_F(FlowControllerTest, TheSceneLoadingWindowIsOnTheLoadingLayer)
{
	AScreen* loading = flow->ShowSceneLoading(true);
	ASSERT_NE(loading, nullptr);
	EXPECT_EQ(LayerOf("SceneLoadingWindow"), &GuiScreenType::Loading);
	// Passing false hides the window and returns null, so a caller cannot keep the screen from
	// this call.
	EXPECT_EQ(flow->ShowSceneLoading(false), nullptr);
	EXPECT_EQ(LayerOf("SceneLoadingWindow"), nullptr);
	flow->ShowLoading(true);
	// The general loading window is a different screen on the dialog layer, while the scene
	// loading window has the loading layer.
	EXPECT_EQ(LayerOf("GenericLoadingWindow"), DialogLayer);
	flow->ShowLoading(false);
	EXPECT_EQ(LayerOf("GenericLoadingWindow"), nullptr);
}

} // namespace
} // namespace Zarnok::UI
