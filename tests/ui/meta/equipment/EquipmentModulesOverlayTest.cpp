/*
 * Covers the screen where modules are fitted into a weapon. Two selections meet there, the
 * weapon's slot and the module picked from the list, and together they decide whether the button
 * offers to equip, unequip or swap, or whether a blocker text says why not. The tests open the
 * screen by tapping a slot on the equipment screen, change either selection by taps, and press the
 * button. They then compare the recorded commands with the redrawn widgets, clearing the session
 * before a press so that earlier commands do not count.
 */
#include "ui/meta/equipment/EquipmentModulesOverlay.h"

#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/meta/equipment/EquipmentTestFixture.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentItemWidget.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentModulesItemsPanel.h"
#include "ui/meta/equipment/EquipmentScreenItemFactory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Zarnok::UI::testing
{
namespace
{

using Zarnok::WeaponModuleType;

/// The rifle fixture with a new magazine too; the fitting screen is opened by a tap on one of the rifle's slots on
/// the equipment screen.
class ModulesFittingTest : public RifleFixture
{
protected:
	// The base fixture is built with patch before this body runs, so the modules below are given
	// over definitions that are already changed. The default is an empty function.
	explicit ModulesFittingTest(const std::function<void(Zarnok::Definitions&)>& patch = {}) : RifleFixture(patch)
	{
		ProfileSession::Give("WeaponModule_MagazineCommon", 1);
		magazine = session.Newest("WeaponModule_MagazineCommon");
		// No muzzle is given here, so the rifle fixture must already own one. The magazine is
		// given just above and is therefore still new when a test begins.
		muzzle = session.Newest("WeaponModule_MuzzleCommon");
		session.Clear();
	}

	/// Taps the weapon's slot of the kind on the equipment screen's info box; the facade log starts empty there.
	EquipmentModulesOverlay& OpenAt(const std::string& weapon, WeaponModuleType kind)
	{
		EquipmentScreen& screen = OpenAll();
		Tap(*screen.itemsFactory, weapon);
		const int32_t slot = SlotOf(weapon, kind);
		// Checked ahead of the cast to size_t, where a negative slot would turn into a huge index.
		EXPECT_GE(slot, 0);
		session.Clear();
		screen.infoBox->modulesWidgetsInstances[static_cast<std::size_t>(slot)]->button->Press();
		auto* overlay = dynamic_cast<EquipmentModulesOverlay*>(gui->Find("EquipmentModulesOverlay"));
		EXPECT_NE(overlay, nullptr);
		return *overlay;
	}
	// Works on the weapon box of the fitting screen itself, so it changes the slot without leaving
	// the screen.
	static void TapSlot(EquipmentModulesOverlay& overlay, int32_t slot)
	{
		overlay.weaponInfoBox->modulesWidgetsInstances[static_cast<std::size_t>(slot)]->button->Press();
	}
	// The ids and the widgets run in the same order, so the position of the id is also the
	// position of its widget. A failed ASSERT leaves this helper but not the calling test, which
	// goes on with the old selection.
	static void Pick(EquipmentModulesOverlay& overlay, const std::string& allocatedId)
	{
		const auto& ids = overlay.modulesPanel->DisplayedItemsAllocatedIds();
		const auto found = std::find(ids.begin(), ids.end(), allocatedId);
		ASSERT_NE(found, ids.end()) << allocatedId;
		platform::ui::PointerEventData click;
		overlay.modulesPanel->Widgets()[static_cast<std::size_t>(found - ids.begin())]->toggle->OnPointerClick(click);
	}
	static void ChooseType(EquipmentModulesOverlay& overlay, WeaponModuleType type)
	{
		// A type that no toggle carries clicks nothing and leaves the list as it was.
		for (const auto& config : overlay.modulesPanel->togglesConfigs)
		{
			if (config.moduleType == type)
			{
				platform::ui::PointerEventData click;
				config.toggle->OnPointerClick(click);
			}
		}
	}
	// A hidden button gives an empty string, so one comparison covers both its visibility and its
	// label. Blocker does the same for the blocker text.
	static std::string Action(const EquipmentModulesOverlay& overlay)
	{
		return overlay.equipButton->Object().ActiveSelf() ? std::string(overlay.actionButtonText->GetText()) : "";
	}
	static std::string Blocker(const EquipmentModulesOverlay& overlay)
	{
		return overlay.actionBlockerText->Object().ActiveSelf() ? std::string(overlay.actionBlockerText->GetText())
		                                                        : "";
	}

	std::string magazine;
	std::string muzzle;
};

TEST_F(ModulesFittingTest, ASlotTapOpensTheScreenOnThatSlotWithItsKindListedAndTheFirstFittingPicked)
{
	// The magazine has to be new at this point, or the seen checks below would prove nothing.
	ASSERT_TRUE(session.Equipment().IsNew(magazine));
	EquipmentModulesOverlay& overlay = OpenAt(rifle, WeaponModuleType::Magazine);
	EXPECT_EQ(TopScreenName(), "EquipmentModulesOverlay");
	EXPECT_EQ(overlay.weaponInfoBox->SelectedModuleSlotIndex(), SlotOf(rifle, WeaponModuleType::Magazine));
	EXPECT_EQ(overlay.modulesPanel->DisplayedItemsAllocatedIds(), std::vector<std::string>{magazine});
	EXPECT_EQ(overlay.modulesPanel->SelectedModuleAllocatedId(), magazine);
	EXPECT_TRUE(overlay.modulesPanel->Widgets()[0]->toggle->IsOn());
	EXPECT_TRUE(overlay.moduleInfoBox->Object().ActiveSelf());
	EXPECT_FALSE(overlay.moduleHintObj->ActiveSelf());
	EXPECT_EQ(Action(overlay), "Equip");
	EXPECT_EQ(Blocker(overlay), "");
	// The screen opens on the first slot's kind, then turns to the tapped slot's: each list marks its pick seen.
	const auto seen = session.Sent<S::EquipmentModule_SetItemSeen>();
	ASSERT_FALSE(seen.empty());
	EXPECT_EQ(seen.back().allocatedId, magazine) << "the new magazine is marked seen once it is picked";
	// Opening lists two kinds in turn, so this makes sure the magazine is reported once and not
	// again on a redraw.
	EXPECT_EQ(
		std::count_if(seen.begin(), seen.end(), [&](const auto& command) { return command.allocatedId == magazine; }),
		1);
	EXPECT_FALSE(session.Equipment().IsNew(magazine));
	EXPECT_FALSE(overlay.modulesPanel->Widgets()[0]->isNew->ActiveSelf());
	// The total equals the number of seen commands, so opening the screen equips nothing and
	// changes nothing else.
	EXPECT_EQ(session.SentCount(), seen.size()) << "opening sends nothing else";

	flow->GoBack();
	EXPECT_EQ(TopScreenName(), "EquipmentScreen") << "back returns to the list";
}

TEST_F(ModulesFittingTest, EquipsThenTakesOutThroughTheFacadeAndRedrawsOnTheEvents)
{
	EquipmentModulesOverlay& overlay = OpenAt(rifle, WeaponModuleType::Stability);
	const int32_t slot = SlotOf(rifle, WeaponModuleType::Stability);
	// The stock is picked as the screen opens, so the first press can equip it without a tap on
	// the list.
	ASSERT_EQ(overlay.modulesPanel->SelectedModuleAllocatedId(), stock);
	session.Clear();
	overlay.equipButton->Press();
	const auto fitted = session.Sent<S::EquipmentModule_EquipRangeWeaponModule>();
	ASSERT_EQ(fitted.size(), 1u);
	ExpectModuleCommand(fitted[0], stock, rifle, slot);
	EXPECT_EQ(session.SentCount(), 1u);
	EXPECT_EQ(Action(overlay), "Unequip") << "the insert event redrew the button";
	// The list marker and the slot icon live in different boxes, and both have to follow the one
	// insert event.
	EXPECT_TRUE(overlay.modulesPanel->Widgets()[0]->equipmentStateObj->ActiveSelf());
	EXPECT_TRUE(overlay.weaponInfoBox->modulesWidgetsInstances[static_cast<std::size_t>(slot)]
	                ->iconImage->Object()
	                .ActiveSelf())
		<< "the slot shows the fitted stock";

	// The same button now does the reverse, because the picked stock already sits in the selected
	// slot. Slot and module stay selected in between, so no tap is needed.
	session.Clear();
	overlay.equipButton->Press();
	const auto taken = session.Sent<S::EquipmentModule_UnequipRangeWeaponModule>();
	ASSERT_EQ(taken.size(), 1u);
	EXPECT_EQ(taken[0].moduleAllocatedId, stock);
	EXPECT_EQ(taken[0].slotIndex, slot);
	EXPECT_EQ(session.SentCount(), 1u);
	EXPECT_EQ(Action(overlay), "Equip") << "the take-out event redrew the button";
	EXPECT_FALSE(overlay.modulesPanel->Widgets()[0]->equipmentStateObj->ActiveSelf());
}

TEST_F(ModulesFittingTest, AModuleInAnotherWeaponIsTakenOutThereFirstAndAnOccupiedSlotSwaps)
{
	ProfileSession::Give("Weapon_Rifle_AK-47_Shop", 1);
	ProfileSession::Give("WeaponModule_StockCommon", 1);
	const std::string second = session.Newest("Weapon_Rifle_AK-47_Shop");
	const std::string secondStock = session.Newest("WeaponModule_StockCommon");
	// The stocks are crossed on purpose: the one to be picked sits in the second rifle, and the
	// target slot is taken by the other. A single press then has to free the first and replace the
	// second.
	SharedLogicCommand::EquipmentModule::EquipRangeWeaponModule(stock, second,
	                                                            SlotOf(second, WeaponModuleType::Stability));
	SharedLogicCommand::EquipmentModule::EquipRangeWeaponModule(secondStock, rifle,
	                                                            SlotOf(rifle, WeaponModuleType::Stability));
	EquipmentModulesOverlay& overlay = OpenAt(rifle, WeaponModuleType::Stability);
	// Two stocks are listed now, so the test picks the one it needs and does not rely on the
	// choice made at opening.
	Pick(overlay, stock);
	EXPECT_EQ(Action(overlay), "Swap") << "the slot holds the other stock";
	session.Clear();
	overlay.equipButton->Press();
	const auto taken = session.Sent<S::EquipmentModule_UnequipRangeWeaponModule>();
	const auto fitted = session.Sent<S::EquipmentModule_EquipRangeWeaponModule>();
	ASSERT_EQ(taken.size(), 1u);
	ASSERT_EQ(fitted.size(), 1u);
	// The single take-out concerns the picked stock in the other rifle. The stock that is pushed
	// out of the target slot gets no take-out command of its own.
	ExpectModuleCommand(taken[0], stock, second, SlotOf(second, WeaponModuleType::Stability));
	ExpectModuleCommand(fitted[0], stock, rifle, SlotOf(rifle, WeaponModuleType::Stability));
	std::optional<std::string> inSlot;
	ASSERT_TRUE(
		session.Equipment().TryGetRangeWeaponEquippedModule(rifle, SlotOf(rifle, WeaponModuleType::Stability), inSlot));
	EXPECT_EQ(inSlot, stock);
	EXPECT_EQ(Action(overlay), "Unequip");
}

TEST_F(ModulesFittingTest, TheBlockerNamesWhyNothingCanBeDone)
{
	// No scope is owned, so the list is empty and nothing can be picked. Button and blocker both
	// stay hidden, because there is no module to give a reason about.
	EquipmentModulesOverlay& overlay = OpenAt(rifle, WeaponModuleType::Scope);
	EXPECT_TRUE(overlay.modulesPanel->DisplayedItemsAllocatedIds().empty());
	EXPECT_TRUE(overlay.modulesPanel->hintObject->ActiveSelf()) << "no scope owned";
	EXPECT_TRUE(overlay.modulesPanel->SelectedModuleAllocatedId().empty());
	EXPECT_TRUE(overlay.moduleHintObj->ActiveSelf());
	EXPECT_FALSE(overlay.moduleInfoBox->Object().ActiveSelf());
	EXPECT_EQ(Action(overlay), "");
	EXPECT_EQ(Blocker(overlay), "") << "nothing picked: button and blocker hidden";

	// Choosing a kind in the list leaves the selected slot alone, so a muzzle is now held against
	// the scope slot and the blocker gives the reason.
	ChooseType(overlay, WeaponModuleType::Muzzle);
	EXPECT_EQ(overlay.modulesPanel->SelectedModuleAllocatedId(), muzzle);
	EXPECT_FALSE(overlay.modulesPanel->hintObject->ActiveSelf());
	EXPECT_EQ(Action(overlay), "");
	EXPECT_EQ(Blocker(overlay), "No available slot") << "a muzzle for the scope slot";

	// A slot tap works the other way round: it moves the slot selection and also turns the list to
	// that slot's kind, so the pair fits again.
	TapSlot(overlay, SlotOf(rifle, WeaponModuleType::Stability));
	EXPECT_EQ(overlay.weaponInfoBox->SelectedModuleSlotIndex(), SlotOf(rifle, WeaponModuleType::Stability));
	EXPECT_EQ(overlay.modulesPanel->SelectedModuleAllocatedId(), stock) << "the slot's kind is listed";
	EXPECT_EQ(Action(overlay), "Equip");
	EXPECT_TRUE(overlay.weaponInfoBox
	                ->modulesWidgetsInstances[static_cast<std::size_t>(SlotOf(rifle, WeaponModuleType::Stability))]
	                ->selectors[0]
	                ->Enabled())
		<< "the selected slot is marked";

	// -1 stands for no slot. The stock stays picked, so the blocker asks for a slot where the
	// empty scope list showed no text.
	overlay.weaponInfoBox->SetSelectedModuleSlotIndex(-1);
	EXPECT_EQ(Action(overlay), "");
	EXPECT_EQ(Blocker(overlay), "Select slot");
	// The session has not been cleared since the screen was opened, so this covers every step of
	// the test.
	EXPECT_TRUE(session.Sent<S::EquipmentModule_EquipRangeWeaponModule>().empty());
}

/// Stocks are tagged for a weapon kind no shipped weapon has.
class IncompatibleStocksTest : public ModulesFittingTest
{
protected:
	// The retagging is limited to stability modules, and it goes through the patch so that it
	// applies before the profile's items are given.
	IncompatibleStocksTest()
		: ModulesFittingTest(
			  Retag([](WeaponModuleType type) { return type == WeaponModuleType::Stability; }, {"Crossbow"}))
	{
	}
};

TEST_F(IncompatibleStocksTest, AnIncompatibleModuleIsListedMarkedAndCannotBeFitted)
{
	EquipmentModulesOverlay& overlay = OpenAt(rifle, WeaponModuleType::Stability);
	ASSERT_EQ(overlay.modulesPanel->DisplayedItemsAllocatedIds(), std::vector<std::string>{stock});
	// A module that does not fit is still listed and picked, so the player can see the mark and
	// read the reason.
	EXPECT_EQ(overlay.modulesPanel->SelectedModuleAllocatedId(), stock) << "no stock fits: the first is picked";
	EXPECT_TRUE(overlay.modulesPanel->Widgets()[0]->compatabilityStateObj->ActiveSelf());
	EXPECT_EQ(Action(overlay), "");
	EXPECT_EQ(Blocker(overlay), "Module isn't compatible");
	session.Clear();
	// The button is hidden here, yet the press is made anyway, to show that the handler itself
	// sends nothing for a module that does not fit.
	overlay.equipButton->Press();
	EXPECT_EQ(session.SentCount(), 0u);
}

} // namespace
} // namespace Zarnok::UI::testing
