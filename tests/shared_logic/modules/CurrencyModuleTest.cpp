/*
 * Currency is added and spent through commands, while the item routing shows the same balance
 * under an item id such as Currency_Soft. The tests follow one amount through both views, then
 * press on the limits: zero and negative amounts, a balance one short, the top of the integer
 * range. The last two cover definitions and stored counters that do not match, where loading adds
 * a missing counter but using an undefined currency throws.
 */
#include "shared_logic/modules/CurrencyModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;
using Zarnok::CurrencyType;

TEST(CurrencyModule, NewProfileHasOneCounterPerDefinition)
{
	Zarnok::Definitions defs = SampleDefinitions();
	// Start items would put 100 soft into the profile; without them both pairs of currency type
	// and count end in 0.
	defs.StartItemDefs.clear();
	defs.OnAfterDeserialize();
	Session session(ProfileOf({1, 1, 1, 1}), std::move(defs));
	EXPECT_EQ(StateBytes<M::CurrencyModule>(session), (Bytes{0x91, 0x92, 0x92, 0x00, 0x00, 0x92, 0x01, 0x00}));
}

TEST(CurrencyModule, AddAndSpendGoThroughRoutingWithTheirEvents)
{
	Session session;
	EventLog log(session);
	auto& currency = session.Module<M::CurrencyModule>();
	C::CurrencyModule::AddCurrency(CurrencyType::Soft, 0);
	// Zero and negative amounts return quietly, so an add cannot lower the balance.
	C::CurrencyModule::AddCurrency(CurrencyType::Soft, -5);
	EXPECT_TRUE(log.Take().empty());
	C::CurrencyModule::AddCurrency(CurrencyType::Soft, 50);
	EXPECT_EQ(log.Take(),
	          (Lines{"OnCurrencyChanged(Soft, 150)", "OnCurrencyAdded(Soft, 50)", "OnItemChanged(Currency_Soft, 150)",
	                 "OnItemAdded({Currency_Soft,null,100,50,true})"}));
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 9);
	log.Take();
	// 10 against a balance of 9 is refused whole; the 9 are not taken.
	C::CurrencyModule::SpendCurrency(CurrencyType::Hard, 10);
	C::CurrencyModule::SpendCurrency(CurrencyType::Hard, 0);
	C::CurrencyModule::SpendCurrency(CurrencyType::Hard, -1);
	EXPECT_TRUE(log.Take().empty());
	EXPECT_EQ(currency.GetCurrencyCount(CurrencyType::Hard), 9);
	// The balance now equals the amount to spend: going down to exactly 0 is allowed.
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 1);
	log.Take();
	EXPECT_TRUE(currency.CheckCanSpend(CurrencyType::Hard, 10));
	C::CurrencyModule::SpendCurrency(CurrencyType::Hard, 10);
	EXPECT_EQ(log.Take(), (Lines{"OnCurrencyChanged(Hard, 0)", "OnItemChanged(Currency_Hard, 0)",
	                             "OnItemRemoved(Currency_Hard, 10, 0)"}));
	EXPECT_FALSE(currency.CheckCanSpend(CurrencyType::Hard, 1));
	EXPECT_EQ(currency.TryGetCurrencyTypeByItemId("Currency_Hard"), CurrencyType::Hard);
	EXPECT_EQ(currency.TryGetCurrencyTypeByItemId("Supply_AidKit"), std::nullopt);
}

TEST(CurrencyModule, AnAddPastTheIntegerRangeIsRefusedWhole)
{
	Session session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	const int32_t max = std::numeric_limits<int32_t>::max();
	// 100 at the start plus max - 100 lands exactly on the limit, which is accepted. One more
	// would overflow, so that add leaves the count alone.
	C::CurrencyModule::AddCurrency(CurrencyType::Soft, max - 100);
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), max);
	C::CurrencyModule::AddCurrency(CurrencyType::Soft, 1);
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), max);
	// Calling the routing directly shows the refusal in the result as well as in the count.
	const M::ItemAddResult result = routing.AddItem(M::ItemData{"Currency_Soft", max});
	EXPECT_FALSE(result.Success);
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), max);
}

TEST(CurrencyModule, CurrencyDefinedAfterTheProfileGetsACounterOnLoad)
{
	Zarnok::Definitions softOnly = SampleDefinitions();
	// Removes the hard currency, which is the last row.
	softOnly.CurrencyDefs.pop_back();
	softOnly.OnAfterDeserialize();
	S::UserProfile stored;
	{
		Session first(ProfileOf({5, 5, 5, 5}), std::move(softOnly));
		// Called for its effect, as the result is dropped: the profile copied next must hold the
		// current counters.
		first.core.SerializedState();
		stored = first.core.Profile();
	}
	EXPECT_EQ(*stored.ModulesDict->Find("CurrencyModule"), (Bytes{0x91, 0x91, 0x92, 0x00, 0x64}));
	Session later(stored);
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 3);
	EXPECT_EQ(StateBytes<M::CurrencyModule>(later), (Bytes{0x91, 0x92, 0x92, 0x00, 0x64, 0x92, 0x01, 0x03}));
	// With nil in place of the list both counters are made anew at 0; the 100 soft of a new
	// profile are not granted again.
	later.Module<M::CurrencyModule>().SetSerializedState(Bytes{0x91, 0xc0});
	EXPECT_EQ(StateBytes<M::CurrencyModule>(later), (Bytes{0x91, 0x92, 0x92, 0x00, 0x00, 0x92, 0x01, 0x00}));
}

TEST(CurrencyModule, UndefinedCurrencyTypeFails)
{
	// The module's command methods are called directly, as the engine calls them.
	const TavrikLib::SharedLogicBase::SharedCommandCallstack::EngineScope engine;
	Zarnok::Definitions defs = SampleDefinitions();
	defs.CurrencyDefs.pop_back();
	defs.OnAfterDeserialize();
	Session session(ProfileOf({5, 5, 5, 5}), std::move(defs));
	auto& currency = session.Module<M::CurrencyModule>();
	EXPECT_THROW(currency.AddCurrency(CurrencyType::Hard, 1), platform::runtime::NoMatchingElementError);
	EXPECT_THROW(currency.GetCurrencyCount(CurrencyType::Hard), platform::runtime::NoMatchingElementError);
	// Spending 0 does not throw even for an undefined currency, unlike the add and the count
	// above.
	currency.SpendCurrency(CurrencyType::Hard, 0);
	EXPECT_EQ(currency.GetCurrencyCount(CurrencyType::Soft), 100);
}

} // namespace
