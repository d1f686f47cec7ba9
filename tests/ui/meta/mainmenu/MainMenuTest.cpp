/*
 * Drives the main menu and its overlays through the flow controller, using the shipped screen
 * documents and a scripted profile. A test prepares the profile, opens the menu, invokes button
 * events directly and steps the app so that the navigation takes effect. It then checks the flow
 * state, the layer a screen is on and the texts shown. Several tests keep a reference to a screen
 * across visits, relying on the gui to reuse the instance when it is shown again.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "tests/ui/meta/MetaTestSupport.h"
#include "tests/ui/meta/mainmenu/MenuTestSupport.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/meta/mainmenu/CurrencyOverlay.h"
#include "ui/meta/mainmenu/MainMenuScreen.h"
#include "ui/meta/mainmenu/MainMenuSlot.h"
#include "ui/meta/mainmenu/MainMenuTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Zarnok::UI::testing
{
namespace
{

using platform::ui::Button;
using platform::ui::Text;

/// The navigation fixture with the shipped templates of the main menu and its overlays over a scripted profile.
class MainMenuTest : public MetaFixture
{
protected:
	MainMenuTest()
	{
		RegisterMainMenuTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path screens =
			std::filesystem::path(source != nullptr ? source : ".") / "data" / "Screens";
		// Copying a file creates no folders, so the scratch directory must already contain
		// Screens. Overwriting lets the shipped document replace one of the same name that is
		// already there.
		for (const char* name : {"MainMenuScreen", "CurrencyOverlay", "MaterialsOverlay", "QuestScreen"})
		{
			std::filesystem::copy_file(screens / (std::string(name) + ".json"),
			                           scratch.Path() / "Screens" / (std::string(name) + ".json"),
			                           std::filesystem::copy_options::overwrite_existing);
		}
	}

	// Gives null both when the gui has no such screen and when the screen lacks the component, so
	// callers assert on the result.
	template <class T>
	T* Screen(std::string_view name) const
	{
		platform::core::Component* screen = gui->Find(name);
		return screen != nullptr ? screen->Object().GetComponent<T>() : nullptr;
	}
	// Can be called from any state, and repeatedly within a test, to return to the menu. It throws
	// because the fatal test assertions work only in functions that return void.
	MainMenuScreen& Menu()
	{
		flow->GoToMainMenu();
		app.Step();
		MainMenuScreen* menu = Screen<MainMenuScreen>("MainMenuScreen");
		if (menu == nullptr)
		{
			throw std::logic_error("the main menu did not open");
		}
		return *menu;
	}
	static MainMenuSlot& SlotOf(MainMenuScreen& menu, Zarnok::ItemType type)
	{
		for (const auto& slot : menu.slots)
		{
			// Unset entries in the list are skipped.
			if (slot && slot->itemType == type)
			{
				return *slot;
			}
		}
		throw std::logic_error("no slot view of the type");
	}
	// A missing child or label yields a text naming the path, so a failed comparison says what was
	// not found instead of crashing.
	static std::string TextAt(const platform::core::Component& root, const char* path)
	{
		const platform::core::Transform* child = root.GetTransform().Find(path);
		const Text* text = child != nullptr ? child->Object().GetComponent<Text>() : nullptr;
		return text != nullptr ? text->GetText() : "<no text at " + std::string(path) + ">";
	}

	MenuProfile profile;
};

TEST_F(MainMenuTest, TheSlotsShowWhatIsEquippedAndAnEmptyBackpackShowsTheEmptyView)
{
	profile.Add("BodyArmor_Light");
	profile.Equip("Weapon_Pistol_Glock_Shop", M::SlotType::RangeWeapon);
	profile.Equip("Melee_Knife", M::SlotType::MeleeWeapon);
	profile.Equip("BodyArmor_Light", M::SlotType::BodyArmor);
	MainMenuScreen& menu = Menu();

	ASSERT_EQ(menu.slots.size(), 4u) << "one slot view per equipment type";
	// The backpack is left out of the table because it is checked as the empty slot further down.
	const struct
	{
		Zarnok::ItemType Type;
		const char* DefId;
	} shown[] = {{Zarnok::ItemType::RangeWeapon, "Weapon_Pistol_Glock_Shop"},
	             {Zarnok::ItemType::MeleeWeapon, "Melee_Knife"},
	             {Zarnok::ItemType::BodyArmor, "BodyArmor_Light"}};
	for (const auto& [type, defId] : shown)
	{
		MainMenuSlot& slot = SlotOf(menu, type);
		EXPECT_FALSE(slot.IsEmpty()) << defId;
		EXPECT_EQ(slot.ShownDefId(), defId);
		// The expected text is the key itself, built from the definition id, such as
		// Items/Melee_Knife.
		EXPECT_EQ(slot.nameText->GetText(), std::string("Items/") + defId) << "the item's name key, localised";
		EXPECT_FALSE(slot.emptyView->ActiveSelf()) << defId;
		EXPECT_TRUE(slot.icon->Object().ActiveSelf()) << defId;
		EXPECT_FALSE(slot.selectedView->ActiveSelf()) << "built not selected";
	}
	MainMenuSlot& backpack = SlotOf(menu, Zarnok::ItemType::Backpack);
	EXPECT_TRUE(backpack.IsEmpty());
	EXPECT_TRUE(backpack.emptyView->ActiveSelf());
	EXPECT_FALSE(backpack.icon->Object().ActiveSelf());
	EXPECT_EQ(backpack.nameText->GetText(), "");

	// Build runs on every enable: equipping the backpack shows it the next time the menu is shown.
	profile.Equip("Backpack_Bag", M::SlotType::Backpack);
	flow->GoToShop();
	app.Step();
	Menu();
	EXPECT_EQ(backpack.ShownDefId(), "Backpack_Bag");
}

TEST_F(MainMenuTest, TheDroneLabelShowsTheChargesOverTheLimit)
{
	const int32_t limit = profile.Module<M::MatchResultsModule>().DroneChargesLimit();
	// The label texts below have the limit written into them, so another limit should stop the
	// test here with a clear reason.
	ASSERT_EQ(limit, 3) << "the shipped limit";
	SharedLogicCommand::MatchResultsModule::SetDroneChargesDEV(0);
	MainMenuScreen& menu = Menu();
	EXPECT_EQ(menu.droneCharges->GetText(), "0/3");

	// The change is made with the menu open, and the label is read only after leaving and
	// returning. The test therefore makes no claim about an update while the menu stays visible.
	SharedLogicCommand::MatchResultsModule::SetDroneChargesDEV(2);
	flow->GoToCraft();
	app.Step();
	Menu();
	EXPECT_EQ(menu.droneCharges->GetText(), "2/3");
}

TEST_F(MainMenuTest, TappingTheMeleeSlotOpensTheEquipmentScreenFilteredToMeleeWeapons)
{
	MainMenuScreen& menu = Menu();
	// Starts from another type, so the check below can pass only if the tap really wrote the melee
	// type.
	flow->SelectedModuleSlot = Zarnok::ItemType::RangeWeapon;
	SlotOf(menu, Zarnok::ItemType::MeleeWeapon).button->OnClick().Invoke();
	app.Step();
	EXPECT_EQ(flow->SelectedModuleSlot, Zarnok::ItemType::MeleeWeapon);
	// Opening the equipment screen from a slot has its own state, apart from the ToEquipment state
	// used by the loadout button.
	EXPECT_EQ(StateName(), "ToEquipment_FromSlots");
	EXPECT_EQ(TopScreenName(), "EquipmentScreen");
}

TEST_F(MainMenuTest, EveryMenuButtonOpensItsScreenThroughTheFlowController)
{
	const struct
	{
		const char* Path;
		const char* State;
		const char* Screen;
	} rows[] = {{"Menu/Shop", "ToShop", "ShopScreen"},
	            {"Menu/Premium", "ToPremiumShop", "PremiumShopScreen"},
	            {"Menu/Craft", "ToCraft", "CraftScreen"},
	            {"Menu/Loadout", "ToEquipment", "EquipmentScreen"},
	            {"Menu/Bestiary", "ToBestiary", "BestiaryScreen"},
	            {"Menu/Daily", "ToDailyRewards", "DailyActivitiesScreen"},
	            {"Menu/Quests", "ToQuestScreen", "QuestScreen"},
	            {"Menu/Ranks", "ToRankRewardsScreen", "RankRewardsScreen"}};
	for (const auto& row : rows)
	{
		// Going back to the menu before each row makes the rows independent of one another.
		MainMenuScreen& menu = Menu();
		ASSERT_EQ(StateName(), "ToMainMenu");
		const platform::core::Transform* child = menu.GetTransform().Find(row.Path);
		ASSERT_NE(child, nullptr) << row.Path;
		child->Object().GetComponent<Button>()->OnClick().Invoke();
		app.Step();
		EXPECT_EQ(StateName(), row.State) << row.Path;
		// Asks whether the screen is on some layer, not whether it is on top, so overlays above it
		// do not matter.
		EXPECT_NE(LayerOf(row.Screen), nullptr) << row.Screen << " is shown";
	}
	// After a visit the menu's buttons are bound once, not once per enable.
	MainMenuScreen& menu = Menu();
	// By now the menu has been opened nine times, eight in the loop and once more here. Binding on
	// each enable without removing the old listener would give nine.
	EXPECT_EQ(menu.shopButton->OnClick().ListenerCount(), 1);
	EXPECT_EQ(SlotOf(menu, Zarnok::ItemType::Backpack).button->OnClick().ListenerCount(), 1);
}

TEST_F(MainMenuTest, TheMainMenuShowsTheTopOverlaysOnTheOverlayLayer)
{
	Menu();
	// Layers are compared by address, so the result must be the very layer object and not an equal
	// copy.
	EXPECT_EQ(LayerOf("MainMenuScreen"), &GuiScreenType::Screen);
	EXPECT_EQ(LayerOf("CurrencyOverlay"), &GuiScreenType::Overlay);
	CurrencyOverlay* overlay = Screen<CurrencyOverlay>("CurrencyOverlay");
	ASSERT_NE(overlay, nullptr);
	EXPECT_EQ(TextAt(*overlay, "Soft/Count"), "1000") << "the new profile's soft currency";
	EXPECT_EQ(TextAt(*overlay, "Hard/Count"), "10");
}

TEST_F(MainMenuTest, BothCurrencyButtonsOpenThePremiumShopAndSettingsIsADialogOverTheMenu)
{
	Menu();
	CurrencyOverlay* overlay = Screen<CurrencyOverlay>("CurrencyOverlay");
	ASSERT_NE(overlay, nullptr);
	// The overlay pointer stays in use while the flow moves between the shop and the menu. Ending
	// each round at the menu also gives the settings part below its starting state.
	for (Button* button : {overlay->softShopButton.Get(), overlay->hardShopButton.Get()})
	{
		ASSERT_NE(button, nullptr);
		button->OnClick().Invoke();
		app.Step();
		EXPECT_EQ(StateName(), "ToPremiumShop");
		Menu();
	}
	overlay->settingsButton->OnClick().Invoke();
	app.Step();
	EXPECT_EQ(LayerOf("MetaSettingsScreen"), &GuiScreenType::Dialog);
	EXPECT_EQ(StateName(), "ToMainMenu") << "the settings dialog leaves the state";
	// Going back with a dialog open must close just that dialog; the checks below make sure it
	// neither changes the state nor opens another dialog.
	flow->GoBack();
	app.Step();
	EXPECT_EQ(LayerOf("MetaSettingsScreen"), nullptr) << "back hides the dialog";
	EXPECT_EQ(StateName(), "ToMainMenu");
	EXPECT_EQ(gui->TopDialog(), nullptr) << "back closed the dialog, it did not ask to quit";
}

TEST_F(MainMenuTest, TheLayoutSwitchesTheOptionalControlsOfTheCurrencyBar)
{
	Menu();
	CurrencyOverlay* overlay = Screen<CurrencyOverlay>("CurrencyOverlay");
	ASSERT_NE(overlay, nullptr);
	ASSERT_TRUE(overlay->interactablesGroup->ActiveSelf());
	overlay->SetLayout(false);
	EXPECT_FALSE(overlay->interactablesGroup->ActiveSelf());
	// Switching the group off leaves the button's own flag set. It is hidden through its parent,
	// so the two flags have to be checked separately.
	EXPECT_TRUE(overlay->settingsButton->Object().ActiveSelf()) << "the controls sit in the group";
	EXPECT_FALSE(overlay->settingsButton->Object().ActiveInHierarchy());
	EXPECT_TRUE(overlay->GetTransform().Find("Soft")->Object().ActiveInHierarchy()) << "the counters stay";
	overlay->SetLayout(true);
	EXPECT_TRUE(overlay->settingsButton->Object().ActiveInHierarchy());
}

TEST_F(MainMenuTest, MatchmakingPutsAwayTheOptionalControlsAndTheRankWidgetAndTheMainMenuBringsThemBack)
{
	Menu();
	CurrencyOverlay* overlay = Screen<CurrencyOverlay>("CurrencyOverlay");
	ASSERT_NE(overlay, nullptr);
	// Makes sure the widget is shown beforehand; otherwise its absence during matchmaking would
	// prove nothing.
	ASSERT_NE(LayerOf("UserRankWidget"), nullptr);

	flow->GoToMatchMaking();
	app.Step();
	EXPECT_FALSE(overlay->interactablesGroup->ActiveSelf());
	// The currency overlay itself stays up and just its optional group is switched off, while the
	// rank widget is hidden as a whole.
	EXPECT_NE(LayerOf("CurrencyOverlay"), nullptr) << "the counters stay in matchmaking";
	EXPECT_EQ(LayerOf("UserRankWidget"), nullptr);

	flow->GoBack();
	app.Step();
	EXPECT_EQ(StateName(), "ToMainMenu");
	EXPECT_TRUE(overlay->interactablesGroup->ActiveSelf());
	EXPECT_NE(LayerOf("UserRankWidget"), nullptr);
}

TEST_F(MainMenuTest, AMaterialCountChangedWhileTheOverlayIsHiddenIsRightWhenShownAgain)
{
	Menu();
	flow->GoToEquipment();
	app.Step();
	ASSERT_NE(LayerOf("MaterialsOverlay"), nullptr);
	// This pointer is kept while the overlay is hidden and read again at the end, so it relies on
	// hiding not destroying the screen.
	platform::core::Component* overlay = gui->Find("MaterialsOverlay");
	EXPECT_EQ(TextAt(*overlay, "MetalScrap/Count"), "0");
	profile.Add("Material_MetalScrap");
	EXPECT_EQ(TextAt(*overlay, "MetalScrap/Count"), "1") << "a change while shown is written at once";
	EXPECT_EQ(TextAt(*overlay, "PistolPart/Count"), "0") << "another item's change is ignored";

	flow->GoBack();
	app.Step();
	// Confirms that the overlay is really hidden, so the next two additions happen while it cannot
	// show them.
	ASSERT_EQ(LayerOf("MaterialsOverlay"), nullptr);
	profile.Add("Material_MetalScrap");
	profile.Add("Material_PistolPart");
	flow->GoToEquipment();
	app.Step();
	// The scrap count was 1 before hiding and one was added since, giving 2; the pistol part goes
	// from 0 to 1. An overlay that refreshed only on changes it saw while shown would still read 1
	// and 0.
	EXPECT_EQ(TextAt(*overlay, "MetalScrap/Count"), "2");
	EXPECT_EQ(TextAt(*overlay, "PistolPart/Count"), "1");
}

} // namespace
} // namespace Zarnok::UI::testing
