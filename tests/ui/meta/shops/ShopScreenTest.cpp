/*
 * Opens the shop screen through the navigation and checks its product lists, purchase dialogs,
 * supply limit, tabs and materials overlay. OpenShop shows the screen, and Content presses a tab's
 * button and returns the list behind it as its concrete type. A purchase goes from a card's button
 * to a recorded message box, whose action the test calls in the player's place. Its effects are
 * then read from the profile's modules and from the cards, while the command count tells whether
 * anything was sent to the core.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/framework/widgets/GUIIconedLabel.h"
#include "ui/framework/widgets/TabGroup.h"
#include "ui/meta/shops/ShopContent_Medicine.h"
#include "ui/meta/shops/ShopContent_Weapon.h"
#include "ui/meta/shops/ShopContent_WeaponModule.h"
#include "ui/meta/shops/ShopScreen.h"
#include "ui/meta/shops/ShopTypes.h"
#include "ui/meta/shops/StatWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

// Positions in the screen's _TabButtons and _TabContents, which run in parallel. They have to
// follow the order of the tabs: a tab inserted in front shifts them all.
constexpr int WeaponsTab = 0;
constexpr int ModulesTab = 1;
constexpr int MedicineTab = 2;
constexpr int CraftTab = 4;

// An unset handle gives a readable marker instead of a null dereference, so a failed comparison
// shows which label is absent.
std::string TextOf(const platform::core::Handle<platform::ui::Text>& label)
{
	return label ? label->GetText() : "<no label>";
}

/// "soft:800 hard:25": the price labels shown, in label order.
std::string PriceOf(const ShopItemWidget& card)
{
	std::string price;
	// The order of the two pairs fixes the order in the result, whatever the arrangement on the
	// card.
	for (const auto& [name, label] : {std::pair{"soft", card._SoftPrice.Get()}, std::pair{"hard", card._HardPrice.Get()}})
	{
		// A price that does not apply may be a missing label or an inactive one; both are left
		// out.
		if (label != nullptr && label->Object().ActiveSelf())
		{
			const auto* amount = label->Object().GetComponentInChildren<platform::ui::Text>(true);
			// An active label without a text gives "soft:" with no number, which matches none of
			// the expected strings.
			price += std::string(price.empty() ? "" : " ") + name + ":" + (amount != nullptr ? amount->GetText() : "");
		}
	}
	return price;
}

// Serves each list whose widgets expose Data(). Ids come out in widget order, so comparing the
// result checks the order as well as the contents.
template <class TContent>
std::vector<std::string> ProductIds(const TContent& content)
{
	std::vector<std::string> ids;
	for (const auto* widget : content.Widgets())
	{
		ids.push_back(widget->Data()->ShopProductId);
	}
	return ids;
}

/// The screens the navigation shows around the shop.
class PlainScreen final : public AScreen
{
};

/// The shop screen from its shipped template over a new player's profile. Dialogs go to a recording manager so a
/// test can read and press them; screens go to the real one.
class ShopScreenTest : public GuiFixture
{
protected:
	ShopScreenTest()
	{
		RegisterShopTypes();
		// copy_file throws when the source is missing or the target exists, so a wrong source
		// folder fails here and not later as a screen that does not open.
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / "ShopScreen.json",
		                           scratch.Path() / "Screens" / "ShopScreen.json");
		// Registered once per process through the static, while the constructor runs for each
		// test.
		static const bool registered = []
		{
			platform::core::DocumentTypes::RegisterComponent<PlainScreen>("PlainScreen", "Zarnok.UI.PlainScreen");
			return true;
		}();
		(void)registered;
		for (const char* name : {"MaterialsOverlay", "MainMenuScreen", "CurrencyOverlay", "UserRankWidget"})
		{
			WriteTemplate(name, "PlainScreen");
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, dialogs);
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		// This shared_ptr shares no ownership: it points at gui through an empty one, so releasing
		// it deletes nothing.
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)), nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
	}
	~ShopScreenTest() override
	{
		// Drops this test's container while the members registered in it are still alive, and
		// leaves an empty one for whatever runs next.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	ShopScreen& OpenShop()
	{
		flow->GoToShop();
		app.Step();
		auto* screen = dynamic_cast<ShopScreen*>(gui->Find("ShopScreen"));
		if (screen == nullptr)
		{
			throw std::runtime_error("the shop screen did not open");
		}
		return *screen;
	}
	template <class TContent>
	TContent& Content(ShopScreen& screen, int tab)
	{
		// Switches by the button, as a player would, so the tab's own click handling is exercised
		// too. The tab must be a valid index into both lists, and TContent the class of the list
		// found there.
		screen._TabButtons[static_cast<std::size_t>(tab)]->OnClick().Invoke();
		auto* content = dynamic_cast<TContent*>(screen._TabContents[static_cast<std::size_t>(tab)].Get());
		if (content == nullptr)
		{
			throw std::runtime_error("tab " + std::to_string(tab) + " is not the expected list");
		}
		// An ASSERT would not compile here, as it returns without a value; EXPECT records the
		// failure and goes on.
		EXPECT_TRUE(content->Object().ActiveInHierarchy());
		return *content;
	}
	int SoftCurrency() { return world.Module<M::CurrencyModule>().GetCurrencyCount(Zarnok::CurrencyType::Soft); }
	int AidKits() { return world.Module<M::ItemsRoutingModule>().GetItemCount("Supply_AidKit"); }
	bool IsOverlayShown() const
	{
		for (const ZarnokGui::GuiScreenData& record : gui->Screens())
		{
			// A record by itself does not mean the overlay is visible: its object may be gone or
			// inactive. The null test has to stay in front of ActiveSelf, which dereferences the
			// object.
			if (record.Name == "MaterialsOverlay" && record.ScreenObject.Get() != nullptr &&
			    record.ScreenObject->ActiveSelf())
			{
				// Types are compared by address, so the record must refer to the very same Overlay
				// object. A mismatch fails the calling test but does not change the answer.
				EXPECT_EQ(record.Type, &GuiScreenType::Overlay);
				return true;
			}
		}
		return false;
	}
	// Null when no dialog was recorded, so a test can assert on it first. The list holds pointers
	// to the boxes, so a box added later does not move the Def returned here, and a test may keep
	// it across several button presses.
	const GenericMessageBoxDef* LastBox() const
	{
		return dialogs->Boxes().empty() ? nullptr : &dialogs->Boxes().back()->Def;
	}

	ProfileWorld world;
	std::shared_ptr<RecordingGui> dialogs = std::make_shared<RecordingGui>();
	FlowController* flow = nullptr;
};

TEST_F(ShopScreenTest, EachTabListsItsProductTypeInCatalogueOrderWithTheFiguresAndPrices)
{
	ShopScreen& screen = OpenShop();
	EXPECT_EQ(screen.TabGroup()->CurrentTabIndex(), WeaponsTab) << "the default tab";

	auto& weapons = Content<ShopContent_Weapon>(screen, WeaponsTab);
	EXPECT_EQ(ProductIds(weapons), (std::vector<std::string>{"Product_Pistol_Glock", "Product_Smg_MP5",
	                                                         "Product_Rifle_AK-47", "Product_Sniper", "Product_Shotgun"}));
	// Index 0 is the Glock because the order of the ids was compared just above.
	const ShopItemWidget_Weapon& glock = *weapons.Widgets()[0];
	EXPECT_EQ(TextOf(glock._NameText), "Glock");
	// The shop's Glock: damage 18, 180 shots a minute, 2 s reload, 60 rounds, magazines of 15, spread 6.
	EXPECT_EQ((std::vector<std::string>{TextOf(glock._DmgVal), TextOf(glock._RoFVal), TextOf(glock._RechargeVal),
	                                    TextOf(glock._AmmoVal), TextOf(glock._MagazineVal), TextOf(glock._SpreadVal)}),
	          (std::vector<std::string>{"18", "180", "2", "60", "15", "6"}));
	EXPECT_EQ(TextOf(glock._SellBuyText), "Buy");
	EXPECT_EQ(PriceOf(glock), "soft:800") << "a soft price only";
	// The second card is the MP5, the first in the list to carry both prices.
	EXPECT_EQ(PriceOf(*weapons.Widgets()[1]), "soft:2500 hard:25") << "both prices, soft first";

	auto& modules = Content<ShopContent_WeaponModule>(screen, ModulesTab);
	EXPECT_FALSE(weapons.Selected()) << "one page at a time";
	EXPECT_EQ(ProductIds(modules), (std::vector<std::string>{"Product_MuzzleCommon", "Product_ScopeCommon",
	                                                         "Product_MagazineUncommon"}));
	for (const ShopItemWidget_WeaponModule* card : modules.Widgets())
	{
		EXPECT_EQ(PriceOf(*card), "soft:400 hard:5");
		// A card without stat rows would pass the loop below unchecked.
		EXPECT_FALSE(card->_StatWidgets.empty());
		for (const auto& row : card->_StatWidgets)
		{
			EXPECT_FALSE(row->Object().ActiveSelf()) << "no buffs are listed, so every stat row is hidden";
		}
	}

	auto& medicine = Content<ShopContent_Medicine>(screen, MedicineTab);
	// ASSERT and not EXPECT, because the next line takes the first widget and needs it to exist.
	ASSERT_EQ(ProductIds(medicine), (std::vector<std::string>{"Product_AidKit"}));
	const ShopItemWidget_Medicine& kit = *medicine.Widgets()[0];
	EXPECT_EQ(TextOf(kit._OwnedCountText), "Owned: 2");
	EXPECT_EQ(TextOf(kit._HealAmountText), "60");
	EXPECT_EQ(TextOf(kit._HealTimeText), "3");
	EXPECT_EQ(TextOf(kit._BuyStatusText), "Buy");
	EXPECT_EQ(PriceOf(kit), "soft:150");
	EXPECT_EQ(world.Commands(), 0) << "showing the lists sends nothing";
}

TEST_F(ShopScreenTest, APurchaseIsConfirmedFirstAndRefusedWithoutMoney)
{
	ShopScreen& screen = OpenShop();
	auto& weapons = Content<ShopContent_Weapon>(screen, WeaponsTab);
	// Kept only to be compared as an address, to tell whether the list was rebuilt. It must not be
	// dereferenced after the purchase, which replaces the data.
	const ShopItemWidgetData* shownBefore = weapons.Widgets()[0]->Data();

	weapons.Widgets()[0]->_WidgetButton->OnClick().Invoke();
	const GenericMessageBoxDef* confirm = LastBox();
	ASSERT_NE(confirm, nullptr);
	EXPECT_EQ(confirm->Caption, "Confirm purchase");
	EXPECT_EQ(confirm->Description, "Buy Glock for <sprite name=soft> 800?");
	EXPECT_EQ(confirm->ButtonALabel, "No");
	EXPECT_EQ(confirm->ButtonBLabel, "Yes");
	// Declining may carry no action at all, so it is called only when there is one.
	if (confirm->ButtonAAction)
	{
		confirm->ButtonAAction();
	}
	EXPECT_EQ(world.Commands(), 0) << "declining sends no command";
	EXPECT_EQ(weapons.Widgets()[0]->Data(), shownBefore) << "and leaves the list as it is";

	// The same recorded box is now accepted. One command is sent, and the balance goes from 1000
	// to 1000 - 800 = 200.
	confirm->ButtonBAction();
	EXPECT_EQ(world.Commands(), 1);
	EXPECT_EQ(SoftCurrency(), 200);
	EXPECT_NE(weapons.Widgets()[0]->Data(), shownBefore) << "the purchase rebuilt the list";
	EXPECT_EQ(ProductIds(weapons).size(), 5u);

	const std::size_t boxes = dialogs->Boxes().size();
	// The MP5 costs 2500 soft or 25 hard; with 200 soft and 10 hard left, neither price can be
	// paid.
	weapons.Widgets()[1]->_WidgetButton->OnClick().Invoke();
	ASSERT_EQ(dialogs->Boxes().size(), boxes + 1);
	const GenericMessageBoxDef* refused = LastBox();
	EXPECT_EQ(refused->Description, "Not enough money");
	EXPECT_EQ(refused->ButtonALabel, "OK");
	EXPECT_EQ(refused->ButtonBLabel, "To the shop");
	EXPECT_EQ(world.Commands(), 1) << "no purchase without the money";
	EXPECT_EQ(SoftCurrency(), 200);
}

TEST_F(ShopScreenTest, BuyingTheThirdAidKitReachesTheSupplyLimit)
{
	ShopScreen& screen = OpenShop();
	auto& medicine = Content<ShopContent_Medicine>(screen, MedicineTab);
	ASSERT_EQ(AidKits(), 2);

	medicine.Widgets()[0]->_WidgetButton->OnClick().Invoke();
	// LastBox is null until a dialog appears, and the next line dereferences it.
	ASSERT_NE(LastBox(), nullptr);
	EXPECT_EQ(LastBox()->Description, "Buy Aid kit for <sprite name=soft> 150?");
	LastBox()->ButtonBAction();
	EXPECT_EQ(AidKits(), 3);
	// One kit at 150 was paid from the starting 1000.
	EXPECT_EQ(SoftCurrency(), 850);
	// The card is fetched again through Widgets(), since the purchase can rebuild the list and a
	// reference taken earlier could point to a replaced card.
	EXPECT_EQ(TextOf(medicine.Widgets()[0]->_OwnedCountText), "Owned: 3");
	EXPECT_EQ(TextOf(medicine.Widgets()[0]->_BuyStatusText), "Maximum amount reached");
}

TEST_F(ShopScreenTest, AKitGainedElsewhereUpdatesTheOpenListAndTheLimitRefusesWithoutAskingForMoney)
{
	ShopScreen& screen = OpenShop();
	auto& medicine = Content<ShopContent_Medicine>(screen, MedicineTab);
	EXPECT_EQ(TextOf(medicine.Widgets()[0]->_BuyStatusText), "Buy");

	// The kit arrives through the command facade without a press in the shop, so the labels below
	// can change only if the open list reacts to the profile.
	SharedLogicCommand::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_AidKit", 1});
	ASSERT_EQ(AidKits(), 3);
	EXPECT_EQ(TextOf(medicine.Widgets()[0]->_OwnedCountText), "Owned: 3") << "the supplies event alone";
	EXPECT_EQ(TextOf(medicine.Widgets()[0]->_BuyStatusText), "Maximum amount reached");

	// Adding the kit went through the commands as well, so the press is measured against the count
	// at this point and not against zero.
	const int32_t commands = world.Commands();
	medicine.Widgets()[0]->_WidgetButton->OnClick().Invoke();
	// The limit is checked before the price: 1000 soft would pay for a kit at 150, yet the only
	// box is the refusal.
	ASSERT_EQ(dialogs->Boxes().size(), 1u);
	EXPECT_EQ(LastBox()->Description, "You cannot carry more aid kits");
	EXPECT_EQ(LastBox()->ButtonALabel, "OK");
	EXPECT_TRUE(LastBox()->ButtonBLabel.empty()) << "an error, not a confirmation";
	EXPECT_EQ(world.Commands(), commands);
	EXPECT_EQ(SoftCurrency(), 1000);
}

TEST_F(ShopScreenTest, TheMaterialsOverlayShowsWithTheLootAndCraftTabsOnly)
{
	ShopScreen& screen = OpenShop();
	EXPECT_FALSE(IsOverlayShown());

	screen.ShowLootTab();
	EXPECT_TRUE(screen.MaterialsOverlayShouldBeActive());
	EXPECT_TRUE(IsOverlayShown()) << "the loot entry";

	screen._TabButtons[WeaponsTab]->OnClick().Invoke();
	EXPECT_FALSE(IsOverlayShown()) << "a product tab";
	screen._TabButtons[CraftTab]->OnClick().Invoke();
	EXPECT_TRUE(IsOverlayShown()) << "the craft tab";

	// The shop is left from the craft tab, where the overlay is up, so the checks below show that
	// leaving takes it down. The screen object is only deactivated, which keeps the reference
	// valid.
	flow->GoToMainMenu();
	EXPECT_FALSE(screen.Object().ActiveSelf());
	EXPECT_FALSE(IsOverlayShown()) << "leaving the shop";

	flow->GoToShop();
	EXPECT_EQ(screen.TabGroup()->CurrentTabIndex(), WeaponsTab) << "the shop opens on its default tab again";
	EXPECT_FALSE(IsOverlayShown());
}

TEST_F(ShopScreenTest, TheFlowsLootEntryOpensTheShopOnItsLootTab)
{
	flow->GoToShop_ShowLootTab();
	app.Step();
	auto* screen = dynamic_cast<ShopScreen*>(gui->Find("ShopScreen"));
	ASSERT_NE(screen, nullptr);
	// Comparing the content at the current index with _LootContent finds the loot tab without
	// fixing its position in a constant.
	EXPECT_EQ(screen->_TabContents[static_cast<std::size_t>(screen->TabGroup()->CurrentTabIndex())].Get(),
	          screen->_LootContent.Get());
	EXPECT_TRUE(screen->_LootContent->Object().ActiveInHierarchy());
	EXPECT_TRUE(IsOverlayShown());

	// Leaving and coming back by the plain entry shows that the request for the loot tab is used
	// up and does not stick to the screen.
	flow->GoToMainMenu();
	flow->GoToShop();
	EXPECT_EQ(screen->TabGroup()->CurrentTabIndex(), WeaponsTab) << "the plain entry opens the default tab";
	EXPECT_FALSE(IsOverlayShown());
}

TEST_F(ShopScreenTest, AProductWithoutItsItemLeavesItsListEmpty)
{
	// The catalogue the screen reads loses the Glock's item (the core keeps its own copy).
	auto& components = world.definitions->ProductComponentDefs;
	// Has to happen before OpenShop, because the list is built when its page is enabled. remove_if
	// only moves the kept rows forward; erase then cuts off the tail.
	components.erase(std::remove_if(components.begin(), components.end(),
	                                [](const Zarnok::ProductComponentDef& row)
	                                { return row.ProductId == "Product_Pistol_Glock"; }),
	                 components.end());
	ShopScreen& screen = OpenShop();
	auto& weapons = Content<ShopContent_Weapon>(screen, WeaponsTab);
	EXPECT_TRUE(weapons.Widgets().empty()) << "the data error is logged on enable and the list stays empty";
	// Enabling the page swallowed the error, whereas a direct Refresh lets it out. ADD_FAILURE is
	// reached only if nothing was thrown.
	try
	{
		weapons.Refresh();
		ADD_FAILURE() << "a product without components is a data error";
	}
	catch (const std::runtime_error& error)
	{
		// The message has to name the product, so that the faulty row can be found in the data.
		EXPECT_NE(std::string(error.what()).find("Product_Pistol_Glock"), std::string::npos) << error.what();
	}
	// One bad product empties the whole list, although the other four weapons are intact; no
	// partly built list remains.
	EXPECT_TRUE(weapons.Widgets().empty());
	auto& modules = Content<ShopContent_WeaponModule>(screen, ModulesTab);
	EXPECT_EQ(modules.Widgets().size(), 3u) << "the other lists are not affected";
}

} // namespace
} // namespace Zarnok::UI::testing
