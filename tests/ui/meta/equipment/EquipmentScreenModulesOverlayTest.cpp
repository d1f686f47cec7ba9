/*
 * Drives the module overlay as a player would: open the equipment screen, tap a weapon, press the
 * module button, then tap modules and press the equip button. Results are checked from several
 * sides: the commands the session recorded, the equipment state behind it, and the labels and
 * widgets on screen. The fixtures differ in the definitions patch they hand to the base class,
 * which changes the kind or tags of modules before the test body runs. The session keeps recording
 * commands, so a test clears it right before a press whose commands it counts.
 */
#include "platform/ui/Image.h"
#include "tests/ui/meta/equipment/EquipmentTestFixture.h"
#include "ui/meta/ModulesTypesDesignContainer.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentScreenItemFactory.h"
#include "ui/meta/equipment/EquipmentScreenModulesOverlay.h"
#include "ui/meta/equipment/EquipmentScreenModulesOverlayItemFactory.h"
#include "ui/meta/equipment/FilterButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Zarnok::UI::testing
{
namespace
{

using Zarnok::WeaponModuleType;

/// The module overlay over the rifle fixture.
class ModulesOverlayTest : public RifleFixture
{
protected:
	// The patch travels through the constructor so that the definitions are altered before the
	// test body opens a screen. Derived fixtures use it to retag modules or change their kind.
	explicit ModulesOverlayTest(const std::function<void(Zarnok::Definitions&)>& patch = {}) : RifleFixture(patch) {}

	/// The overlay for the weapon, opened from the equipment screen's module button.
	EquipmentScreenModulesOverlay& OpenFor(const std::string& weapon)
	{
		EquipmentScreen& screen = OpenAll();
		// The tap has to come before the press, because the overlay works on the item selected in
		// the flow.
		Tap(*screen.itemsFactory, weapon);
		screen.manageModules->Press();
		auto* overlay = dynamic_cast<EquipmentScreenModulesOverlay*>(gui->Find("EquipmentScreenModulesOverlay"));
		EXPECT_NE(overlay, nullptr);
		return *overlay;
	}
	// Collects ids in the factory's own order, so callers can compare order as well as content. An
	// entry can be in Items() and still be inactive, so the number of items alone does not tell
	// what the player sees.
	std::vector<std::string> Shown(const EquipmentScreenModulesOverlay& overlay) const
	{
		std::vector<std::string> ids;
		for (const auto& [allocatedId, entry] : overlay.itemsFactory->Items())
		{
			if (entry->Object().ActiveSelf())
			{
				ids.push_back(allocatedId);
			}
		}
		return ids;
	}
};

// The equip button is a toggle: its label and the command it sends depend on whether the picked
// module sits in this weapon. The button is pressed twice without a tap in between, so the label
// has to follow the change of state by itself.
TEST_F(ModulesOverlayTest, FitsAndTakesOutThePickedModuleThroughTheFacade)
{
	EquipmentScreenModulesOverlay& overlay = OpenFor(rifle);
	EXPECT_FALSE(LayerOf("EquipmentScreen")) << "the overlay is a full screen: the list is hidden";
	EXPECT_EQ(flow->SelectedItem.AllocatedId, rifle);
	EXPECT_EQ(Shown(overlay), session.Equipment().OwnedModulesAllocatedIds());
	const int32_t slot = SlotOf(rifle, WeaponModuleType::Stability);
	// The index is cast to std::size_t further down, where a negative value would turn into a huge
	// one, so the test stops here if the rifle has no such slot.
	ASSERT_GE(slot, 0);

	Tap(*overlay.itemsFactory, stock);
	EXPECT_EQ(flow->SelectedModule.AllocatedId, stock);
	EXPECT_EQ(Label(*overlay.equipButton), "Shop/Weapon/Equip");
	ASSERT_TRUE(overlay.equipButton->IsInteractable());
	session.Clear();
	overlay.equipButton->Press();
	const auto fitted = session.Sent<S::EquipmentModule_EquipRangeWeaponModule>();
	ASSERT_EQ(fitted.size(), 1u);
	ExpectModuleCommand(fitted[0], stock, rifle, slot);
	EXPECT_TRUE(session.Sent<S::EquipmentModule_UnequipRangeWeaponModule>().empty());
	EXPECT_EQ(Label(*overlay.equipButton), "Shop/Weapon/Unequip");
	// Widgets and slots share one index. The pointer is read again after the module is taken out,
	// so the overlay has to update this widget in place.
	EquipmentModuleWidget* widget = overlay.weaponInfoBox->modulesWidgetsInstances[static_cast<std::size_t>(slot)].Get();
	EXPECT_TRUE(widget->iconImage->Object().ActiveSelf()) << "the weapon's slot shows the stock";
	EXPECT_TRUE(overlay.itemsFactory->Item(stock)->isEquiped->ActiveSelf());

	session.Clear();
	overlay.equipButton->Press();
	const auto taken = session.Sent<S::EquipmentModule_UnequipRangeWeaponModule>();
	ASSERT_EQ(taken.size(), 1u);
	EXPECT_EQ(taken[0].slotIndex, slot);
	EXPECT_TRUE(session.Sent<S::EquipmentModule_EquipRangeWeaponModule>().empty());
	// Both are out parameters. Only the returned flag matters here, since the stock must end up in
	// no weapon at all.
	std::optional<std::string> holder;
	int32_t holderSlot = -1;
	EXPECT_FALSE(session.Equipment().RangeWeaponModuleIsEquipped(stock, holder, holderSlot));
	EXPECT_EQ(Label(*overlay.equipButton), "Shop/Weapon/Equip");
	EXPECT_FALSE(widget->iconImage->Object().ActiveSelf());
	EXPECT_TRUE(widget->emptyiconImage->Object().ActiveSelf());

	// The shipped muzzle carries no tags: it fits the rifle's muzzle slot.
	Tap(*overlay.itemsFactory, session.Newest("WeaponModule_MuzzleCommon"));
	EXPECT_EQ(Label(*overlay.equipButton), "Shop/Weapon/Equip");
	EXPECT_TRUE(overlay.equipButton->IsInteractable());

	flow->GoBack();
	EXPECT_EQ(TopScreenName(), "EquipmentScreen") << "back returns to the list";
}

// Moving a module between weapons takes one press but two commands: an unequip that names the old
// holder and an equip that names the weapon on screen.
TEST_F(ModulesOverlayTest, AModuleInAnotherWeaponIsTakenOutThereFirst)
{
	ProfileSession::Give("Weapon_Rifle_AK-47_Shop", 1);
	const std::string second = session.Newest("Weapon_Rifle_AK-47_Shop");
	ASSERT_NE(second, rifle);
	// Fitted by command before the overlay opens, so the overlay starts with the stock already
	// held by the other weapon.
	SharedLogicCommand::EquipmentModule::InsertModuleInWeapon(stock, rifle);
	EquipmentScreenModulesOverlay& overlay = OpenFor(second);
	Tap(*overlay.itemsFactory, stock);
	// The label offers to equip although the stock is fitted, because it is judged against the
	// weapon the overlay was opened for.
	EXPECT_EQ(Label(*overlay.equipButton), "Shop/Weapon/Equip");
	session.Clear();
	overlay.equipButton->Press();
	const auto taken = session.Sent<S::EquipmentModule_UnequipRangeWeaponModule>();
	const auto fitted = session.Sent<S::EquipmentModule_EquipRangeWeaponModule>();
	ASSERT_EQ(taken.size(), 1u);
	ASSERT_EQ(fitted.size(), 1u);
	EXPECT_EQ(taken[0].weaponAllocatedId, rifle);
	EXPECT_EQ(taken[0].slotIndex, SlotOf(rifle, WeaponModuleType::Stability));
	EXPECT_EQ(fitted[0].weaponAllocatedId, second);
	std::optional<std::string> holder;
	int32_t holderSlot = -1;
	ASSERT_TRUE(session.Equipment().RangeWeaponModuleIsEquipped(stock, holder, holderSlot));
	// An empty optional never equals a string, so this also fails if no holder is reported.
	EXPECT_EQ(holder, second);
}

TEST_F(ModulesOverlayTest, SlotsTakeTheColoursOfTheirKindFromTheDesign)
{
	SharedLogicCommand::EquipmentModule::InsertModuleInWeapon(stock, rifle);
	EquipmentScreenModulesOverlay& overlay = OpenFor(rifle);
	// The expected colours come from the design container and are not written out here, so the
	// test follows a change of palette.
	const auto designs = DependencyInjectionCore::ContainerHolder::Container().Resolve<ModulesTypesDesignContainer>();
	ASSERT_NE(designs, nullptr);
	// SlotTypes holds the kind of each slot by slot index, which is also the index of the widget
	// that draws it.
	const auto& kinds = session.Equipment()
	                        .GetEquipment_UNSAFE<Modules::RangeWeaponState>(rifle, Modules::SlotType::RangeWeapon)
	                        ->SlotTypes.value();
	const auto& widgets = overlay.weaponInfoBox->modulesWidgetsInstances;
	ASSERT_EQ(kinds.size(), 4u);
	std::set<std::string> backs;
	for (std::size_t index = 0; index < kinds.size(); ++index)
	{
		const ModuleTypeDesign* design = designs->GetDesign(kinds[index]);
		ASSERT_NE(design, nullptr);
		// A non-null result is not enough, as the lookup can answer with a default design. The
		// type tells the two apart.
		EXPECT_EQ(design->type, kinds[index]) << "the kind's own design, not the default";
		EXPECT_EQ(widgets[index]->backImage->GetColor(), design->backColor) << index;
		EXPECT_EQ(widgets[index]->typeiconImage->GetColor(), design->mainColor) << index;
		backs.insert(design->backColor.ToHex());
	}
	// A set drops duplicates, so two slots with the same back colour would leave three entries
	// here.
	EXPECT_EQ(backs.size(), 4u) << "four kinds, four colours";
	EXPECT_TRUE(widgets[static_cast<std::size_t>(SlotOf(rifle, WeaponModuleType::Stability))]
	                ->iconImage->Object()
	                .ActiveSelf())
		<< "the fitted stock is drawn in the stock's colours too";
}

/// The pistol's kinds of module are tagged for rifles only: none of them fits the pistol by tags.
class RifleOnlyModulesTest : public ModulesOverlayTest
{
protected:
	// The predicate is true for every kind except Stability, which covers the muzzle, magazine and
	// scope modules used in the test.
	RifleOnlyModulesTest()
		: ModulesOverlayTest(
			  Retag([](WeaponModuleType type) { return type != WeaponModuleType::Stability; }, {"Rifle"}))
	{
	}
};

// Tags stop a loose module from being fitted, but they must not lock in one that is already there.
// Both cases are checked on the same pistol.
TEST_F(RifleOnlyModulesTest, AnIncompatibleModuleInThisWeaponCanStillBeTakenOut)
{
	const std::string pistol = session.Equipment().EquippedRangeWeaponId().value();
	ProfileSession::Give("WeaponModule_MagazineCommon", 1);
	ProfileSession::Give("WeaponModule_ScopeCommon", 1);
	std::string fittedId;
	// The pistol's slots are rolled, so the test cannot know which kinds it takes. The loop fits
	// the first candidate accepted, and the check on fittedId keeps it from fitting a second. With
	// magazine and scope slots, for example, the muzzle is refused, the magazine fitted and the
	// scope left loose. CanEquipModule has to accept a candidate in spite of its tags, or the
	// assert after the loop ends the test.
	for (const char* defId : {"WeaponModule_MuzzleCommon", "WeaponModule_MagazineCommon", "WeaponModule_ScopeCommon"})
	{
		const std::string candidate = session.Newest(defId);
		if (fittedId.empty() && session.Equipment().CanEquipModule(candidate, pistol))
		{
			SharedLogicCommand::EquipmentModule::InsertModuleInWeapon(candidate, pistol);
			fittedId = candidate;
		}
	}
	ASSERT_FALSE(fittedId.empty()) << "the pistol rolls two of its three kinds";
	EquipmentScreenModulesOverlay& overlay = OpenFor(pistol);
	// Picks a module that is surely loose: the muzzle, unless that is the fitted one. In that case
	// the loop passed over the scope, so the scope is taken.
	Tap(*overlay.itemsFactory, session.Newest("WeaponModule_MuzzleCommon") != fittedId
	                               ? session.Newest("WeaponModule_MuzzleCommon")
	                               : session.Newest("WeaponModule_ScopeCommon"));
	EXPECT_EQ(Label(*overlay.equipButton), "not_compatible") << "a loose module tagged for rifles only";
	EXPECT_FALSE(overlay.equipButton->IsInteractable());
	Tap(*overlay.itemsFactory, fittedId);
	// The module is still incompatible by its tags, which shows that being fitted in this weapon
	// outranks compatibility when the button is set up.
	ASSERT_FALSE(flow->SelectedModule.IsCompatible);
	EXPECT_EQ(Label(*overlay.equipButton), "Shop/Weapon/Unequip");
	ASSERT_TRUE(overlay.equipButton->IsInteractable());
	overlay.equipButton->Press();
	std::optional<std::string> holder;
	int32_t holderSlot = -1;
	EXPECT_FALSE(session.Equipment().RangeWeaponModuleIsEquipped(fittedId, holder, holderSlot));
}

TEST_F(ModulesOverlayTest, SlotTapsAndFiltersNarrowTheListAndPickTheFirst)
{
	EquipmentScreenModulesOverlay& overlay = OpenFor(rifle);
	const int32_t slot = SlotOf(rifle, WeaponModuleType::Stability);
	ASSERT_GE(slot, 0);
	// Picks the muzzle first, so that the slot tap has a selection to move to the stock.
	Tap(*overlay.itemsFactory, session.Newest("WeaponModule_MuzzleCommon"));
	overlay.weaponInfoBox->modulesWidgetsInstances[static_cast<std::size_t>(slot)]->button->Press();
	EXPECT_EQ(Shown(overlay), std::vector<std::string>{stock}) << "the empty stock slot lists the stocks";
	EXPECT_EQ(flow->SelectedModule.AllocatedId, stock);
	EXPECT_EQ(overlay.itemsFactory->itemsTitle->GetText(), "WeaponModule/Stock/Name");

	// The filter events are static, so raising them directly stands for a press on a filter
	// button.
	FilterButtonWeaponModule::OnUnfilterClickEvent.Raise();
	EXPECT_EQ(Shown(overlay).size(), 2u);
	FilterButtonWeaponModule::OnFilterEquipableClickEvent.Raise();
	EXPECT_EQ(Shown(overlay), (std::vector<std::string>{session.Newest("WeaponModule_MuzzleCommon"), stock}))
		<< "what fits this rifle: the untagged muzzle and the rifle's stock";
	EXPECT_EQ(overlay.itemsFactory->itemsTitle->GetText(), "equippable_modules");
	EXPECT_EQ(flow->SelectedModule.AllocatedId, session.Newest("WeaponModule_MuzzleCommon")) << "the first shown";
	// No scope is owned, so the list goes empty. There is no first entry to select, and the pick
	// stays on the muzzle although its entry is now hidden.
	FilterButtonWeaponModule::OnFilterClickEvent.Raise(WeaponModuleType::Scope);
	EXPECT_TRUE(Shown(overlay).empty());
	EXPECT_EQ(flow->SelectedModule.AllocatedId, session.Newest("WeaponModule_MuzzleCommon"))
		<< "an empty filter keeps the pick";
}

/// The stocks are of any kind: they fit every slot.
class AnyKindModulesTest : public ModulesOverlayTest
{
protected:
	AnyKindModulesTest()
		: ModulesOverlayTest(
			  [](Zarnok::Definitions& defs)
			  {
				  for (Zarnok::WeaponModuleDef& module : defs.WeaponModuleDefs)
				  {
					  if (module.Id == "WeaponModule_StockCommon")
					  {
						  module.Type = WeaponModuleType::ANY;
					  }
				  }
			  })
	{
	}
};

TEST_F(AnyKindModulesTest, AModuleOfAnyKindGoesToTheFirstEmptySlotElseTheLast)
{
	// Four more stocks join the one already owned. Five is one more than the rifle's four slots,
	// so the last press meets a full weapon.
	ProfileSession::Give("WeaponModule_StockCommon", 4);
	std::vector<std::string> stocks;
	// Walks the owned modules because Newest names a single copy, while the test needs the ids of
	// all five.
	for (const auto* module : session.Equipment().OwnedModulesStates_UNSAFE())
	{
		if (module->DefId == "WeaponModule_StockCommon")
		{
			stocks.push_back(module->AllocatedId.value());
		}
	}
	ASSERT_EQ(stocks.size(), 5u);
	EquipmentScreenModulesOverlay& overlay = OpenFor(rifle);
	const auto slots = session.Equipment()
	                       .GetEquipment_UNSAFE<Modules::RangeWeaponState>(rifle, Modules::SlotType::RangeWeapon)
	                       ->SlotTypes->size();
	ASSERT_EQ(slots, 4u);
	for (std::size_t index = 0; index < stocks.size(); ++index)
	{
		Tap(*overlay.itemsFactory, stocks[index]);
		ASSERT_TRUE(overlay.equipButton->IsInteractable()) << index;
		// The count below is per press. Without this, the second pass would find two equip
		// commands.
		session.Clear();
		overlay.equipButton->Press();
		const auto fitted = session.Sent<S::EquipmentModule_EquipRangeWeaponModule>();
		ASSERT_EQ(fitted.size(), 1u) << index;
		// Passes 0 to 3 expect slots 0 to 3. Pass 4 gives min(4, 3) = 3, the last slot.
		EXPECT_EQ(fitted[0].slotIndex, static_cast<int32_t>(std::min<std::size_t>(index, slots - 1)))
			<< "the first empty slot, and the last one once all are taken";
	}
	std::optional<std::string> inLast;
	// Slot 3 is the last of the four, used by both the fourth and the fifth stock.
	ASSERT_TRUE(session.Equipment().TryGetRangeWeaponEquippedModule(rifle, 3, inLast));
	EXPECT_EQ(inLast, stocks[4]) << "the fifth replaced the fourth";
}

} // namespace
} // namespace Zarnok::UI::testing
