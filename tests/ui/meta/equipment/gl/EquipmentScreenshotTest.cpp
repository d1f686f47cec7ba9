/*
 * Draws the equipment, module, craft and disassemble screens in a real window and checks the
 * captured picture together with the state of the widgets. The fixture registers texts, module
 * designs and a profile session before the GUI exists, and the GUI and flow after it. A test sets
 * the selection on the flow, shows a screen, steps the app until the fade-in ends and then samples
 * colours or counts pixels inside widget rectangles. Rectangles are in picture pixels with y
 * growing upwards, so a small vertical fraction lies near a widget's bottom edge.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerExtensions.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/ui/ScreenshotWindowTest.h"
#include "tests/fixtures/ui/TableTexts.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "tests/ui/meta/equipment/ProfileSession.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GuiStartup.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/ModulesTypesDesignContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/CraftScreen.h"
#include "ui/meta/equipment/CraftScreenItemFactory.h"
#include "ui/meta/equipment/CraftScreenRecipe.h"
#include "ui/meta/equipment/CraftScreenResourcesBox.h"
#include "ui/meta/equipment/DisassembleScreen.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentItemWidget.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentModulesItemsPanel.h"
#include "ui/meta/equipment/EquipmentModulesOverlay.h"
#include "ui/meta/equipment/EquipmentScreen.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/EquipmentScreenItemFactory.h"
#include "ui/meta/equipment/EquipmentScreenModulesOverlay.h"
#include "ui/meta/equipment/EquipmentScreenModulesOverlayItemFactory.h"
#include "ui/meta/equipment/EquipmentScreenResourcesBox.h"
#include "ui/meta/equipment/EquipmentScreenSlot.h"
#include "ui/meta/equipment/EquipmentStatRow.h"
#include "ui/meta/equipment/ResourceRows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace Zarnok::UI::testing
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

// The layout is authored for a canvas 1920 units wide, so expected widths are scaled by 1280 /
// 1920: 170 units become about 113.3 pixels. The width checks allow 1.5 pixels for rounding.
constexpr int Width = 1280;
constexpr int Height = 720;

// Expected colours of the drawn screens. They are compared with sampled pixels, so a recoloured
// template needs the matching constant changed here too.
constexpr Color32 Backdrop{0x12, 0x1A, 0x24, 255};
constexpr Color32 EntryBackground{0x22, 0x32, 0x4A, 255};
constexpr Color32 SelectorBar{0xFF, 0xD6, 0x6B, 255};
constexpr Color32 InfoBackground{0x1A, 0x26, 0x36, 255};
constexpr Color32 EquipGreen{0x2F, 0x9E, 0x5B, 255};
constexpr Color32 ArmourSlotName{0x4A, 0x8F, 0xC4, 255};
constexpr Color32 EmptySlot{0x2E, 0x3F, 0x55, 255};

/// English texts of the screens' keys; other keys are themselves.
std::map<std::string, std::string> ScreenTexts()
{
	return {
		{"all_equipment", "All equipment"}, {"fitting_equipment", "Fits the slot"}, {"Shop/Sell", "Sell"},
		{"Shop/CantSell", "Can't sell"}, {"Loot/Disassemble", "Disassemble"},
		{"Disassembling/CantDisassemble", "Can't disassemble"}, {"Shop/Weapon/Equip", "Equip"},
		{"Shop/Weapon/Equipped", "Equipped"}, {"equipment_modules", "Modules"},
		{"Stats/Weapon_BulletDamage", "Damage"}, {"Stats/Weapon_AmmoCount", "Ammo"},
		{"Stats/Weapon_MagazineCount", "Magazine"}, {"Stats/WeaponShootSpeed", "Fire rate"},
		{"Stats/WeaponArmorPiercing", "Armour piercing"}, {"Items/Weapon_Pistol_Glock_Shop", "Glock"},
		{"Items/Weapon_Pistol_Glock_Loot_1", "Worn Glock"}, {"Items/Melee_Knife", "Knife"},
		{"Items/Backpack_Bag", "Bag"}, {"Items/BodyArmor_Light", "Light vest"},
		{"Items/WeaponModule_MuzzleCommon", "Muzzle brake"}, {"RangeWeapon", "Firearm"}, {"MeleeWeapon", "Melee weapon"},
		{"BodyArmor", "Body armour"}, {"Backpack", "Backpack"}, {"ItemType/RangeWeapon/Plural", "Firearms"},
		{"Items/Weapon_Rifle_AK-47_Shop", "AK-47"}, {"Loot/Disassemble", "Disassemble"},
		{"disassemble_yield", "You get"}, {"disassemble_max_yield", "At most"},
		{"Loot/DisassembleForIngameMoney", "Maximum yield for {0} {1}"},
		{"Loot/FreeAttemptWaitsForAdvert", "A free maximum yield is offered once an ad is ready"}, {"Items/Supply_AidKit", "Aid kit"},
		{"Items/Material_PistolPart", "Pistol parts"}, {"Items/Material_MetalScrap", "Metal scrap"},
		{"Items/Material_RifleParts", "Rifle parts"}, {"Craft/Craft", "Craft"}, {"craft_title", "Workshop"},
		{"craft_all", "All"}, {"craft_craftable", "Craftable"}, {"ItemType/Supply/Plural", "Supplies"}, {"Items/WeaponModule_StockCommon", "Stock"},
		{"Loot/WeaponModule", "All"}, {"equippable_modules", "Fits"}, {"WeaponModule/Muzzle/Name", "Muzzles"},
		{"WeaponModule/Stock/Name", "Stocks"}, {"WeaponModule/Magazine/Name", "Magazines"},
		{"WeaponModule/Scope/Name", "Scopes"}, {"Shop/Weapon/Unequip", "Take out"},
		{"compatible_weapon", "Fits weapons"}, {"installed_into", "Installed into"},
		{"ItemType/MeleeWeapon/Plural", "Melee"}, {"ItemType/BodyArmor/Plural", "Armour"},
		{"ItemType/Backpack/Plural", "Backpacks"}, {"ItemType/WeaponModule/Plural", "Modules"},
		{"Stats/ArmorDamageReduction", "Damage reduction"}, {"Stats/ArmorArmor", "Armour"}, {"equipment_slot_empty", "Nothing fits this slot"}};
}

/// The equipment screens at 1280x720 over a new player's profile that also owns a light body armour, a looted
/// pistol and a muzzle module, with the shipped design of the module kinds.
class EquipmentScreenshotTest : public ScreenshotWindowTest
{
protected:
	EquipmentScreenshotTest() : ScreenshotWindowTest("zarnok equipment test", Width, Height)
	{
		// The design of the module kinds is a config asset from this folder, next to the folders
		// the base fixture already lists.
		dataFolders.push_back("Singleton");
	}

	// Runs before the screens are built, so the services they look up are in the container by
	// then.
	void BeforeGui(DependencyInjectionCore::Container& container) override
	{
		EquipmentScreen::RegisterTypes();
		NewButton::RegisterTypes();
		ModulesTypesDesignContainer::RegisterTypes();
		container.IgnoreResolveErrors = true;
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<ModulesTypesDesignContainer>(container);
		container.RegisterInstance<TavrikLib::Localization::ILocalization, TableTexts>(
			std::make_shared<TableTexts>(ScreenTexts()));
		// Creating the session installs it as the command executor. The static Give calls below go
		// through that executor, so they must come after this line.
		session = std::make_unique<ProfileSession>();
		session->Register(container);
		ProfileSession::Give("BodyArmor_Light", 1);
		ProfileSession::Give("Weapon_Pistol_Glock_Loot_1", 1);
		ProfileSession::Give("WeaponModule_MuzzleCommon", 1);
	}
	// The GUI object exists only from this point on, so it is registered here and not together
	// with the other services.
	void AfterGui(DependencyInjectionCore::Container& container, const std::shared_ptr<IGui>& screens) override
	{
		RegisterGuiAndFlow(container);
		container.RegisterInstance<IGui>(screens);
	}
	// Destroying the session also clears the global command executor, so no later command reaches
	// a dead session.
	void ReleaseServices() override { session.reset(); }

	EquipmentScreen& Open(bool showAll)
	{
		// The mode is set on the flow before Show, so that the screen opens in it.
		flow->EquipShowAll = showAll;
		auto* screen = dynamic_cast<EquipmentScreen*>(flow->Show<"EquipmentScreen">());
		EXPECT_NE(screen, nullptr);
		// The fade-in runs on real time: draw until it has finished.
		for (int frame = 0; frame < 90 && screen->Group()->Alpha() < 1.0f; ++frame)
		{
			// At most 90 frames are drawn, so a fade that never finishes ends in failed colour
			// checks and not in a hang.
			app->Step();
		}
		// One more frame after the fade, so that the captured picture shows the screen at full
		// opacity.
		app->Step();
		return *screen;
	}

	/// Pixels of rect that differ clearly from the colour (drawn icons and glyphs).
	int PixelsOtherThan(const Rect& rect, Color32 colour) const { return PixelsUnlike(rect, colour, 60); }

	std::unique_ptr<ProfileSession> session;
};

TEST_F(EquipmentScreenshotTest, ShowAllDrawsTheListTheSelectionTheInfoBoxAndTheActions)
{
	EquipmentScreen& screen = Open(true);
	const std::string looted = session->Newest("Weapon_Pistol_Glock_Loot_1");
	platform::ui::PointerEventData click;
	// The click goes straight to the entry, so neither the pointer position nor hit testing plays
	// a part. The step after it draws the new selection.
	screen.itemsFactory->Item(looted)->OnPointerClick(click);
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-equipment-all.png");

	Fixture::ExpectColor(shot->GetPixel(4, 4), Backdrop, "the screen's backdrop");
	const auto& items = screen.itemsFactory->Items();
	ASSERT_EQ(items.size(), 6u) << "pistol, looted pistol, knife, armour, bag, module";
	const Rect first = RectOf(*items[0].second);
	EXPECT_NEAR(first.width, 170.0f * Width / 1920.0f, 1.5f) << "grid cells of 170 canvas units";
	for (std::size_t index = 0; index < items.size(); ++index)
	{
		const Rect cell = RectOf(*items[index].second);
		// The sample lies 4% in from the left edge at half height, a spot that the icon and the
		// name leave free.
		Fixture::ExpectColor(At(cell, 0.04f, 0.5f), EntryBackground, "an entry's background");
		EXPECT_GT(PixelsOtherThan(cell, EntryBackground), 200) << "icon and name of entry " << index;
		// Entries 1 to 4 share the row of entry 0. Entry 5 is left out because it wraps to the
		// next row and is checked after the loop.
		if (index > 0 && index < 5)
		{
			EXPECT_NEAR(cell.y, first.y, 1.0f) << "one row of five";
			EXPECT_GT(cell.x, RectOf(*items[index - 1].second).XMax()) << "left to right";
		}
	}
	// A lower row has a smaller y, since y grows upwards.
	EXPECT_LT(RectOf(*items[5].second).y, first.y) << "the sixth entry starts the next row";

	const Rect selected = RectOf(*screen.itemsFactory->Item(looted));
	// The selection bar runs along the bottom edge, hence the sample at 1% of the height. The
	// entry that was not clicked must show its plain background at the same spot.
	Fixture::ExpectColor(At(selected, 0.5f, 0.01f), SelectorBar, "the selected entry's bar");
	Fixture::ExpectColor(At(first, 0.5f, 0.01f), EntryBackground, "no bar on the others");

	const Rect info = RectOf(*screen.infoBox);
	Fixture::ExpectColor(At(info, 0.98f, 0.5f), InfoBackground, "the info box");
	EXPECT_GT(PixelsOtherThan(RectOf(*screen.infoBox->nameText), InfoBackground), 100) << "the item's name";
	// A firearm has five stats: damage, ammo, magazine, fire rate and armour piercing.
	EXPECT_EQ(screen.infoBox->ShownRows().size(), 5u);
	EXPECT_GT(PixelsOtherThan(RectOf(*screen.infoBox->statsParent.Get()),
	                          InfoBackground),
	          500)
		<< "five stat rows";
	// Sampled near the left edge, clear of the centred label. A disabled button has another
	// colour, so this also proves that the looted pistol can be equipped.
	Fixture::ExpectColor(At(RectOf(*screen.equip), 0.05f, 0.5f), EquipGreen, "the equip button, enabled");
	EXPECT_GT(PixelsOtherThan(RectOf(*screen.equip), EquipGreen), 50) << "its label";
}

TEST_F(EquipmentScreenshotTest, SlotModeDrawsTheFourSlotsWithTheEquippedItems)
{
	// Chosen before the screen opens, so that it starts on the armour slot. The profile owns a
	// vest but does not wear it, which leaves this slot empty.
	flow->SelectedModuleSlot = ItemType::BodyArmor;
	EquipmentScreen& screen = Open(false);
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-equipment-slots.png");

	ASSERT_EQ(screen.slots.size(), 4u);
	const Rect firstSlot = RectOf(*screen.slots[0]);
	EXPECT_NEAR(firstSlot.width, 200.0f * Width / 1920.0f, 1.5f);
	// Starts at 1 because each slot is compared with its left neighbour and with the first slot.
	for (std::size_t index = 1; index < screen.slots.size(); ++index)
	{
		const Rect slot = RectOf(*screen.slots[index]);
		EXPECT_NEAR(slot.y, firstSlot.y, 1.0f);
		EXPECT_NEAR(slot.width, firstSlot.width, 1.0f);
		EXPECT_GT(slot.x, RectOf(*screen.slots[index - 1]).XMax()) << "slots left to right";
	}
	// This reference and the rectangle below are used again after the equip press, so the test
	// relies on the screen updating the same slot in place and not moving it.
	EquipmentScreenSlot& armour = *screen.itemsFactory->SlotOf(ItemType::BodyArmor);
	const Rect armourRect = RectOf(armour);
	Fixture::ExpectColor(At(armourRect, 0.5f, 0.01f), Color32{0x1E, 0x2C, 0x3E, 255},
	                     "no bar: the empty slot's first unequipped item is selected in the list");
	const Rect vest = RectOf(*screen.itemsFactory->Item(session->Newest("BodyArmor_Light")));
	Fixture::ExpectColor(At(vest, 0.5f, 0.01f), SelectorBar, "the vest's bar in the list");
	Fixture::ExpectColor(At(RectOf(*armour.emptySlot.Get()), 0.5f, 0.5f),
	                     EmptySlot, "the empty armour slot");
	// A new player already wears a pistol, so this slot is the filled counterpart to the empty
	// armour slot.
	EquipmentScreenSlot& weapon = *screen.itemsFactory->SlotOf(ItemType::RangeWeapon);
	EXPECT_TRUE(weapon.CurrentItemAllocatedId.has_value());
	EXPECT_GT(PixelsOtherThan(RectOf(*weapon.slotIcon), Color32{0x1E, 0x2C, 0x3E, 255}), 200) << "the pistol's icon";
	// Six entries, as in show-all mode: opening on one slot does not shrink the factory's list.
	EXPECT_EQ(screen.itemsFactory->Items().size(), 6u);

	// Equips the vest, which the screen had selected in the list by itself. The frames after it
	// let the slot, the bar and the button take their new state before the second picture.
	screen.equip->Press();
	app->Step();
	app->Step();
	KeepShot("zarnok-equipment-slots-equipped.png");
	EXPECT_EQ(armour.CurrentItemAllocatedId, session->Newest("BodyArmor_Light"));
	Fixture::ExpectColor(At(RectOf(*armour.nameBG), 0.05f, 0.5f), ArmourSlotName, "the armour's name plate");
	EXPECT_GT(PixelsOtherThan(RectOf(*armour.slotIcon), Color32{0x1E, 0x2C, 0x3E, 255}), 200) << "the vest's icon";
	// The same spot had no bar before the press: the selection has moved from the list entry to
	// the slot that now holds the vest.
	Fixture::ExpectColor(At(armourRect, 0.5f, 0.01f), SelectorBar, "the equipped vest is selected in its slot");
	Fixture::ExpectColor(At(RectOf(*screen.equip), 0.05f, 0.5f), Color32{0x3A, 0x45, 0x54, 255},
	                     "the equip button greyed: the vest is worn");
}

TEST_F(EquipmentScreenshotTest, TheModuleOverlayDrawsTheWeaponSlotsWithTheFittedModule)
{
	ProfileSession::Give("Weapon_Rifle_AK-47_Shop", 1);
	ProfileSession::Give("WeaponModule_StockCommon", 1);
	const std::string rifle = session->Newest("Weapon_Rifle_AK-47_Shop");
	const std::string stock = session->Newest("WeaponModule_StockCommon");
	// The overlay takes its weapon from the flow's selection, so the selection is filled before
	// Show.
	flow->SelectedItem.AllocatedId = rifle;
	flow->SelectedItem.ItemType = ItemType::RangeWeapon;
	auto* overlay = dynamic_cast<EquipmentScreenModulesOverlay*>(flow->Show<"EquipmentScreenModulesOverlay">());
	ASSERT_NE(overlay, nullptr);
	platform::ui::PointerEventData click;
	overlay->itemsFactory->Item(stock)->OnPointerClick(click);
	// The stock is picked and fitted while the overlay is still fading in. The frames drawn
	// afterwards then show the finished state, including the widgets that the fitting created or
	// changed.
	overlay->equipButton->Press();
	for (int frame = 0; frame < 90 && overlay->Group()->Alpha() < 1.0f; ++frame)
	{
		app->Step();
	}
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-equipment-modules.png");

	const auto& widgets = overlay->weaponInfoBox->modulesWidgetsInstances;
	ASSERT_EQ(widgets.size(), 4u);
	const auto designs = DependencyInjectionCore::ContainerHolder::Container().Resolve<ModulesTypesDesignContainer>();
	ASSERT_NE(designs, nullptr);
	const auto& kinds = session->Equipment()
	                        .GetEquipment_UNSAFE<Modules::RangeWeaponState>(rifle, Modules::SlotType::RangeWeapon)
	                        ->SlotTypes.value();
	// The loop below uses one index for both lists, so their sizes must match before it starts.
	ASSERT_EQ(kinds.size(), widgets.size());
	const Rect first = RectOf(*widgets[0]);
	EXPECT_NEAR(first.width, 96.0f * Width / 1920.0f, 1.5f) << "slot widgets of 96 canvas units";
	int withIcon = 0;
	for (std::size_t index = 0; index < widgets.size(); ++index)
	{
		const Rect slot = RectOf(*widgets[index]);
		EXPECT_NEAR(slot.y, first.y, 1.0f);
		if (index > 0)
		{
			EXPECT_GT(slot.x, RectOf(*widgets[index - 1]).XMax()) << "slots left to right";
		}
		// An active icon object marks a filled slot. The test does not assume which slot took the
		// stock, it only counts that exactly one did.
		const bool fitted = widgets[index]->iconImage->Object().ActiveSelf();
		withIcon += fitted;
		const ModuleTypeDesign* design = designs->GetDesign(kinds[index]);
		ASSERT_NE(design, nullptr);
		// A design of kind NONE would mean that the kind has no entry of its own, and the colour
		// check below would then compare against the wrong design.
		ASSERT_NE(design->type, WeaponModuleType::NONE) << "every rolled kind has its own design";
		// Sampled near the left edge, so the back colour is visible whether the slot is filled or
		// empty.
		Fixture::ExpectColor(At(slot, 0.04f, 0.5f), static_cast<Color32>(design->backColor),
		                     "the slot's back in its kind's colour");
		if (fitted)
		{
			EXPECT_GT(PixelsOtherThan(slot, static_cast<Color32>(design->backColor)), 300) << "the stock's icon";
		}
		else
		{
			// An empty slot draws a mark in its centre, where a filled one has the module's icon.
			Fixture::ExpectColor(At(slot, 0.5f, 0.5f), Color32{0x3B, 0x4D, 0x63, 255}, "an empty slot's mark");
		}
	}
	EXPECT_EQ(withIcon, 1) << "four rolled slots, the stock in one";
	Fixture::ExpectColor(At(RectOf(*overlay->itemsFactory->Item(stock)), 0.5f, 0.01f), SelectorBar,
	                     "the picked module's bar");
	EXPECT_GT(PixelsOtherThan(RectOf(*overlay->moduleInfoBox->nameText), InfoBackground), 100) << "the module's name";
	// Rows made after the screen opened (the fitted module's two holder rows) are drawn like the first ones.
	const auto rows = overlay->moduleInfoBox->statsParent->GetComponentsInChildren<EquipmentStatRow>(false);
	// The two holder rows come on top of the module's other three, which gives five.
	ASSERT_EQ(rows.size(), 5u);
	for (std::size_t row = 0; row < 4; ++row)
	{
		EXPECT_GT(PixelsOtherThan(RectOf(*rows[row]->textA), Color32{0x22, 0x32, 0x4A, 255}), 80)
			<< "the name of row " << row;
	}
	// The button that fitted the stock now takes it out, and it stays enabled for that.
	Fixture::ExpectColor(At(RectOf(*overlay->equipButton), 0.05f, 0.5f), EquipGreen, "the take-out button");
}

TEST_F(EquipmentScreenshotTest, TheModuleFittingScreenDrawsTheKindsTheModulesAndTheSelectedSlot)
{
	ProfileSession::Give("Weapon_Rifle_AK-47_Shop", 1);
	ProfileSession::Give("WeaponModule_StockCommon", 2);
	const std::string rifle = session->Newest("Weapon_Rifle_AK-47_Shop");
	std::vector<std::string> stocks;
	for (const auto* module : session->Equipment().OwnedModulesStates_UNSAFE())
	{
		// Newest returns a single id, so the two stocks are collected by hand, in the order in
		// which the profile lists them.
		if (module->DefId == "WeaponModule_StockCommon")
		{
			stocks.push_back(module->AllocatedId.value());
		}
	}
	ASSERT_EQ(stocks.size(), 2u);
	const auto& kinds = session->Equipment()
	                        .GetEquipment_UNSAFE<Modules::RangeWeaponState>(rifle, Modules::SlotType::RangeWeapon)
	                        ->SlotTypes.value();
	// The slot order is rolled, so the index is searched: if Stability is the third kind, the
	// distance from the start is 2.
	const auto stockSlot = static_cast<int32_t>(std::find(kinds.begin(), kinds.end(), WeaponModuleType::Stability) -
	                                            kinds.begin());
	// When nothing is found, the distance equals the number of kinds, so this check also catches a
	// rifle without a stock slot.
	ASSERT_LT(stockSlot, static_cast<int32_t>(kinds.size()));
	// Fits the second stock by a direct command before the screen opens. The first one stays
	// loose, so the screen has one module of each state to draw.
	SharedLogicCommand::EquipmentModule::EquipRangeWeaponModule(stocks[1], rifle, stockSlot);
	flow->SelectedItem.AllocatedId = rifle;
	flow->SelectedItem.ItemType = ItemType::RangeWeapon;
	auto* fitting = dynamic_cast<EquipmentModulesOverlay*>(flow->ShowModulesFitting());
	ASSERT_NE(fitting, nullptr);
	// Pressing the weapon's stock slot selects it and narrows the panel to modules of that kind,
	// which is why just the two stocks are listed later.
	fitting->weaponInfoBox->modulesWidgetsInstances[static_cast<std::size_t>(stockSlot)]->button->Press();
	for (int frame = 0; frame < 90 && fitting->Group()->Alpha() < 1.0f; ++frame)
	{
		app->Step();
	}
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-equipment-fitting.png");

	Fixture::ExpectColor(shot->GetPixel(4, 4), Backdrop, "the screen's backdrop");
	for (const auto& config : fitting->modulesPanel->togglesConfigs)
	{
		const Rect toggle = RectOf(*config.toggle);
		EXPECT_NEAR(toggle.width, 140.0f * Width / 1920.0f, 1.5f) << "type toggles of 140 canvas units";
		// The mark of a switched-on toggle lies along its bottom edge, so one sample there tells
		// on from off.
		Fixture::ExpectColor(At(toggle, 0.5f, 0.02f),
		                     config.moduleType == WeaponModuleType::Stability ? SelectorBar : Color32{0x2A, 0x3A, 0x50, 255},
		                     "only the stocks' toggle is marked on");
	}
	const auto& widgets = fitting->modulesPanel->Widgets();
	ASSERT_EQ(widgets.size(), 2u);
	// The panel must list the stocks in profile order. This also ties widget 0 to the loose stock
	// and widget 1 to the fitted one for the checks below.
	ASSERT_EQ(fitting->modulesPanel->DisplayedItemsAllocatedIds(), stocks);
	const Rect loose = RectOf(*widgets[0]);
	const Rect fitted = RectOf(*widgets[1]);
	EXPECT_NEAR(loose.width, 150.0f * Width / 1920.0f, 1.5f) << "grid cells of 150 canvas units";
	EXPECT_NEAR(fitted.y, loose.y, 1.0f);
	EXPECT_GT(fitted.x, loose.XMax()) << "the modules left to right";
	EXPECT_GT(PixelsOtherThan(loose, EntryBackground), 200) << "the loose stock's icon and name";
	// The screen picks the loose stock by itself: the test pressed the slot, not a module.
	Fixture::ExpectColor(At(loose, 0.5f, 0.01f), SelectorBar, "the picked stock's bar");
	Fixture::ExpectColor(At(fitted, 0.5f, 0.01f), EntryBackground, "no bar on the other stock");
	Fixture::ExpectColor(At(RectOf(*widgets[1]->equipmentStateObj), 0.5f, 0.5f), Color32{0x3F, 0xBF, 0x6A, 255},
	                     "the fitted stock's marker");
	// The loose stock fits the rifle and is not installed, so neither its equipped marker nor its
	// compatibility marker may show.
	EXPECT_FALSE(widgets[0]->equipmentStateObj->ActiveSelf());
	EXPECT_FALSE(widgets[0]->compatabilityStateObj->ActiveSelf());

	const auto& slots = fitting->weaponInfoBox->modulesWidgetsInstances;
	const auto designs = DependencyInjectionCore::ContainerHolder::Container().Resolve<ModulesTypesDesignContainer>();
	ASSERT_NE(designs, nullptr);
	for (std::size_t index = 0; index < kinds.size(); ++index)
	{
		// The sample hits the bar on the selected slot. On the others it shows the back colour of
		// the slot's own kind, so the expected colour changes with the rolled order.
		Fixture::ExpectColor(At(RectOf(*slots[index]), 0.5f, 0.02f),
		                     static_cast<int32_t>(index) == stockSlot
		                         ? SelectorBar
		                         : static_cast<Color32>(designs->GetDesign(kinds[index])->backColor),
		                     "a bar under the selected slot only");
	}
	EXPECT_TRUE(fitting->moduleInfoBox->Object().ActiveSelf());
	EXPECT_GT(PixelsOtherThan(RectOf(*fitting->moduleInfoBox->nameText), InfoBackground), 100) << "the stock's name";
	// The selected slot already holds the other stock, so the action is an exchange and not a
	// plain fit. The word is not in ScreenTexts, so it does not come from that table.
	EXPECT_EQ(fitting->actionButtonText->GetText(), "Swap");
	Fixture::ExpectColor(At(RectOf(*fitting->equipButton), 0.05f, 0.5f), EquipGreen, "the action button");
	EXPECT_GT(PixelsOtherThan(RectOf(*fitting->actionButtonText), EquipGreen), 100) << "the button's label";
	// The exchange is allowed, so no reason for a blocked action is shown.
	EXPECT_FALSE(fitting->actionBlockerText->Object().ActiveSelf());
}

TEST_F(EquipmentScreenshotTest, TheCraftScreenDrawsTheRecipesTheResultAndTheIngredients)
{
	// The amounts are chosen so that the pistol recipe falls short: two pieces of scrap are owned
	// where five are needed.
	ProfileSession::Give("Material_PistolPart", 3);
	ProfileSession::Give("Material_MetalScrap", 2);
	auto* screen = dynamic_cast<CraftScreen*>(flow->Show<"CraftScreen">());
	ASSERT_NE(screen, nullptr);
	for (int frame = 0; frame < 90 && screen->Group()->Alpha() < 1.0f; ++frame)
	{
		app->Step();
	}
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-craft.png");

	const auto& recipes = screen->itemsFactory->Items();
	ASSERT_EQ(recipes.size(), 3u);
	const Rect first = RectOf(*recipes[0].second);
	EXPECT_NEAR(first.width, 170.0f * Width / 1920.0f, 1.5f);
	for (std::size_t index = 1; index < recipes.size(); ++index)
	{
		const Rect cell = RectOf(*recipes[index].second);
		EXPECT_NEAR(cell.y, first.y, 1.0f);
		EXPECT_GT(cell.x, RectOf(*recipes[index - 1].second).XMax()) << "recipes left to right";
	}
	// No recipe was clicked, so this also checks that the screen selects the first one when it
	// opens.
	Fixture::ExpectColor(At(first, 0.5f, 0.01f), SelectorBar, "the selected recipe's bar");
	// Not craftable (scrap is short): the entry is darkened, the lock mark drawn.
	const Color32 dimmed = At(RectOf(*recipes[0].second->canNotCraft), 0.05f, 0.5f);
	// The brightness is compared as a sum of channels, not as an exact colour: the plain
	// background gives 34 + 50 + 74 = 158, and a darkened entry must stay below that.
	EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, EntryBackground.r + EntryBackground.g + EntryBackground.b);

	const auto& rows = screen->resourcesBox->Shown();
	ASSERT_EQ(rows.size(), 2u);
	for (const ResourceRow* row : rows)
	{
		EXPECT_GT(PixelsOtherThan(RectOf(*row->Icon), EntryBackground), 200) << "the material's icon";
		EXPECT_GT(PixelsOtherThan(RectOf(*row->Name), EntryBackground), 80) << "its name";
	}
	// "2 / 5" in red: the short ingredient's count has red glyph pixels.
	int red = 0;
	// Row 1 is the scrap, the second ingredient of the recipe.
	const Rect amount = RectOf(*rows[1]->Amount);
	for (int y = static_cast<int>(amount.y); y < static_cast<int>(amount.YMax()); ++y)
	{
		for (int x = static_cast<int>(amount.x); x < static_cast<int>(amount.XMax()); ++x)
		{
			const Color32 p = shot->GetPixel(x, y);
			// The comparison adds 1 for each clearly red pixel. The limits leave out the dark
			// background, whose red channel is far below 180, and light text, whose green and blue
			// are above 90.
			red += p.r > 180 && p.g < 90 && p.b < 90;
		}
	}
	EXPECT_GT(red, 20) << "the missing scrap in red";
	EXPECT_GT(PixelsOtherThan(RectOf(*screen->infoBox->nameText), InfoBackground), 100) << "the pistol's name";
	int placeholders = 0;
	for (const auto& widget : screen->infoBox->modulesWidgetsInstances)
	{
		// Counts active widgets and not the size of the list, so an instance that is kept but
		// hidden does not count as a slot.
		placeholders += widget->Object().ActiveSelf();
	}
	EXPECT_EQ(placeholders, 2) << "the pistol's two slots, not rolled yet";
}

TEST_F(EquipmentScreenshotTest, TheDisassembleScreenDrawsTheItemAndBothYields)
{
	// The looted pistol is used because its definition can be disassembled. Both ids go into the
	// flow before Show, as the screen opens on that selection.
	flow->SelectedItem.AllocatedId = session->Newest("Weapon_Pistol_Glock_Loot_1");
	flow->SelectedItem.DefId = "Weapon_Pistol_Glock_Loot_1";
	auto* screen = dynamic_cast<DisassembleScreen*>(flow->Show<"DisassembleScreen">());
	ASSERT_NE(screen, nullptr);
	for (int frame = 0; frame < 90 && screen->Group()->Alpha() < 1.0f; ++frame)
	{
		app->Step();
	}
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-disassemble.png");

	// The ordinary yield and the maximum yield use the same kind of box, so one set of checks
	// covers both.
	for (const EquipmentScreenResourcesBox* box : {screen->resourcesBox.Get(), screen->resourcesMasterBox.Get()})
	{
		ASSERT_EQ(box->Shown().size(), 2u);
		const Rect first = RectOf(*box->Shown()[0]);
		const Rect second = RectOf(*box->Shown()[1]);
		EXPECT_NEAR(first.x, second.x, 1.0f);
		// The upper row must start above the top edge of the lower one; the one pixel of slack
		// allows for rounding where they touch.
		EXPECT_GT(first.y, second.YMax() - 1.0f) << "rows top to bottom";
		for (const ResourceRow* row : box->Shown())
		{
			EXPECT_GT(PixelsOtherThan(RectOf(*row->Icon), EntryBackground), 200) << "the material's icon";
			EXPECT_GT(PixelsOtherThan(RectOf(*row->Amount), EntryBackground), 20) << "its amount";
		}
	}
	EXPECT_GT(PixelsOtherThan(RectOf(*screen->infoBox->nameText), InfoBackground), 100) << "the pistol's name";
	// The colour is the button's own background, so the pixels counted here belong to its label.
	EXPECT_GT(PixelsOtherThan(RectOf(*screen->breakMaster), Color32{0x5A, 0x4A, 0x8A, 255}), 100)
		<< "the master button's label";
}

} // namespace
} // namespace Zarnok::UI::testing
