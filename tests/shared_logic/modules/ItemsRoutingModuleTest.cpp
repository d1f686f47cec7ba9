/*
 * Checks how items are sent to the storage that holds them: an item id leads to its definition,
 * and the definition's type picks the handler that counts, adds or removes it. Some tests call the
 * module directly to see results, events and error messages; others go through commands, where an
 * exception undoes the whole command. A refusal and an error are different outcomes: a refusal is
 * reported in the result, while an error throws. The sample definitions include Buff_Speed, which
 * is defined but has no handler, to separate an unknown id from an unroutable type.
 */
#include "shared_logic/modules/ItemsRoutingModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Lines = std::vector<std::string>;

// Turns the outcome into text, so that an action that fails to throw shows up as "no error" in the
// comparison instead of passing unnoticed.
std::string ErrorOf(const std::function<void()>& action)
{
	try
	{
		action();
	}
	catch (const std::exception& error)
	{
		return error.what();
	}
	return "no error";
}

TEST(ItemsRoutingModule, NewProfileGetsItsStartItemsThroughTheStorages)
{
	Session session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), 100);
	EXPECT_EQ(routing.GetItemCount("Supply_AidKit"), 1);
	EXPECT_EQ(routing.GetItemCount("Currency_Hard"), 0);
	// The start items take no allocated ids, so the counter is still 0 and the first id handed out
	// below is "1".
	EXPECT_EQ(routing.State.LastAllocatedId, 0);
	// Currency, Supply, MonsterPart, the five equipment types, Material, LooterDrone and SellableLoot.
	EXPECT_EQ(routing.HandlersMap().size(), 11u);
	EXPECT_EQ(routing.GetAllocatedId(), "1");
	EXPECT_EQ(routing.GetAllocatedId(), "2");
}

TEST(ItemsRoutingModule, AddAndRemoveReportCountsBeforeAndAfter)
{
	Session session;
	EventLog log(session);
	auto& routing = session.Module<M::ItemsRoutingModule>();
	routing.State.LastAllocatedId = 0;
	const M::ItemAddResult added = routing.AddItem(M::ItemData{"Currency_Soft", 5});
	// The third value is the count before the add and the fourth the amount asked for, so the new
	// count of 105 is not in the result.
	EXPECT_EQ(added, (M::ItemAddResult{"Currency_Soft", std::nullopt, 100, 5, true}));
	EXPECT_TRUE(routing.RemoveItem(M::ItemData{"Currency_Soft", 3}, std::nullopt));
	// These calls bypass the command facade, so the test raises the scheduled event itself before
	// reading the log.
	session.core.OnExecuteScheduled().Raise();
	// Events come grouped by kind, not by call: both currency changes, 105 after the add and 102
	// after the removal, precede the event for the added 5. The item events follow in the same
	// pattern.
	EXPECT_EQ(log.Take(),
	          (Lines{"OnCurrencyChanged(Soft, 105)", "OnCurrencyChanged(Soft, 102)", "OnCurrencyAdded(Soft, 5)",
	                 "OnItemChanged(Currency_Soft, 105)", "OnItemChanged(Currency_Soft, 102)",
	                 "OnItemAdded({Currency_Soft,null,100,5,true})", "OnItemRemoved(Currency_Soft, 3, 102)"}));

	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Currency_Soft", 1000}, std::nullopt));
	// Removing an item whose type has no handler returns false, whereas adding or counting one
	// throws.
	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Buff_Speed", 1}, std::nullopt));
	// Nothing is added in part: with 1 held, a request for 3 is refused as a whole, and the result
	// still carries the count before and the amount asked for.
	const M::ItemAddResult refused = routing.AddItem(M::ItemData{"Supply_AidKit", 3});
	EXPECT_EQ(refused, (M::ItemAddResult{"Supply_AidKit", std::nullopt, 1, 3, false}));
	// Raised again so that an event scheduled by a refused call would reach the log before it is
	// checked for being empty.
	session.core.OnExecuteScheduled().Raise();
	EXPECT_TRUE(log.Take().empty());
}

TEST(ItemsRoutingModule, BadIdsTypesAndCountsFailWithTheirMessages)
{
	Session session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	struct Case
	{
		std::function<void()> Action;
		std::string Message;
	};
	const std::vector<Case> cases = {
		{[&] {
			 routing.AddItem(M::ItemData{"Currency_Soft", -1});
		 },
	     "ITEM ADD ERROR! Negative amount of Currency_Soft to add supplied (-1). Use RemoveItem instead."},
		{[&] {
			 routing.RemoveItem(M::ItemData{"Currency_Soft", -2}, std::nullopt);
		 },
	     "ITEM REMOVE ERROR! Negative amount of Currency_Soft to remove supplied (-2). Use AddItem instead."},
		{[&] { routing.GetItemCount("Nope"); }, "ItemDef with id Nope doesnt exist!"},
		{[&] {
			 routing.AddItem(M::ItemData{"Nope", 1});
		 },
	     "ItemDef with id Nope doesnt exist!"},
		{[&] { routing.GetItemCount(std::nullopt); }, "ItemDef with id  doesnt exist!"},
		{[&] { routing.GetItemCount("Buff_Speed"); }, "Handler of ItemType Buff doesnt exist!"},
		{[&] {
			 routing.AddItem(M::ItemData{"Buff_Speed", 1});
		 },
	     "Handler of ItemType Buff doesnt exist!"},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(ErrorOf(testCase.Action), testCase.Message);
	}
	// For an unknown id these two calls throw KeyNotFoundError, so the type is checked here rather
	// than a message. With a known id but no handler, ItemCanBeAdded returns false instead.
	EXPECT_THROW(routing.RemoveItem(M::ItemData{"Nope", 1}, std::nullopt), platform::runtime::KeyNotFoundError);
	EXPECT_THROW(routing.ItemCanBeAdded(M::ItemData{"Nope", 1}), platform::runtime::KeyNotFoundError);
	EXPECT_FALSE(routing.ItemCanBeAdded(M::ItemData{"Buff_Speed", 1}));
	EXPECT_FALSE(routing.ItemDefExist("Nope"));
	EXPECT_FALSE(routing.ItemDefExist(std::nullopt));
	EXPECT_TRUE(routing.ItemDefExist("Buff_Speed"));
	// None of the failures above may have changed the balance.
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), 100);
}

TEST(ItemsRoutingModule, CommandsAddInOrderAndAFailureUndoesTheWholeCommand)
{
	Session session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Currency_Hard", 7});
	// A null list and an empty list are both accepted and add nothing.
	C::ItemsRoutingModule::TryAddItems(std::optional<std::vector<M::ItemData>>());
	C::ItemsRoutingModule::TryAddItems(std::optional<std::vector<M::ItemData>>(std::vector<M::ItemData>{}));
	// The second aid kit fits, but the five after it are refused. That refusal does not throw, so
	// the items before it stay: 101 soft currency and 2 kits.
	C::ItemsRoutingModule::TryAddItems(
		std::optional(std::vector<M::ItemData>{{"Currency_Soft", 1}, {"Supply_AidKit", 1}, {"Supply_AidKit", 5}}));
	EXPECT_EQ(routing.GetItemCount("Currency_Hard"), 7);
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), 101);
	EXPECT_EQ(routing.GetItemCount("Supply_AidKit"), 2);

	// Created after the successful commands, so that it holds events of the failing one alone.
	EventLog log(session);
	const std::vector<uint8_t> currencyBefore = StateBytes<M::CurrencyModule>(session);
	// The soft currency comes first and can be added, then Buff_Speed throws. The count must
	// return to 101, not stay at 102, and the event of the undone add must not be delivered.
	EXPECT_THROW(C::ItemsRoutingModule::TryAddItems(
					 std::optional(std::vector<M::ItemData>{{"Currency_Soft", 1}, {"Buff_Speed", 1}})),
	             std::exception);
	EXPECT_EQ(routing.GetItemCount("Currency_Soft"), 101);
	EXPECT_TRUE(log.Take().empty());
	// Compares the whole saved state, which also catches a leftover that the count would not show.
	EXPECT_EQ(StateBytes<M::CurrencyModule>(session), currencyBefore);
	EXPECT_EQ(session.core.CommandSerialNumber(), 5);
}

TEST(ItemsRoutingModule, DevelopmentCommandsRunOnlyWhenAllowed)
{
	for (bool allowed : {false, true})
	{
		// A new session for each pass keeps the first pass from affecting the second. When not
		// allowed, the commands do nothing and do not throw; when allowed, each moves one item,
		// from 0 to 1 and from 100 to 99.
		Session session(ProfileOf({1, 2, 3, 4}), SampleDefinitions(), allowed);
		C::ItemsRoutingModule::DebugAddItem(std::optional<std::string>("Currency_Hard"));
		C::ItemsRoutingModule::DebugRemoveItem(std::optional<std::string>("Currency_Soft"));
		auto& routing = session.Module<M::ItemsRoutingModule>();
		EXPECT_EQ(routing.GetItemCount("Currency_Hard"), allowed ? 1 : 0);
		EXPECT_EQ(routing.GetItemCount("Currency_Soft"), allowed ? 99 : 100);
	}
}

} // namespace
