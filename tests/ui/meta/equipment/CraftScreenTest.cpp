/*
 * Drives the craft screen over a test profile, from the recipe list through the ingredients and
 * the price to the craft command and its dialogs. A test usually grants ingredients, opens the
 * screen, presses a button or raises a filter event, then compares the widgets with the commands
 * the session recorded. Clearing the session just before a press makes the counts cover that press
 * alone. A missing ingredient disables the button, while missing money leaves it active and is
 * answered by a dialog.
 */
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "tests/ui/meta/equipment/EquipmentTestFixture.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/meta/equipment/CraftScreen.h"
#include "ui/meta/equipment/CraftScreenItemFactory.h"
#include "ui/meta/equipment/CraftScreenRecipe.h"
#include "ui/meta/equipment/CraftScreenResourcesBox.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ResourceRows.h"

#include <gtest/gtest.h>

namespace Zarnok::UI::testing
{
namespace
{

constexpr const char* Glock = "Weapon_Pistol_Glock_Shop";

class CraftScreenTest : public EquipmentFixture
{
protected:
	CraftScreen& OpenCraft()
	{
		flow->GoToCraft();
		auto* screen = dynamic_cast<CraftScreen*>(gui->Find("CraftScreen"));
		// EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
		EXPECT_NE(screen, nullptr);
		return *screen;
	}
	/// The ingredients of the pistol's recipe.
	static void GivePistolParts()
	{
		// Exactly the amounts one pistol requires, so a single craft uses them up and the button
		// must go inactive afterwards.
		ProfileSession::Give("Material_PistolPart", 3);
		ProfileSession::Give("Material_MetalScrap", 5);
	}
	// Joins the item id and the rendered text with its colour tags, so one comparison covers
	// order, counts and colours.
	static std::vector<std::string> Amounts(const CraftScreen& screen)
	{
		std::vector<std::string> amounts;
		for (const ResourceRow* row : screen.resourcesBox->Shown())
		{
			amounts.push_back(row->ItemId + " " + row->Amount->GetText());
		}
		return amounts;
	}
	static bool Shown(const platform::core::Handle<platform::core::SceneObject>& object)
	{
		return object->ActiveSelf();
	}
	GenericRichMessageBoxScreen* Dialog() const { return flow->GetDialog<GenericRichMessageBoxScreen>(); }
};

TEST_F(CraftScreenTest, ListsTheRecipesAndTheIngredientsOwnedAgainstRequired)
{
	// Four parts against three needed, but no scrap: one row turns white and the other red, and a
	// single short ingredient is enough to block the button.
	ProfileSession::Give("Material_PistolPart", 4);
	CraftScreen& screen = OpenCraft();
	const auto& items = screen.itemsFactory->Items();
	// Must hold before the loop, which uses the same index for the items and the definitions.
	ASSERT_EQ(items.size(), session.Defs().CraftDefs.size());
	for (std::size_t index = 0; index < items.size(); ++index)
	{
		EXPECT_EQ(items[index].first, session.Defs().CraftDefs[index].Id) << "definition order";
	}
	EXPECT_EQ(screen.SelectedItem(), Glock);
	EXPECT_TRUE(screen.itemsFactory->Item(Glock)->IsSelected());
	EXPECT_TRUE(screen.itemsFactory->Item(Glock)->canNotCraft->ActiveSelf());
	EXPECT_EQ(Amounts(screen), (std::vector<std::string>{"Material_PistolPart <color=white>4</color> / 3",
	                                                     "Material_MetalScrap <color=red>0</color> / 5"}))
		<< "owned / required, red when short";
	EXPECT_FALSE(screen.craftButton->IsInteractable()) << "an ingredient is missing";
	EXPECT_EQ(screen.cost->GetText(), "<sprite name=soft> <color=white>200</color>");
	EXPECT_TRUE(screen.infoBox->modulesGroupTransform->ActiveSelf());
	int placeholders = 0;
	for (const auto& widget : screen.infoBox->modulesWidgetsInstances)
	{
		// Counts a slot when both the widget and its type icon are active. A switched-off widget
		// adds nothing, so the total can be compared with the weapon's slot count.
		placeholders += widget->Object().ActiveSelf() && widget->typeiconImage->Object().ActiveSelf();
	}
	EXPECT_EQ(placeholders, session.Defs().RangeWeaponDefDict.At(Glock)->ModulesSlotsCount)
		<< "a recipe's weapon shows its slots as placeholders";

	platform::ui::PointerEventData click;
	// Moving from a weapon to a supply item has to hide the module group and remove the weapon's
	// rows, since the same info box serves both.
	screen.itemsFactory->Item("Supply_AidKit")->OnPointerClick(click);
	EXPECT_EQ(screen.SelectedItem(), "Supply_AidKit");
	EXPECT_FALSE(screen.infoBox->modulesGroupTransform->ActiveSelf());
	EXPECT_TRUE(screen.infoBox->ShownRows().empty()) << "no weapon rows left over";
}

TEST_F(CraftScreenTest, CraftingSendsTheCommandCongratulatesAndLeadsToTheNewItem)
{
	GivePistolParts();
	CraftScreen& screen = OpenCraft();
	ASSERT_TRUE(screen.craftButton->IsInteractable());
	EXPECT_FALSE(screen.itemsFactory->Item(Glock)->canNotCraft->ActiveSelf());
	session.Clear();
	screen.craftButton->Press();
	const auto crafted = session.Sent<S::CraftModule_CraftItem>();
	ASSERT_EQ(crafted.size(), 1u);
	EXPECT_EQ(crafted[0].itemId, Glock);
	EXPECT_EQ(flow->LastCraftedItemDefId, Glock);
	EXPECT_FALSE(screen.craftButton->IsInteractable()) << "the ingredients were used";
	EXPECT_TRUE(screen.itemsFactory->Item(Glock)->canNotCraft->ActiveSelf());
	// Read after the craft, so the newest pistol is the crafted one. The profile also has a
	// starting pistol of this definition, and the id tells them apart.
	const std::string made = session.Newest(Glock);
	ASSERT_NE(Dialog(), nullptr);

	// This answer leads to the equipment screen with the new item selected. Going back afterwards
	// must also clear LastCraftedItemDefId.
	Dialog()->OnPressB();
	EXPECT_EQ(TopScreenName(), "EquipmentScreen");
	EXPECT_EQ(flow->SelectedItem.AllocatedId, made) << "the crafted pistol, not the starting one";
	flow->GoBack();
	EXPECT_EQ(TopScreenName(), "CraftScreen") << "back returns to the workshop";
	EXPECT_TRUE(flow->LastCraftedItemDefId.empty());
}

TEST_F(CraftScreenTest, MissingMoneyPaintsThePriceRedAndAsksForTheShop)
{
	GivePistolParts();
	// Spends the balance less 100, which leaves 100 against a price of 200 whatever the profile
	// started with; a balance of 1000 would spend 900.
	SharedLogicCommand::CurrencyModule::SpendCurrency(
		CurrencyType::Soft,
		DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::CurrencyModule>()->GetCurrencyCount(
			CurrencyType::Soft) - 100);
	CraftScreen& screen = OpenCraft();
	session.Clear();
	EXPECT_EQ(screen.cost->GetText(), "<sprite name=soft> <color=red>200</color>");
	// The ingredients are complete, so the button stays active although the price is red. The
	// press then opens a dialog and sends no command.
	ASSERT_TRUE(screen.craftButton->IsInteractable());
	screen.craftButton->Press();
	EXPECT_EQ(session.SentCount(), 0u);
	ASSERT_NE(Dialog(), nullptr);
	Dialog()->OnPressA();
	EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(CraftScreenTest, FiltersNarrowTheRecipesAndAnEmptyTypeBlocksTheButton)
{
	GivePistolParts();
	CraftScreen& screen = OpenCraft();
	// The filter events are static, so raising one reaches the open screen without a click on a
	// filter button. The pistol is filtered out, so the selection moves to the aid kit.
	FilterButton::OnFilterClickEvent.Raise(ItemType::Supply);
	EXPECT_EQ(screen.SelectedItem(), "Supply_AidKit");
	EXPECT_FALSE(screen.itemsFactory->Item(Glock)->Object().ActiveSelf());
	// Nothing is listed for this type, so a blocker appears and the button goes inactive even
	// though the pistol's ingredients are owned.
	FilterButton::OnFilterClickEvent.Raise(ItemType::BodyArmor);
	EXPECT_TRUE(Shown(screen.blockers[0]));
	EXPECT_FALSE(screen.craftButton->IsInteractable());
	// Here the marked tile and the details part ways: the pistol's tile is selected while
	// SelectedItem still names the aid kit. Removing the filter brings both back to the pistol.
	FilterButton::OnFilterEquipableClickEvent.Raise();
	EXPECT_TRUE(screen.itemsFactory->Item(Glock)->Object().ActiveSelf()) << "the pistol can be crafted";
	EXPECT_TRUE(screen.itemsFactory->Item(Glock)->IsSelected());
	EXPECT_EQ(screen.SelectedItem(), "Supply_AidKit") << "the craftable filter keeps the details";
	FilterButton::OnUnfilterClickEvent.Raise();
	EXPECT_EQ(screen.SelectedItem(), Glock);
	EXPECT_FALSE(Shown(screen.blockers[0]));
}

} // namespace
} // namespace Zarnok::UI::testing
