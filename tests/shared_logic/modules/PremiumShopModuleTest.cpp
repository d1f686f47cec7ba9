/*
 * Checks buying for hard currency, claiming by sku, loading shorter saved states and the way
 * product counts are drawn. Each test starts from a fresh Session, sends commands through the
 * facade or calls module methods directly, and reads the outcome from item counts, purchase
 * counters, encoded state and ShopLog lines. A ShopLog catches only what is raised after its
 * construction, so it is created before the commands under test.
 */
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/modules/ZarnokPremiumShopModule.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;
using Zarnok::CurrencyType;

/// The premium shop's own events, in delivery order.
struct ShopLog
{
	explicit ShopLog(M::ZarnokPremiumShopModule& shop)
	{
		Watch(shop.onProductPurchased, "onProductPurchased");
		Watch(shop.onMoneyGained, "onMoneyGained");
		Watch(shop.onMoneySpent, "onMoneySpent");
		Watch(shop.onInAppPurchased, "onInAppPurchased");
	}
	template <class... A>
	void Watch(TavrikLib::SharedLogicBase::ScheduledAction<A...>& event, const std::string& name)
	{
		using Handler = typename TavrikLib::SharedLogicBase::ScheduledAction<A...>::Handler;
		// Same line format as EventLog, and the same rule: the handler holds this log's address,
		// so the log stays in place while the shop can raise events.
		event.Subscribe(Handler::FromCallable(
			[this, name](const A&... args)
			{
				std::string text = name + "(";
				bool first = true;
				((text += (first ? "" : ", ") + ToText(args), first = false), ...);
				Lines.push_back(text + ")");
			}));
	}
	std::vector<std::string> Take() { return std::exchange(Lines, {}); }
	std::vector<std::string> Lines;
};

TEST(PremiumShopModule, BuyNeedsThePriceInHardCurrency)
{
	Session session;
	auto& shop = session.Module<M::ZarnokPremiumShopModule>();
	auto& routing = session.Module<M::ItemsRoutingModule>();
	ShopLog log(shop);
	// 9 is one short of the chest's price of 10: the purchase is refused, nothing is spent and no
	// event is raised.
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 9);
	EXPECT_FALSE(C::ZarnokPremiumShopModule::Buy(std::optional<std::string>("Chest_Small")));
	EXPECT_EQ(routing.GetItemCount("Currency_Hard"), 9);
	EXPECT_TRUE(log.Take().empty());

	// Exactly 10 is enough. The chest grants its highest counts instead of a draw: 100 start soft
	// plus 100 makes 200.
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 1);
	EXPECT_TRUE(C::ZarnokPremiumShopModule::Buy(std::optional<std::string>("Chest_Small")));
	EXPECT_EQ(routing.GetItemCount("Currency_Hard"), 0);
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), 200);
	EXPECT_EQ(routing.GetItemCount("Supply_Stim"), 1);
	EXPECT_EQ(log.Take(),
	          (Lines{"onProductPurchased(Product_SmallChest)", "onMoneyGained(Soft, 100)", "onMoneySpent(Hard, 10)"}));
	// Paying with hard currency is not counted as a purchase; the claim in the next test is.
	EXPECT_EQ(shop.PurchasesCount(), 0);

	// An unknown item throws instead of returning false, and the failed command still uses up a
	// serial number.
	const int32_t serial = session.core.CommandSerialNumber();
	EXPECT_THROW(C::ZarnokPremiumShopModule::Buy(std::optional<std::string>("Nope")),
	             platform::runtime::KeyNotFoundError);
	EXPECT_EQ(session.core.CommandSerialNumber(), serial + 1);
}

TEST(PremiumShopModule, ClaimGrantsEveryItemOfTheSkuOnce)
{
	Session session;
	auto& shop = session.Module<M::ZarnokPremiumShopModule>();
	auto& routing = session.Module<M::ItemsRoutingModule>();
	ShopLog log(shop);
	C::PremiumShopModule::ClaimItem(std::optional<std::string>("sku.gems"));
	// Hard is 50 + 25 from Pack_Gems; soft is the starting 100 plus 10 from Pack_Bonus.
	EXPECT_EQ(routing.GetItemCount("Currency_Hard"), 75);
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), 110);
	// Gains are summed per currency across both packs before they are reported, so the two hard
	// rows give one line of 75.
	EXPECT_EQ(log.Take(), (Lines{"onMoneyGained(Soft, 10)", "onMoneyGained(Hard, 75)", "onInAppPurchased(Pack_Gems)",
	                             "onInAppPurchased(Pack_Bonus)"}));
	// One claim counts once, although it granted two items.
	EXPECT_EQ(shop.PurchasesCount(), 1);
	EXPECT_EQ(session.Module<M::GameStatisticModule>().TotalPurchases(), 1);
	EXPECT_EQ(StateBytes<M::ZarnokPremiumShopModule>(session), (Bytes{0x93, 0xc0, 0x01, 0x90}));
}

TEST(PremiumShopModule, ClaimOfAnUnknownOrEmptySkuChangesNothing)
{
	Session session;
	auto& shop = session.Module<M::ZarnokPremiumShopModule>();
	ShopLog log(shop);
	// Unlike Buy, a claim that matches nothing returns quietly, also for a missing sku.
	for (const std::optional<std::string>& sku :
	     {std::optional<std::string>("sku.none"), std::optional<std::string>(""), std::optional<std::string>()})
	{
		C::PremiumShopModule::ClaimItem(sku);
	}
	EXPECT_EQ(shop.PurchasesCount(), 0);
	EXPECT_EQ(session.Module<M::GameStatisticModule>().TotalPurchases(), 0);
	EXPECT_TRUE(log.Take().empty());
}

TEST(PremiumShopModule, OlderStatesGetAnEmptyTransactionList)
{
	Session session;
	auto& shop = session.Module<M::ZarnokPremiumShopModule>();
	// Two elements, so the list is absent: it loads as empty and is written back as 0x90 in third
	// place.
	shop.SetSerializedState(Bytes{0x92, 0xc0, 0x05});
	EXPECT_EQ(shop.PurchasesCount(), 5);
	EXPECT_EQ(shop.SerializedState(), (Bytes{0x93, 0xc0, 0x05, 0x90}));
	shop.SetSerializedState(Bytes{0x93, 0xc0, 0x02, 0x92, 0x07, 0xcc, 0xc8});
	EXPECT_EQ(shop.State.Transactions, (std::vector<uint32_t>{7, 200}));
}

TEST(ProductsModule, RandomCountsDrawBeforeAnyAddAndMaxDrawsNothing)
{
	Session session;
	auto& products = session.Module<M::ProductsModule>();
	auto& random = session.Module<M::RandomModule>();
	random.State.RandomSeed = 100403; // steps to 77760: a third
	// 50 + RandomInt(51) = 50 + 16; the stim has CountMax 1: 1 + RandomInt(1) = 1, a second draw.
	const std::vector<M::ItemData> added = products.AddProduct("Product_SmallChest", true);
	EXPECT_EQ(added, (std::vector<M::ItemData>{{"Currency_Soft", 66}, {"Supply_Stim", 1}}));
	// Exactly one step past 77760, so two draws were made: a row with a fixed count uses one too.
	EXPECT_EQ(random.State.RandomSeed, M::RandomModule::NextSeed(77760));
	const int32_t seed = random.State.RandomSeed;
	// Rows come back separately, not summed to 75, and the seed check below proves that neither
	// this call nor the unknown product draws.
	EXPECT_EQ(products.AddProductMax("Product_Gems"),
	          (std::vector<M::ItemData>{{"Currency_Hard", 50}, {"Currency_Hard", 25}}));
	EXPECT_EQ(products.AddProduct("Product_None", true), std::vector<M::ItemData>{});
	EXPECT_EQ(random.State.RandomSeed, seed);
	// A product without components counts as not owned, yet nothing prevents adding it.
	EXPECT_FALSE(products.HasAllProductItems("Product_None"));
	EXPECT_TRUE(products.AllProductComponentsCanBeAdded("Product_None"));
	EXPECT_TRUE(products.HasAllProductItems("Product_SmallChest"));
	// Removal takes the lowest count, 50, not the 66 added: 100 + 66 - 50 = 116. The only stim
	// goes too, so the product is no longer complete.
	products.RemoveProductItems("Product_SmallChest", true);
	EXPECT_EQ(session.Module<M::ItemsRoutingModule>().GetItemCount("Currency_Soft"), 116);
	EXPECT_FALSE(products.HasAllProductItems("Product_SmallChest"));
}

} // namespace
