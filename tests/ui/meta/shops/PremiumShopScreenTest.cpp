/*
 * Opens the premium shop through the navigation and checks how products are laid out as cards,
 * what a card shows and how a purchase runs. The fixture's constructor prepares the templates, the
 * service container and the flow; a test then calls Open, finds a card by product id and presses
 * its button. Message boxes go to a recording manager, so the test reads the last one and calls
 * its action itself, playing the player's part. The results are read back from the profile in
 * world, as a currency balance and a count of commands.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/meta/shops/PremiumShopScreen.h"
#include "ui/meta/shops/PremiumShopScreenItem.h"
#include "ui/meta/shops/ShopTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

/// The screens the navigation shows around the premium shop.
class AroundScreen final : public AScreen
{
};

/// The premium shop from its shipped template over a new player's profile (10 hard currency); dialogs recorded.
class PremiumShopScreenTest : public GuiFixture
{
protected:
	PremiumShopScreenTest()
	{
		RegisterShopTypes();
		// The initialiser of a function-local static runs once per process, so the component type
		// is registered a single time although the fixture is built anew for each test.
		static const bool registered = []
		{
			platform::core::DocumentTypes::RegisterComponent<AroundScreen>("AroundScreen", "Zarnok.UI.AroundScreen");
			return true;
		}();
		(void)registered;
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / "PremiumShopScreen.json",
		                           scratch.Path() / "Screens" / "PremiumShopScreen.json");
		// The neighbouring screens need only exist under their names, so all four templates use
		// the one empty class.
		for (const char* name : {"MainMenuScreen", "CurrencyOverlay", "UserRankWidget", "MaterialsOverlay"})
		{
			WriteTemplate(name, "AroundScreen");
		}
		// A fresh container replaces the one left by an earlier test, so no registration carries
		// over.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, dialogs);
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		// The aliasing constructor over an empty shared_ptr gives a pointer that owns nothing: the
		// flow can use gui but does not delete it, and gui has to outlive that use.
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)), nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
	}
	// A destructor's body runs before the members are destroyed, so this test's container is
	// replaced while world and dialogs still exist.
	~PremiumShopScreenTest() override
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	PremiumShopScreen& Open()
	{
		flow->GoToPremiumShop();
		auto* screen = dynamic_cast<PremiumShopScreen*>(gui->Find("PremiumShopScreen"));
		// The cast gives null both for a screen that is not there and for one of another class.
		// The helper throws because a gtest ASSERT needs a function returning void, and this one
		// returns a reference.
		if (screen == nullptr)
		{
			throw std::runtime_error("the premium shop did not open");
		}
		return *screen;
	}
	PremiumShopScreenItem& Card(PremiumShopScreen& screen, const char* id)
	{
		for (PremiumShopScreenItem* card : screen.Cards())
		{
			if (card->Def()->Id == id)
			{
				return *card;
			}
		}
		throw std::runtime_error(std::string("no card ") + id);
	}
	int Hard() { return world.Module<M::CurrencyModule>().GetCurrencyCount(Zarnok::CurrencyType::Hard); }
	// Needs at least one recorded box, as back() on an empty list is undefined.
	const GenericMessageBoxDef& LastBox() const { return dialogs->Boxes().back()->Def; }
	/// "column:<ids>" or "row:<id>" for each container under the scroll content, in order.
	static std::vector<std::string> Layout(PremiumShopScreen& screen)
	{
		std::vector<std::string> layout;
		platform::core::Transform& content = screen._scrollContent->GetTransform();
		for (int index = 0; index < content.ChildCount(); ++index)
		{
			platform::core::SceneObject& container = content.GetChild(index).Object();
			// A container without a vertical group counts as a row; no row component is looked
			// for.
			std::string entry = container.GetComponent<platform::ui::VerticalLayoutGroup>() != nullptr ? "column:" : "row:";
			for (int card = 0; card < container.GetTransform().ChildCount(); ++card)
			{
				// The comma goes before each card but the first, so A and B in one column give
				// "column:A,B". Each child must carry a PremiumShopScreenItem, since the result is
				// dereferenced at once.
				entry += (card > 0 ? "," : "") + container.GetTransform().GetChild(card).Object()
				                                     .GetComponent<PremiumShopScreenItem>()->Def()->Id;
			}
			layout.push_back(entry);
		}
		return layout;
	}

	ProfileWorld world;
	std::shared_ptr<RecordingGui> dialogs = std::make_shared<RecordingGui>();
	FlowController* flow = nullptr;
};

TEST_F(PremiumShopScreenTest, ProductsOfTwoOrMoreItemsGetARowAndTheOthersShareColumnsOfTwo)
{
	// The shown catalogue: three single-item products around a two-item one (the core keeps the shipped table).
	world.definitions->PremiumItemDefs = {{"A", "", 5, "Premium_CrystalsSmall", "Premium/CrystalsSmall/Name", "", "x"},
	                                      {"B", "", 5, "Premium_CrystalsSmall", "Premium/CrystalsSmall/Name", "", "x"},
	                                      {"Big", "", 5, "Premium_Chest", "Premium/Chest/Name", "", "x"},
	                                      {"C", "", 5, "Premium_CrystalsSmall", "Premium/CrystalsSmall/Name", "", "x"}};
	// The table was assigned by hand instead of being loaded, so the step that follows loading is
	// repeated here. It has to come before Open, which builds the cards from the catalogue.
	world.definitions->OnAfterDeserialize();
	PremiumShopScreen& screen = Open();
	// Catalogue order is kept: A and B fill one column, Big takes a row of its own, and C starts a
	// second column behind it.
	EXPECT_EQ(Layout(screen), (std::vector<std::string>{"column:A,B", "row:Big", "column:C"}));
	ASSERT_EQ(screen.SmallItemsContainers().size(), 2u);
	const auto height = [&screen](std::size_t column)
	{ return screen.SmallItemsContainers()[column]->GetComponent<platform::ui::VerticalLayoutGroup>()->ChildControlHeight(); };
	EXPECT_TRUE(height(0)) << "a full column controls its children's height";
	EXPECT_FALSE(height(1)) << "a column of one does not";

	flow->GoToMainMenu();
	Open();
	// A second showing that made the cards again without dropping the old ones would leave 4 + 4 =
	// 8 here.
	EXPECT_EQ(screen.Cards().size(), 4u) << "the cards are made once per screen";
}

TEST_F(PremiumShopScreenTest, CardsShowNameQuantityAndPriceAndStoreProductsCannotBeBoughtHere)
{
	PremiumShopScreen& screen = Open();
	EXPECT_EQ(Layout(screen), (std::vector<std::string>{"column:Premium_CrystalsSmall", "row:Premium_StarterPack",
	                                                    "row:Premium_Chest"}));
	PremiumShopScreenItem& chest = Card(screen, "Premium_Chest");
	EXPECT_EQ(chest._name->GetText(), "Supply chest");
	EXPECT_EQ(chest._desc->GetText(), "3") << "the most items the product grants";
	EXPECT_EQ(chest._price->GetText(), "30 <sprite name=hard>");

	PremiumShopScreenItem& crystals = Card(screen, "Premium_CrystalsSmall");
	EXPECT_EQ(crystals._price->GetText(), "Not available");
	crystals._button->OnClick().Invoke();
	// The button of an unavailable product still answers, with one box that explains instead of
	// asking.
	ASSERT_EQ(dialogs->Boxes().size(), 1u);
	EXPECT_EQ(LastBox().Description, "Purchases with real money are not available in this version of the game.");
	EXPECT_EQ(world.Commands(), 0) << "a store product is never claimed without a store purchase";
	EXPECT_EQ(Hard(), 10);
}

TEST_F(PremiumShopScreenTest, AHardCurrencyItemIsBoughtAfterAConfirmationAndCongratulated)
{
	PremiumShopScreen& screen = Open();
	PremiumShopScreenItem& chest = Card(screen, "Premium_Chest");
	chest._button->OnClick().Invoke();
	EXPECT_EQ(LastBox().Description, "Not enough money") << "30 crystals with 10";
	EXPECT_EQ(world.Commands(), 0);

	// The balance becomes 10 + 50 = 60, exactly enough for two chests at 30.
	SharedLogicCommand::ItemsRoutingModule::TryAddItem(M::ItemData{"Currency_Hard", 50});
	ASSERT_EQ(Hard(), 60);
	// The second pass presses the same card after the shop was left and shown again. If showing it
	// added another click handler, one press would record two boxes and the count below would
	// fail. The chest reference stays usable because the cards are made once per screen.
	for (int visit = 0; visit < 2; ++visit)
	{
		SCOPED_TRACE(visit == 0 ? "first visit" : "shown again");
		const std::size_t boxes = dialogs->Boxes().size();
		chest._button->OnClick().Invoke();
		ASSERT_EQ(dialogs->Boxes().size(), boxes + 1);
		EXPECT_EQ(LastBox().Description, "Buy Supply chest for <sprite name=hard> 30?");
		// Button B is the confirming one. Its action completes the purchase before returning, so
		// the congratulation can be checked on the next line.
		LastBox().ButtonBAction();
		ASSERT_EQ(dialogs->Boxes().size(), boxes + 2) << "the congratulation";
		EXPECT_EQ(LastBox().Caption, "Congratulations!");
		EXPECT_EQ(LastBox().Description, "You bought Gold, Rare scope!");
		flow->GoToMainMenu();
		Open();
	}
	// Two purchases took 30 each from the 60.
	EXPECT_EQ(Hard(), 0);
}

} // namespace
} // namespace Zarnok::UI::testing
