/*
 * Checks buying and selling of shop products through commands, on a small product table made for
 * these tests. A purchase has to take the price and add every component, or else leave the whole
 * state and the event log as they were; a sale is the same in reverse. ShopSession joins the
 * session with an event log, and its ExpectNoChange compares the serialized state before and after
 * a refused command. The sample definitions supply the starting point of 100 soft currency, no
 * hard currency and one aid kit.
 */
#include "shared_logic/modules/ShopModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Lines = std::vector<std::string>;
using Zarnok::CurrencyType;
using Zarnok::ShopProductType;
using Id = std::optional<std::string>;

/// Aid kit 50 soft (one kit), stims 10 hard (2..3 stims), "twin" 5 soft + 1 hard (two rows of one stim) and a buff
/// that no storage keeps.
Zarnok::Definitions ShopDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	// Replaces the sample products, whereas the component rows below are appended to those of the
	// sample. A product row holds the soft price before the hard one, and a component row ends
	// with the smallest and largest count.
	defs.ShopProductDefs = {{"Product_AidKit", 50, 0, ShopProductType::Supply_Product},
	                        {"Product_Stims", 0, 10, ShopProductType::Supply_Product},
	                        {"Product_Twin", 5, 1, ShopProductType::Supply_Product},
	                        {"Product_Buff", 1, 0, ShopProductType::Supply_Product}};
	defs.ProductComponentDefs.push_back({"Product_AidKit", "Supply_AidKit", 1, 1});
	defs.ProductComponentDefs.push_back({"Product_Stims", "Supply_Stim", 2, 3});
	defs.ProductComponentDefs.push_back({"Product_Twin", "Supply_Stim", 1, 1});
	defs.ProductComponentDefs.push_back({"Product_Twin", "Supply_Stim", 1, 1});
	defs.ProductComponentDefs.push_back({"Product_Buff", "Buff_Speed", 1, 1});
	// Comes after the last table edit, so that it sees the rows added above.
	defs.OnAfterDeserialize();
	return defs;
}

// The log is a member, so it is built after the Session base that it observes and destroyed before
// it.
struct ShopSession : Session
{
	ShopSession() : Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), ShopDefinitions()), log(*this)
	{
		log.Watch(Module<M::ShopModule>().OnShopProductPurchased, "OnShopProductPurchased");
		log.Watch(Module<M::ShopModule>().OnShopProductSold, "OnShopProductSold");
	}
	int32_t Count(const char* itemId) { return Module<M::ItemsRoutingModule>().GetItemCount(std::string(itemId)); }
	/// Runs the command and expects that it changed no state and raised nothing.
	template <class Command>
	void ExpectNoChange(const std::string& label, Command command)
	{
		// Drops the events of earlier steps, so that the check at the end sees only those of this
		// command.
		log.Take();
		const auto before = AllStateBytes(*this);
		command();
		EXPECT_EQ(AllStateBytes(*this), before) << label;
		EXPECT_TRUE(log.Take().empty()) << label;
	}

	EventLog log;
};

TEST(ShopModule, PurchaseSpendsThePricesAndAddsEveryComponentAtCountMin)
{
	ShopSession session;
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 9);
	// One hard short of the price: nothing may be taken, not even the 9 that are there.
	session.ExpectNoChange("9 of 10 hard", [] { C::ShopModule::PurchaseShopProduct(Id("Product_Stims")); });

	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 1);
	session.log.Take();
	// The product allows 2 to 3 stims. Equal generator bytes before and after show that the 2 is
	// the fixed minimum and not a lucky draw.
	const auto randomBefore = StateBytes<M::RandomModule>(session);
	C::ShopModule::PurchaseShopProduct(Id("Product_Stims"));
	EXPECT_EQ(session.Count("Currency_Hard"), 0);
	EXPECT_EQ(session.Count("Supply_Stim"), 2);
	EXPECT_EQ(StateBytes<M::RandomModule>(session), randomBefore) << "a purchase draws no random count";
	// The full list is compared, order included, so a moved, doubled or extra event fails the test
	// as well.
	EXPECT_EQ(session.log.Take(),
	          (Lines{"OnCurrencyChanged(Hard, 0)", "OnItemChanged(Currency_Hard, 0)", "OnItemChanged(Supply_Stim, 2)",
	                 "OnItemAdded({Supply_Stim,null,0,2,true})", "OnItemRemoved(Currency_Hard, 10, 0)",
	                 "OnShopProductPurchased(Product_Stims)", "OnSupplyAdded(Supply_Stim, 2)"}));
}

TEST(ShopModule, RefusedPurchasesChangeNothing)
{
	ShopSession session;
	// Both balances are filled well above the prices, so that a lack of money cannot be the reason
	// for the refusals below.
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 100);
	C::CurrencyModule::AddCurrency(CurrencyType::Soft, 100);
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_AidKit", 2});
	// One kit from the start plus these two gives the maximum of 3. Without a full storage the
	// last case would simply succeed.
	ASSERT_EQ(session.Count("Supply_AidKit"), M::SuppliesModule::MaxSuppliesCount);
	const std::vector<std::pair<std::string, Id>> cases{
		{"no id", std::nullopt},
		{"an id outside the shop table", Id("Product_Nope")},
		{"a component without storage", Id("Product_Buff")},
		{"a fourth aid kit, which its storage refuses", Id("Product_AidKit")},
	};
	for (const auto& [label, id] : cases)
	{
		session.ExpectNoChange(label, [&] { C::ShopModule::PurchaseShopProduct(id); });
	}
	// Asked directly, the module throws on an unknown id, while the purchase command with the same
	// id returns quietly.
	EXPECT_THROW(session.Module<M::ShopModule>().EnoughMoneyToBuyProduct("Product_Nope"),
	             platform::runtime::KeyNotFoundError);
}

TEST(ShopModule, AidKitPurchaseIsReportedAsSoftMoneySpent)
{
	ShopSession session;
	session.log.Take();
	C::ShopModule::PurchaseShopProduct(Id("Product_AidKit"));
	// 100 - 50 soft is left, and the one kit from the start becomes two.
	EXPECT_EQ(session.Count("Currency_Soft"), 50);
	EXPECT_EQ(session.Count("Supply_AidKit"), 2);
	const Lines lines = session.log.Take();
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "onMoneySpent(Soft, 50)"), 1);

	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 10);
	session.log.Take();
	C::ShopModule::PurchaseShopProduct(Id("Product_Stims"));
	const Lines stims = session.log.Take();
	// Matches on the prefix, so a report with any currency or amount would be counted: buying
	// stims for hard currency must give none.
	EXPECT_EQ(std::count_if(stims.begin(), stims.end(),
	                        [](const std::string& line) { return line.starts_with("onMoneySpent"); }),
	          0);
}

TEST(ShopModule, SellPaysBothPricesBackOnlyWhenEveryComponentIsTaken)
{
	ShopSession session;
	// Without the stims the sale must not pay the 10 hard.
	session.ExpectNoChange("nothing owned", [] { C::ShopModule::SellShopProduct(Id("Product_Stims")); });

	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 10);
	C::ShopModule::PurchaseShopProduct(Id("Product_Stims"));
	session.log.Take();
	C::ShopModule::SellShopProduct(Id("Product_Stims"));
	EXPECT_EQ(session.Count("Supply_Stim"), 0);
	EXPECT_EQ(session.Count("Currency_Hard"), 10);
	// The soft price of the stims is 0, so the soft balance stays at its starting 100.
	EXPECT_EQ(session.Count("Currency_Soft"), 100);
	const Lines lines = session.log.Take();
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnShopProductSold(Product_Stims)"), 1);

	// Each row of the twin is owned once, but both rows need one stim each: taking one and paying both prices
	// would pay for a stim the player keeps.
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_Stim", 1});
	session.ExpectNoChange("one stim for two rows", [] { C::ShopModule::SellShopProduct(Id("Product_Twin")); });
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_Stim", 1});
	// Now two stims cover the two rows. The sale pays 5 soft and 1 hard once for the product, not
	// once per row: 100 + 5 = 105 and 10 + 1 = 11.
	C::ShopModule::SellShopProduct(Id("Product_Twin"));
	EXPECT_EQ(session.Count("Supply_Stim"), 0);
	EXPECT_EQ(session.Count("Currency_Hard"), 11);
	EXPECT_EQ(session.Count("Currency_Soft"), 105);

	session.ExpectNoChange("unknown id", [] { C::ShopModule::SellShopProduct(Id("Product_Nope")); });
}

} // namespace
