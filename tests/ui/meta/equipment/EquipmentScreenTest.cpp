/*
 * Checks the equipment screen in its two modes: the full list with type filters, and the slot mode
 * entered through GoToEquipment_FromSlots, where a panel of slots takes the place of the filter.
 * Entries are tapped and buttons pressed, then the shown ids, button states and the flow's
 * selected item are compared with the session's equipment and the commands it recorded. One screen
 * object serves both modes and the flow carries the chosen slot, so SelectedModuleSlot is set
 * before slot mode is entered. Item ids are looked up through the session and not written out.
 */
#include "shared_logic/modules/EquipmentExtensions.h"
#include "platform/ui/Image.h"
#include "tests/ui/meta/equipment/EquipmentTestFixture.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/EquipmentScreenItemFactory.h"
#include "ui/meta/equipment/EquipmentScreenSlot.h"
#include "ui/meta/equipment/FilterButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Zarnok::UI::testing
{
namespace
{

using Zarnok::ItemType;

class EquipmentScreenTest : public EquipmentFixture
{
protected:
	// This name hides the base class Tap, so the call inside has to be qualified. Unqualified, it
	// would find only this overload, which takes a screen and not a factory.
	void Tap(const EquipmentScreen& screen, const std::string& allocatedId) const
	{
		EquipmentFixture::Tap(*screen.itemsFactory, allocatedId);
	}
	/// The ids of the entries shown, in list order.
	static std::vector<std::string> ShownIds(const EquipmentScreen& screen)
	{
		std::vector<std::string> ids;
		for (const auto& [allocatedId, entry] : screen.itemsFactory->Items())
		{
			if (entry->Object().ActiveSelf())
			{
				ids.push_back(allocatedId);
			}
		}
		return ids;
	}
	// Compares the name alone and ignores the row's value, so callers pass the name exactly as the
	// row stores it, including bold tags where it has them.
	static bool HasRow(const EquipmentScreen& screen, const std::string& name)
	{
		const auto& rows = screen.infoBox->ShownRows();
		return std::any_of(rows.begin(), rows.end(), [&](const StatsDisplayInfo& row) { return row.name == name; });
	}
	// Returns null when no such dialog is open, which the sale test uses to see that an answer
	// closed it. Ask again after each press and do not keep the pointer.
	GenericRichMessageBoxScreen* Dialog() const { return flow->GetDialog<GenericRichMessageBoxScreen>(); }
};

TEST_F(EquipmentScreenTest, ShowAllListsEveryOwnedItemAndOffersWhatFitsTheSelection)
{
	EquipmentScreen& screen = OpenAll();
	// Modules are reported by a query of their own, so the expected list is joined from two. The
	// comparison is sensitive to order, so modules have to be appended last.
	std::vector<std::string> owned = session.Equipment().OwnedEquipmentAllocatedIds();
	for (const std::string& module : session.Equipment().OwnedModulesAllocatedIds())
	{
		owned.push_back(module);
	}
	EXPECT_EQ(ShownIds(screen), owned) << "equipment slot list by slot list, then modules";
	// front() needs at least one element, so an empty list has to end the test here.
	ASSERT_FALSE(owned.empty());
	EXPECT_EQ(flow->SelectedItem.AllocatedId, owned.front());
	EXPECT_TRUE(screen.itemsFactory->Item(owned.front())->IsSelected());

	// The starting pistol is equipped: nothing to equip, sell or break.
	ASSERT_TRUE(flow->SelectedItem.IsEquiped);
	EXPECT_FALSE(screen.equip->IsInteractable());
	EXPECT_EQ(Label(*screen.equip), "Shop/Weapon/Equipped <sprite name=checkmark>");
	EXPECT_FALSE(screen.sell->IsInteractable());
	EXPECT_EQ(Label(*screen.sell), "Shop/CantSell");
	EXPECT_FALSE(screen.breakButton->IsInteractable());
	EXPECT_EQ(Label(*screen.breakButton), "Disassembling/CantDisassemble");
	EXPECT_TRUE(Shown(*screen.manageModules)) << "the pistol has rolled module slots";
	EXPECT_TRUE(HasRow(screen, "Stats/Weapon_BulletDamage"));
	EXPECT_TRUE(screen.filter->ActiveSelf());
	EXPECT_FALSE(screen.slotsPanel->ActiveSelf());

	// A weapon module: no equip and no module button, the hint instead, and its compatibility rows.
	const std::string module = session.Newest("WeaponModule_MuzzleCommon");
	Tap(screen, module);
	EXPECT_EQ(flow->SelectedItem.AllocatedId, module);
	EXPECT_FALSE(Shown(*screen.equip));
	EXPECT_FALSE(Shown(*screen.manageModules));
	EXPECT_TRUE(screen.modulesHint->ActiveSelf());
	EXPECT_TRUE(HasRow(screen, "compatible_weapon"));
	// This module is loose. The row that names its weapon belongs to fitted modules and is checked
	// in a later test.
	EXPECT_FALSE(HasRow(screen, "<b>installed_into</b>"));
	EXPECT_FALSE(screen.infoBox->modulesGroupTransform->ActiveSelf());
}

TEST_F(EquipmentScreenTest, TappingANewItemMarksItSeenOnceAndEquipSendsTheCommand)
{
	EquipmentScreen& screen = OpenAll();
	const std::string looted = session.Newest("Weapon_Pistol_Glock_Loot_1");
	// Checked before the tap, so that the mark missing afterwards is proven to be the work of the
	// tap.
	ASSERT_TRUE(session.Equipment().IsNew(looted));
	ASSERT_TRUE(screen.itemsFactory->Item(looted)->isNew->ActiveSelf());
	session.Clear();

	Tap(screen, looted);
	Tap(screen, looted);
	const auto seen = session.Sent<S::EquipmentModule_SetItemSeen>();
	ASSERT_EQ(seen.size(), 1u) << "the second tap finds the item seen";
	EXPECT_EQ(seen[0].allocatedId, looted);
	EXPECT_FALSE(screen.itemsFactory->Item(looted)->isNew->ActiveSelf());
	EXPECT_FALSE(session.Equipment().IsNew(looted));

	ASSERT_TRUE(screen.equip->IsInteractable());
	EXPECT_EQ(Label(*screen.equip), "Shop/Weapon/Equip");
	EXPECT_TRUE(screen.breakButton->IsInteractable()) << "the looted pistol can be disassembled";
	EXPECT_EQ(Label(*screen.breakButton), "Loot/Disassemble");
	screen.equip->Press();
	const auto equipped = session.Sent<S::EquipmentModule_EquipItemInSlot>();
	ASSERT_EQ(equipped.size(), 1u);
	EXPECT_EQ(equipped[0].allocatedId, looted);
	// No slot has been chosen in the full list, so the slot type has to follow from the item
	// itself.
	EXPECT_EQ(equipped[0].slotType, Modules::SlotType::RangeWeapon);
	EXPECT_EQ(session.Equipment().EquippedRangeWeaponId(), looted);
	EXPECT_TRUE(screen.itemsFactory->Item(looted)->isEquiped->ActiveSelf());
	EXPECT_FALSE(screen.equip->IsInteractable());
	EXPECT_FALSE(screen.sell->IsInteractable()) << "an equipped item is not sold";

	// The session is not cleared between the two presses, so the count covers both: a second
	// command would make it two. The button is already disabled at this point, and pressing it
	// must change nothing.
	screen.equip->Press();
	EXPECT_EQ(session.Sent<S::EquipmentModule_EquipItemInSlot>().size(), 1u) << "an equipped item is not sent again";
}

TEST_F(EquipmentScreenTest, SellAsksFirstAndSellsAnItemThatCannotBeDisassembled)
{
	EquipmentScreen& screen = OpenAll();
	const std::string armour = session.Newest("BodyArmor_Light");
	Tap(screen, armour);
	// Cleared after the tap, because tapping a new item sends a command that marks it seen.
	// SentCount counts commands of every type, so that one would spoil the zero checks below.
	session.Clear();
	ASSERT_FALSE(flow->SelectedItem.IsBreakable) << "the armour has no disassembly";
	EXPECT_TRUE(screen.sell->IsInteractable());
	// The price is read from the definitions, so the label check follows a change of price. A
	// price of 50 would put "Shop/Sell 50" in front of the currency sprite.
	const int32_t price = session.Defs().ItemDefDict.At("BodyArmor_Light")->SellPrice;
	EXPECT_EQ(Label(*screen.sell), "Shop/Sell " + std::to_string(price) + " <sprite name=soft>");
	EXPECT_FALSE(screen.breakButton->IsInteractable());

	screen.sell->Press();
	ASSERT_NE(Dialog(), nullptr);
	EXPECT_EQ(session.SentCount(), 0u) << "nothing is sold before the player confirms";
	// In this dialog A declines and B confirms. Declining has to close the dialog without sending
	// a command.
	Dialog()->OnPressA();
	EXPECT_EQ(Dialog(), nullptr);
	EXPECT_EQ(session.SentCount(), 0u) << "No only closes";
	ASSERT_NE(session.Newest("BodyArmor_Light"), "");

	// The first answer closed the dialog, so the sale has to be asked for again before it can be
	// confirmed.
	screen.sell->Press();
	ASSERT_NE(Dialog(), nullptr);
	Dialog()->OnPressB();
	const auto sold = session.Sent<S::EquipmentModule_SellItem>();
	ASSERT_EQ(sold.size(), 1u);
	EXPECT_EQ(sold[0].allocatedId, armour);
	// Newest gives an empty string when no item of that definition is owned, so this says the
	// armour has left the inventory.
	EXPECT_EQ(session.Newest("BodyArmor_Light"), "");
	EXPECT_EQ(screen.itemsFactory->Item(armour), nullptr) << "the sold item's entry went back to the pool";
	const auto shown = ShownIds(screen);
	EXPECT_EQ(std::count(shown.begin(), shown.end(), armour), 0);
	EXPECT_EQ(flow->SelectedItem.AllocatedId, shown.front()) << "the first item is selected after a sale";
}

TEST_F(EquipmentScreenTest, ModulesFittedIntoTheWeaponShowInItsSlotsAndOnTheModule)
{
	const std::string pistol = session.Equipment().EquippedRangeWeaponId().value();
	const std::string module = session.Newest("WeaponModule_MuzzleCommon");
	const auto* weapon =
		session.Equipment().GetEquipment_UNSAFE<Modules::RangeWeaponState>(pistol, Modules::SlotType::RangeWeapon);
	// This refers to the session's own state and is not a copy. It is read again after the module
	// is inserted, so fetch it anew if a step is added that replaces the weapon.
	const auto& kinds = weapon->SlotTypes.value();
	const auto slot = std::find(kinds.begin(), kinds.end(), Zarnok::WeaponModuleType::Muzzle);
	// The pistol's slots are rolled, so the muzzle slot may be absent. The test then has nowhere
	// to fit the module and is skipped, not failed.
	if (slot == kinds.end())
	{
		GTEST_SKIP() << "the starting pistol rolled no muzzle slot";
	}
	// Fitted before the screen opens, so the icon has to come from the state read on opening.
	SharedLogicCommand::EquipmentModule::InsertModuleInWeapon(module, pistol);
	EquipmentScreen& screen = OpenAll();
	ASSERT_EQ(flow->SelectedItem.AllocatedId, pistol);
	ASSERT_TRUE(screen.infoBox->modulesGroupTransform->ActiveSelf());
	// The distance from the start is the slot index, which is also the widget index. If the kinds
	// were Scope and Muzzle, it would be 1, the second widget.
	const std::size_t index = static_cast<std::size_t>(slot - kinds.begin());
	EquipmentModuleWidget* widget = screen.infoBox->modulesWidgetsInstances[index].Get();
	EXPECT_TRUE(widget->iconImage->Object().ActiveSelf()) << "the fitted module's icon";
	EXPECT_FALSE(widget->emptyiconImage->Object().ActiveSelf());
	// The info box can hold more widgets than the weapon has slots. With two slots the loop starts
	// at widget 2, and each one from there on must be hidden.
	for (std::size_t other = kinds.size(); other < screen.infoBox->modulesWidgetsInstances.size(); ++other)
	{
		EXPECT_FALSE(screen.infoBox->modulesWidgetsInstances[other]->Object().ActiveSelf()) << other;
	}

	std::string clicked = "none";
	// The event is static and outlives the test, while the handler writes to a local variable by
	// reference. It therefore has to be removed before the test ends, or a later click would write
	// to a variable that is gone.
	const auto handler = EquipmentModuleWidget::OnModuleClicked.AddCallable(
		[&](const std::string& allocatedId, Zarnok::WeaponModuleType) { clicked = allocatedId; });
	widget->button->Press();
	EquipmentModuleWidget::OnModuleClicked.Remove(handler);
	EXPECT_EQ(clicked, module);
	EXPECT_EQ(TopScreenName(), "EquipmentModulesOverlay") << "a slot tap opens the module fitting screen";
	flow->GoBack();
	ASSERT_EQ(TopScreenName(), "EquipmentScreen");

	Tap(screen, module);
	EXPECT_TRUE(HasRow(screen, "<b>installed_into</b>"));
	EXPECT_FALSE(screen.sell->IsInteractable()) << "a fitted module is not sold";

	// Taken out elsewhere (the module overlay): the list shows it loose once the screen is shown again.
	SharedLogicCommand::EquipmentModule::TakeOutModuleFromWeapon(module);
	// Leaving and coming back makes the screen read the state anew. The assert that follows
	// confirms that the same object is shown, so the reference taken earlier still names the
	// current screen.
	flow->GoToMainMenu();
	flow->GoToEquipment();
	ASSERT_EQ(Screen(), &screen);
	Tap(screen, module);
	EXPECT_FALSE(HasRow(screen, "<b>installed_into</b>"));
	EXPECT_TRUE(screen.sell->IsInteractable());
}

TEST_F(EquipmentScreenTest, SlotModeListsOnlyTheSlotsUnequippedItemsAndEquipsIntoTheSlot)
{
	flow->SelectedModuleSlot = ItemType::BodyArmor;
	flow->GoToEquipment_FromSlots();
	EquipmentScreen* screen = Screen();
	ASSERT_NE(screen, nullptr);
	const std::string armour = session.Newest("BodyArmor_Light");
	// One armour is owned and it is not equipped, so it is the whole list.
	EXPECT_EQ(ShownIds(*screen), std::vector<std::string>{armour});
	EXPECT_EQ(flow->SelectedItem.AllocatedId, armour);
	EXPECT_TRUE(screen->slotsPanel->ActiveSelf());
	EXPECT_FALSE(screen->filter->ActiveSelf());
	EXPECT_FALSE(Shown(*screen->sell));
	EXPECT_FALSE(Shown(*screen->breakButton));
	EXPECT_FALSE(Shown(*screen->manageModules)) << "armour has no modules";
	// The pointer is kept across the equip below, so the same slot widget is seen going from empty
	// to filled.
	EquipmentScreenSlot* armourSlot = screen->itemsFactory->SlotOf(ItemType::BodyArmor);
	EXPECT_FALSE(armourSlot->CurrentItemAllocatedId.has_value());
	EXPECT_TRUE(armourSlot->emptySlot->ActiveSelf());

	screen->equip->Press();
	const auto equipped = session.Sent<S::EquipmentModule_EquipItemInSlot>();
	ASSERT_EQ(equipped.size(), 1u);
	EXPECT_EQ(equipped[0].slotType, Modules::SlotType::BodyArmor);
	EXPECT_TRUE(ShownIds(*screen).empty()) << "the equipped armour leaves the list";
	EXPECT_EQ(armourSlot->CurrentItemAllocatedId, armour);
	EXPECT_FALSE(armourSlot->emptySlot->ActiveSelf());
	EXPECT_TRUE(armourSlot->IsSelected());

	// A tap on the range weapon slot shows the weapons that are not equipped.
	screen->itemsFactory->SlotOf(ItemType::RangeWeapon)->button->Press();
	EXPECT_EQ(flow->SelectedModuleSlot, ItemType::RangeWeapon);
	EXPECT_EQ(ShownIds(*screen), std::vector<std::string>{session.Newest("Weapon_Pistol_Glock_Loot_1")});
	// The selection goes to the equipped weapon, which sits in the slot and is absent from the
	// list. In slot mode the selected item therefore need not be one of the ids shown.
	EXPECT_EQ(flow->SelectedItem.AllocatedId, session.Equipment().EquippedRangeWeaponId());
}

TEST_F(EquipmentScreenTest, BlockersCoverASlotOrAFilterWithNothingToShow)
{
	// Both items are sold by command before the screen opens, which leaves the module filter and
	// later the armour slot with nothing to show.
	SharedLogicCommand::EquipmentModule::SellItem(session.Newest("BodyArmor_Light"));
	SharedLogicCommand::EquipmentModule::SellItem(session.Newest("WeaponModule_MuzzleCommon"));
	EquipmentScreen& screen = OpenAll();
	FilterButton::OnFilterClickEvent.Raise(ItemType::WeaponModule);
	EXPECT_TRUE(screen.blockerForAll->ActiveSelf());
	EXPECT_TRUE(ShownIds(screen).empty());
	EXPECT_EQ(screen.itemsFactory->itemsTitle->GetText(), "ItemType/WeaponModule/Plural");
	// One melee weapon is owned, so moving to this filter has to lift the blocker and select that
	// weapon.
	FilterButton::OnFilterClickEvent.Raise(ItemType::MeleeWeapon);
	EXPECT_FALSE(screen.blockerForAll->ActiveSelf());
	EXPECT_EQ(flow->SelectedItem.ItemType, ItemType::MeleeWeapon);
	EXPECT_EQ(ShownIds(screen).size(), 1u);
	FilterButton::OnUnfilterClickEvent.Raise();
	EXPECT_EQ(screen.itemsFactory->itemsTitle->GetText(), "all_equipment");

	// Goes by way of the main menu, so that the same screen object is shown again, this time in
	// slot mode.
	flow->GoToMainMenu();
	flow->SelectedModuleSlot = ItemType::BodyArmor;
	flow->GoToEquipment_FromSlots();
	ASSERT_EQ(Screen(), &screen);
	EXPECT_TRUE(screen.blocker->ActiveSelf()) << "no armour is owned";
	EXPECT_FALSE(Shown(*screen.equip));
	EXPECT_FALSE(Shown(*screen.sell));
	EXPECT_FALSE(Shown(*screen.breakButton));
	// In the full list this same event brought up the blocker, as no module is owned. Here it must
	// have no effect, so the blocker staying off shows that the event was ignored.
	FilterButton::OnFilterClickEvent.Raise(ItemType::WeaponModule);
	EXPECT_FALSE(screen.blockerForAll->ActiveSelf()) << "slot mode does not listen to the type filters";
}

} // namespace
} // namespace Zarnok::UI::testing
