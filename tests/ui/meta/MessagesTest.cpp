/*
 * Checks the message dialogs at two levels. MessagesTest gives Messages a recording GUI and a text
 * table, then reads back the definition of each box that was requested. MessagesNavigationTest
 * uses the GUI and flow controller of MetaFixture with shipped templates, so that button presses
 * lead to screens and the disassembly box lays out its rows. Both draw their items, products and
 * premium items from Catalogue.
 */
#include "ui/meta/Messages.h"

#include "MetaTestSupport.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "ui/framework/RecordingGui.h"
#include "ui/meta/AddedItemsList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zarnok::UI
{
namespace
{

/// Texts from a table; a missing key is its own text.
class TableLocalization final : public TavrikLib::Localization::ILocalization
{
public:
	explicit TableLocalization(std::map<std::string, std::string, std::less<>> table) : texts(std::move(table)) {}

	const std::string& CurrentLocale() const override { return locale; }
	void SetCurrentLocale(std::string_view /*value*/) override {}
	platform::core::SystemLanguage CurrentLanguage() const override { return {}; }
	const std::vector<std::string>& Languages() const override { return languages; }
	std::string Get(std::string_view key) const override
	{
		// The transparent std::less<> of the map lets a string_view be looked up without building
		// a std::string.
		const auto found = texts.find(key);
		return found != texts.end() ? found->second : std::string(key);
	}
	// The arguments are dropped and placeholders such as {0} come back untouched, so the filled-in
	// texts expected by the tests cannot come from this class.
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> /*args*/) const override
	{
		return Get(key);
	}

private:
	std::map<std::string, std::string, std::less<>> texts;
	std::string locale = "en_US";
	std::vector<std::string> languages{"en_US"};
};

/// Two items, three shop products (both prices, soft only, none) and two premium items (priced, free).
std::shared_ptr<Zarnok::Definitions> Catalogue()
{
	// The dictionaries receive the addresses of vector elements, so each vector is filled
	// completely before its loop runs and must not grow or be reassigned afterwards. The shared
	// definitions object has to outlive whoever uses those pointers.
	auto definitions = std::make_shared<Zarnok::Definitions>();
	definitions->ItemDefs = {{"rifle", ItemType::RangeWeapon, 0, 0, 0, "Items/Rifle", "icon_rifle"},
	                         {"vest", ItemType::BodyArmor, 0, 0, 0, "Items/Vest", "icon_vest"}};
	for (const ItemDef& item : definitions->ItemDefs)
	{
		definitions->ItemDefDict.Add(item.Id, &item);
	}
	// The two numbers are the soft and the hard price: "both" costs 120 soft and 5 hard, "soft" 80
	// soft only, and "free" has neither.
	definitions->ShopProductDefs = {{"both", 120, 5, {}}, {"soft", 80, 0, {}}, {"free", 0, 0, {}}};
	for (const ShopProductDef& product : definitions->ShopProductDefs)
	{
		definitions->ShopProductDefDict.Add(product.Id, &product);
	}
	definitions->PremiumItemDefs = {{"gems", "sku.gems", 30, "", "Premium/Gems", "", ""},
	                                {"gift", "sku.gift", 0, "", "Premium/Gift", "", ""}};
	for (const PremiumItemDef& item : definitions->PremiumItemDefs)
	{
		definitions->PremiumItemDefDict.Add(item.Id, &item);
	}
	return definitions;
}

// Messages gets no flow controller here, so tests on this fixture must not run a button action
// that navigates.
class MessagesTest : public ::testing::Test
{
protected:
	MessagesTest() { messages.SetServices(Catalogue(), nullptr); }

	// Needs at least one recorded box, since back() on an empty list is undefined. The reference
	// belongs to the latest box, so it is fetched anew after another dialog opens.
	const GenericMessageBoxDef& Last() const { return gui->Boxes().back()->Def; }

	// Declared before messages, whose initialiser uses it; members are initialised in declaration
	// order.
	std::shared_ptr<RecordingGui> gui = std::make_shared<RecordingGui>();
	// "Products/soft", "Products/free" and "Premium/Gift" are left out on purpose of the table, so
	// their keys show up in the expected texts. "Error/Broken" carries a placeholder with no
	// matching argument, which must survive as it is.
	Messages messages{gui, std::make_shared<TableLocalization>(std::map<std::string, std::string, std::less<>>{
							   {"Shop/BuyConfirm", "Buy {0} for {1}?"},
							   {"Shop/SellConfirm", "Sell {0}?"},
							   {"ConfirmDisassemble", "Take {0} apart?"},
							   {"Craft/Crafted", "{0} is ready"},
							   {"Shop/ItemsPurchased", "You bought"},
							   {"Score", "Score"},
							   {"Items/Rifle", "Rifle"},
							   {"Items/Vest", "Vest"},
							   {"Products/both", "Bundle"},
							   {"Premium/Gems", "Gems"},
							   {"Error/Broken", "Broken {7} text"},
						   })};
};

// Runs one table row per dialog: the action opens the box, and the recorded definition is compared
// with the row's template, texts and button labels. The label goes into each failure message,
// because the rows share the same assertions.
TEST_F(MessagesTest, EachDialogHasItsTemplateTextsAndButtons)
{
	struct Case
	{
		std::string label;
		std::function<void()> open;
		std::string templateName, caption, description, buttonA, buttonB;
	};
	const std::string box = GenericMessageBoxDef::DefaultTemplate;
	// The price text joins a sprite and an amount for each price that is not zero. "both" gives
	// "<sprite name=soft> 120<sprite name=hard> 5", "soft" drops the hard part, and "free" leaves
	// nothing between "for " and "?". Premium items have a hard price only, so "gems" shows 30 and
	// "gift", at 0, shows none. An empty buttonB means that the box has a single button.
	const std::vector<Case> cases = {
		{"not enough money", [&] { messages.NotEnoughMoney(); }, Messages::ErrorTemplate, "", "Shop/NotEnoughMoney",
	     "Common/Ok", "ToShop"},
		{"buy, both prices", [&] { messages.ConfirmBuy("both", {}); }, box, "Shop/BuyConfirmCaption",
	     "Buy Bundle for <sprite name=soft> 120<sprite name=hard> 5?", "Common/No", "Common/Yes"},
		{"buy, soft only", [&] { messages.ConfirmBuy("soft", {}); }, box, "Shop/BuyConfirmCaption",
	     "Buy Products/soft for <sprite name=soft> 80?", "Common/No", "Common/Yes"},
		{"buy, no price", [&] { messages.ConfirmBuy("free", {}); }, box, "Shop/BuyConfirmCaption",
	     "Buy Products/free for ?", "Common/No", "Common/Yes"},
		{"premium", [&] { messages.ConfirmBuyInPremiumShop("gems", {}); }, box, "Shop/BuyConfirmCaption",
	     "Buy Gems for <sprite name=hard> 30?", "Common/No", "Common/Yes"},
		{"premium, price 0", [&] { messages.ConfirmBuyInPremiumShop("gift", {}); }, box, "Shop/BuyConfirmCaption",
	     "Buy Premium/Gift for ?", "Common/No", "Common/Yes"},
		{"sell", [&] { messages.ConfirmSell("rifle", {}); }, box, "NeedConfirmation", "Sell Rifle?", "Common/No",
	     "Common/Yes"},
		{"break", [&] { messages.ConfirmBreak("vest", {}); }, box, "NeedConfirmation", "Take Vest apart?",
	     "Common/No", "Common/Yes"},
		{"crafted", [&] { messages.Congrats_OnItemCrafted("rifle"); }, Messages::CongratsTemplate, "Congrats",
	     "Rifle is ready", "Continue", "ToEquipment"},
		{"bought", [&] { messages.Congrats_OnItemBought({{"pack", "rifle", 1, 1}, {"pack", "vest", 1, 1}}); }, box,
	     "Congrats", "You bought Rifle, Vest!", "Common/Ok", ""},
		{"cannot craft", [&] { messages.Error_CantCraft(); }, Messages::ErrorTemplate, "", "Craft/CantCraft",
	     "Common/Ok", ""},
		{"generic error", [&] { messages.Error_Generic("Error/Broken"); }, Messages::ErrorTemplate, "",
	     "Broken {7} text", "Common/Ok", ""},
		{"game over", [&] { messages.GameOver(12.5f, {}); }, Messages::ErrorTemplate, "GameOver", "Score: 12.5",
	     "Common/Ok", ""},
		{"quit app", [&] { messages.QuitApp({}); }, box, "LeaveApp_Caption", "LeaveApp_Warning", "EndGame/Leave",
	     "Return"},
	};
	for (const Case& item : cases)
	{
		// Comparing with the count before the call proves that the action opened exactly one box,
		// and that Last() is not a leftover from the previous row.
		const std::size_t before = gui->Boxes().size();
		item.open();
		ASSERT_EQ(gui->Boxes().size(), before + 1) << item.label;
		const GenericMessageBoxDef& def = Last();
		EXPECT_EQ(def.Template, item.templateName) << item.label;
		EXPECT_EQ(def.Caption, item.caption) << item.label;
		EXPECT_EQ(def.Description, item.description) << item.label;
		EXPECT_EQ(def.ButtonALabel, item.buttonA) << item.label;
		EXPECT_EQ(def.ButtonBLabel, item.buttonB) << item.label;
		EXPECT_TRUE(def.AutoHide) << item.label;
	}
	// The last row was the quit dialog, so this reads its icon; the crafted box that follows takes
	// its icon from the item definition.
	EXPECT_EQ(Last().Icon, "") << "only the crafted item shows an icon";
	messages.Congrats_OnItemCrafted("vest");
	EXPECT_EQ(Last().Icon, "icon_vest");
}

// Confirmations put No on button A and Yes on button B, so their callback belongs to B. The game
// over box has only button A, and its callback runs from there.
TEST_F(MessagesTest, ConfirmationsRunTheirCallbackOnTheYesButtonOnly)
{
	int confirmed = 0;
	messages.ConfirmSell("rifle", [&confirmed] { ++confirmed; });
	gui->PressButtonA(*gui->Boxes().back());
	EXPECT_EQ(confirmed, 0) << "A is No";
	messages.ConfirmSell("rifle", [&confirmed] { ++confirmed; });
	// The stored action is called directly, so this checks the callback without the GUI's own
	// handling of a press.
	Last().ButtonBAction();
	EXPECT_EQ(confirmed, 1);
	int gameOver = 0;
	messages.GameOver(3, [&gameOver] { ++gameOver; });
	gui->PressButtonA(*gui->Boxes().back());
	EXPECT_EQ(gameOver, 1);
}

// An unknown id throws out_of_range from the lookup, and the lookup must come before the box is
// requested: the recording GUI is still empty after all the calls.
TEST_F(MessagesTest, AnIdTheDefinitionsLackShowsNoDialog)
{
	const std::vector<std::function<void()>> calls = {
		[&] { messages.ConfirmBuy("missing", {}); },
		[&] { messages.ConfirmBuyInPremiumShop("missing", {}); },
		[&] { messages.ConfirmSell("missing", {}); },
		[&] { messages.ConfirmBreak("missing", {}); },
		[&] { messages.Congrats_OnItemCrafted("missing"); },
		[&] { messages.Congrats_OnItemBought({{"pack", "missing", 1, 1}}); },
	};
	for (const auto& call : calls)
	{
		EXPECT_THROW(call(), std::out_of_range);
	}
	EXPECT_TRUE(gui->Boxes().empty());
}

// Replaces the recording GUI with one that loads templates, so the boxes are real screens whose
// buttons can be pressed.
class MessagesNavigationTest : public testing::MetaFixture
{
protected:
	MessagesNavigationTest()
	{
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path screens = std::filesystem::path(source != nullptr ? source : ".") / "data" / "Screens";
		// The component types of the added items list are registered before a box that uses its
		// template is opened.
		RegisterAddedItemsTypes();
		for (const char* name : {Messages::ErrorTemplate, Messages::CongratsTemplate, Messages::AddedItemsTemplate})
		{
			// No overwrite option is given, so the copy throws if the scratch folder already holds
			// a file of that name.
			std::filesystem::copy_file(screens / (std::string(name) + ".json"),
			                           scratch.Path() / "Screens" / (std::string(name) + ".json"));
		}
		const std::shared_ptr<Zarnok::Definitions> catalogue = Catalogue();
		// The base fixture built Messages without definitions or a flow controller; both are
		// needed before the dialogs here can look up items and navigate.
		messages->SetServices(catalogue, flow);
		// The container gets the same catalogue instance, so code that resolves its definitions
		// there sees the items that Messages sees.
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<Zarnok::Definitions>(catalogue);
	}
};

TEST_F(MessagesNavigationTest, TheSecondButtonsOfTheShopAndCraftBoxesNavigate)
{
	// Puts the flow into a known state first, so that the change to the shop is caused by the
	// button.
	flow->GoToMainMenu();
	messages->NotEnoughMoney();
	// The cast gives null when no dialog is open as well as when the top one is of another type;
	// the assertion stops the test before the pointer is used.
	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->TopDialog());
	ASSERT_NE(box, nullptr);
	box->OnPressB();
	EXPECT_EQ(TopScreenName(), "PremiumShopScreen");
	EXPECT_EQ(gui->TopDialog(), nullptr) << "the box hid before the flow moved on";

	messages->Congrats_OnItemCrafted("rifle");
	box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->TopDialog());
	ASSERT_NE(box, nullptr);
	box->OnPressB();
	EXPECT_EQ(TopScreenName(), "EquipmentScreen");
}

// With up to two items the content is as wide as the view and its rows are centred. From three on
// the content takes its preferred width and the rows start at the left.
TEST_F(MessagesNavigationTest, TheDisassemblyBoxListsTheYieldCentredUpToTwoItemsAndLeftAlignedFromThree)
{
	using TavrikLib::SharedLogic::Modules::ItemData;
	messages->Congrats_OnItemDissasembled({ItemData{"rifle", 2}, ItemData{"vest", 1}});
	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->TopDialog());
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->Object().Name(), Messages::AddedItemsTemplate);
	platform::core::Transform* content = box->GetTransform().Find("Yield/Content");
	ASSERT_NE(content, nullptr);
	ASSERT_EQ(content->ChildCount(), 2);
	// KeyLocalization returns keys, so the rifle's name stays "Items/Rifle", and the count of 2 is
	// appended as " x2".
	EXPECT_EQ(content->GetChild(0).Object().GetComponent<platform::ui::Text>()->GetText(), "Items/Rifle x2")
		<< "the localised name (texts are their keys here) and the count";
	const auto* group = content->Object().GetComponent<platform::ui::HorizontalLayoutGroup>();
	const auto* fitter = content->Object().GetComponent<platform::ui::ContentSizeFitter>();
	EXPECT_EQ(group->ChildAlignment(), platform::ui::TextAnchor::MiddleCenter);
	EXPECT_EQ(fitter->HorizontalFit(), platform::ui::ContentSizeFitter::FitMode::Unconstrained);
	// With the fitter unconstrained nothing else sets the width, so the content must have been
	// sized to the view explicitly; the tolerance absorbs float rounding.
	EXPECT_NEAR(platform::ui::RectOf(content->Object())->GetRect().width,
	            platform::ui::RectOf(box->GetTransform().Find("Yield")->Object())->GetRect().width, 1e-3f)
		<< "as wide as the view";
	// Closes the first box before the next one opens, so that TopDialog() finds the second.
	box->OnPressA();

	// The rifle comes twice, with counts 1 and 3, and still gets two rows: entries are not merged
	// by id.
	messages->Congrats_OnItemDissasembled({ItemData{"rifle", 1}, ItemData{"vest", 1}, ItemData{"rifle", 3}});
	box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->TopDialog());
	ASSERT_NE(box, nullptr);
	content = box->GetTransform().Find("Yield/Content");
	// Had the two rows of the first box been kept, the count would be 5.
	EXPECT_EQ(content->ChildCount(), 3) << "the earlier rows were dropped";
	EXPECT_EQ(content->Object().GetComponent<platform::ui::HorizontalLayoutGroup>()->ChildAlignment(),
	          platform::ui::TextAnchor::MiddleLeft);
	EXPECT_EQ(content->Object().GetComponent<platform::ui::ContentSizeFitter>()->HorizontalFit(),
	          platform::ui::ContentSizeFitter::FitMode::PreferredSize);
}

} // namespace
} // namespace Zarnok::UI
