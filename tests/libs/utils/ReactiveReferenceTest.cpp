/*
 * Checks two observable holders that store a value and call handlers when it changes.
 * ReactiveReference compares pointers and has separate events for a new object and for clearing;
 * ReactiveValue compares values and has one event. Handlers are attached first, so the recorded
 * calls show exactly which assignments counted as changes.
 */
#include "libs/utils/ReactiveReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using OlvernLib::Utilities::ReactiveReference;
using OlvernLib::Utilities::ReactiveValue;

struct Unit
{
	std::string name;
};

TEST(ReactiveReference, RaisesOnEachNewPointerAndOnClearing)
{
	Unit a{"A"};
	Unit b{"B"};
	ReactiveReference<Unit> reference;
	std::vector<std::string> log;
	reference.onAssigned.AddCallable([&](Unit* unit) { log.push_back("assigned " + unit->name); });
	reference.onUnassigned.AddCallable([&] { log.push_back("unassigned"); });

	reference.SetValue(&a);
	// Setting the same pointer again is silent.
	reference.SetValue(&a);
	EXPECT_TRUE(reference.IsAssigned());
	// Going straight from one object to another raises assigned alone, without an unassigned in
	// between.
	reference.SetValue(&b);
	reference.SetValue(nullptr);
	EXPECT_FALSE(reference.IsAssigned());
	reference.SetValue(nullptr);
	EXPECT_EQ(log, (std::vector<std::string>{"assigned A", "assigned B", "unassigned"}));
	EXPECT_EQ(reference.Value(), nullptr);
}

TEST(ReactiveReference, HandlersSeeTheNewStateAndIdentityDecides)
{
	Unit a{"same"};
	Unit twin{"same"}; // equal contents, another object
	// The initial pointer is stored before a handler can be attached, so raised counts later
	// changes only.
	ReactiveReference<Unit> reference(&a);
	EXPECT_TRUE(reference.IsAssigned());
	int raised = 0;
	reference.onAssigned.AddCallable(
		[&](Unit* unit)
		{
			++raised;
			// The new pointer must already be stored when handlers run.
			EXPECT_EQ(reference.Value(), unit);
			EXPECT_TRUE(reference.IsAssigned());
		});
	reference.SetValue(&twin);
	EXPECT_EQ(raised, 1);
	EXPECT_FALSE(ReactiveReference<Unit>(nullptr).IsAssigned());
}

TEST(ReactiveValue, RaisesOnlyOnChange)
{
	ReactiveValue<int> order(-1);
	std::vector<int> seen;
	order.onChanged.AddCallable([&](int value) { seen.push_back(value); });
	order.SetValue(-1);
	order.SetValue(3);
	order.SetValue(3);
	EXPECT_EQ(seen, std::vector<int>{3});
	EXPECT_EQ(order.Value(), 3);
	// Without an argument the value starts zeroed.
	EXPECT_EQ(ReactiveValue<int>().Value(), 0);
}

} // namespace
