/*
 * Checks the storage of supplies: the limit per supply, the use of one, the order and serialized
 * form of the stacks, and the report of money spent on an aid kit. Most steps go through commands
 * or the items routing module, which pass the item on to the supplies storage; the last test calls
 * the storage itself. Expected counts build on the one aid kit that a new sample session owns.
 */
#include "shared_logic/modules/SuppliesModule.h"

#include "libs/utils/D.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// An add is taken whole or refused whole, never cut down to the room that is left.
TEST(SuppliesModule, AtMostThreeOfOneSupply)
{
	Session session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	struct Step
	{
		int32_t Amount;
		bool Accepted;
		int32_t Owned;
	};
	// The steps share one session, so their order matters. Starting from one kit, 3 more would
	// make 4 and are refused; 1 makes 2; 2 more would again make 4; 1 makes 3. At the limit
	// another 1 is refused, yet an add of 0 still succeeds.
	for (const Step& step : {Step{3, false, 1}, Step{1, true, 2}, Step{2, false, 2}, Step{1, true, 3},
	                         Step{1, false, 3}, Step{0, true, 3}})
	{
		EXPECT_EQ(routing.AddItem(M::ItemData{"Supply_AidKit", step.Amount}).Success, step.Accepted) << step.Amount;
		EXPECT_EQ(routing.GetItemCount("Supply_AidKit"), step.Owned);
	}
}

TEST(SuppliesModule, UsingTheLastOneRemovesItsStack)
{
	Session session;
	EventLog log(session);
	C::SuppliesModule::UseSupply(std::optional<std::string>("Supply_AidKit"));
	EXPECT_EQ(log.Take(), (Lines{"OnItemChanged(Supply_AidKit, 0)", "OnItemRemoved(Supply_AidKit, 1, 0)",
	                             "OnSupplyRemoved(Supply_AidKit, 1)", "OnSupplyUsed(Supply_AidKit)"}));
	// A state of one member holding an empty list: the stack is gone, not kept with a count of 0.
	EXPECT_EQ(StateBytes<M::SuppliesModule>(session), (Bytes{0x91, 0x90}));
	EXPECT_EQ(session.Module<M::ItemsRoutingModule>().GetItemCount("Supply_AidKit"), 0);
	// A supply that has run out, an item that is no supply, an unknown id and no id at all are
	// each ignored without an event.
	for (const std::optional<std::string>& id :
	     {std::optional<std::string>("Supply_AidKit"), std::optional<std::string>("Currency_Soft"),
	      std::optional<std::string>("Nope"), std::optional<std::string>()})
	{
		C::SuppliesModule::UseSupply(id);
	}
	EXPECT_TRUE(log.Take().empty());
	EXPECT_EQ(session.Module<M::ItemsRoutingModule>().GetItemCount("Currency_Soft"), 100);
}

TEST(SuppliesModule, StacksKeepTheOrderOfFirstGain)
{
	Session session;
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_Stim", 0});
	// The one stack is the aid kit; adding 0 stims succeeds without creating a stack for them.
	EXPECT_EQ(session.Module<M::SuppliesModule>().OwnedSupplies().size(), 1u);
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_Stim", 2});
	// Using the only kit removes its stack, so the kits gained next go behind the stims instead of
	// back to their old first place.
	C::SuppliesModule::UseSupply(std::optional<std::string>("Supply_AidKit"));
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_AidKit", 3});
	const std::vector<M::SupplyState> owned = session.Module<M::SuppliesModule>().OwnedSupplies();
	ASSERT_EQ(owned.size(), 2u);
	EXPECT_EQ(owned[0].DefId, "Supply_Stim");
	EXPECT_EQ(owned[1].DefId, "Supply_AidKit");
	EXPECT_EQ(owned[1].Count, 3);
	// Each stack is an array of id and count. The ids are 11 and 13 bytes long, hence the string
	// headers ab and ad.
	EXPECT_EQ(StateBytes<M::SuppliesModule>(session),
	          (Bytes{0x91, 0x92, 0x92, 0xab, 'S', 'u', 'p', 'p', 'l', 'y', '_', 'S', 't', 'i', 'm', 0x02,
	                 0x92, 0xad, 'S',  'u',  'p', 'p', 'l', 'y', '_', 'A', 'i', 'd', 'K', 'i', 't', 0x03}));
	session.Module<M::SuppliesModule>().RemoveAllSupplies();
	EXPECT_TRUE(session.Module<M::SuppliesModule>().OwnedSupplies().empty());
}

TEST(SuppliesModule, MoneySpentIsReportedOnlyForAPurchase)
{
	Session session;
	EventLog log(session);
	// A kit gained without a purchase raises only the item and supply events.
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_AidKit", 1});
	EXPECT_EQ(log.Take(), (Lines{"OnItemChanged(Supply_AidKit, 2)", "OnItemAdded({Supply_AidKit,null,1,1,true})",
	                             "OnSupplyAdded(Supply_AidKit, 1)"}));
	auto& supplies = session.Module<M::SuppliesModule>();
	supplies.ReportAidKitPurchase();
	// The report is scheduled, not raised at once. No command runs here to deliver it, so the test
	// raises the scheduled events itself.
	session.core.OnExecuteScheduled().Raise();
	EXPECT_EQ(log.Take(), (Lines{"onMoneySpent(Soft, 50)"}));

	Zarnok::Definitions withoutProduct = SampleDefinitions();
	// Without any product row there is no price to look up, and gaining kits must still work.
	withoutProduct.ShopProductDefs.clear();
	withoutProduct.OnAfterDeserialize();
	Session bare(ProfileOf({1, 0, 0, 0}), std::move(withoutProduct));
	// The command reaches the session built last: it is the bare one that goes from 1 to 3 kits.
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_AidKit", 2});
	EXPECT_EQ(bare.Module<M::ItemsRoutingModule>().GetItemCount("Supply_AidKit"), 3);
}

TEST(SuppliesModule, StorageAssertsOnANonSupplyAdd)
{
	Session session;
	auto& supplies = session.Module<M::SuppliesModule>();
	// The storage trusts its caller to pass supplies only: a wrong item asserts on an add, while
	// the question whether it can be added just answers false.
	EXPECT_THROW(supplies.AddItem(Zarnok::ItemType::Supply, M::ItemData{"Currency_Soft", 1}),
	             D::AssertionFailedException);
	EXPECT_FALSE(supplies.ItemCanBeAdded(Zarnok::ItemType::Supply, M::ItemData{"Currency_Soft", 1}));
	// No stims are owned, so there is nothing to remove.
	EXPECT_FALSE(supplies.RemoveItem(Zarnok::ItemType::Supply, M::ItemData{"Supply_Stim", 1}, std::nullopt));
}

} // namespace
