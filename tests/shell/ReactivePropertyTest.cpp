/*
 * Drives ReactiveProperty through its change event and records what the handlers receive, to pin
 * down when SetValue raises and when it stays silent. An assignment equal to the stored value is
 * silent unless SetForce(true) came before it, and the flag covers a single assignment. The later
 * cases show that the new value is stored before handlers run, so a handler may read or reassign
 * the property, and that an exception from a handler does not roll the value back.
 */
#include "shell/core/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

using Kuv::Utils::Reactive::IReadonlyReactiveProperty;
using Kuv::Utils::Reactive::ReactiveProperty;

TEST(ReactiveProperty, EqualValuesRaiseNothingUnlessForced)
{
	ReactiveProperty<int> property(5);
	std::vector<int> seen;
	property.OnChange.AddCallable([&](int value) { seen.push_back(value); });
	property.SetValue(5);
	EXPECT_TRUE(seen.empty());

	property.SetForce(true);
	property.SetValue(5);
	EXPECT_EQ(seen, std::vector<int>{5});
	property.SetValue(5); // Force was one-shot
	EXPECT_EQ(seen, std::vector<int>{5});

	// A real change spends the flag too: going from 5 to 6 raises once, and the repeated 6 is
	// compared as usual and stays silent.
	property.SetForce(true);
	property.SetValue(6);
	property.SetValue(6);
	EXPECT_EQ(seen, (std::vector<int>{5, 6}));
}

TEST(ReactiveProperty, DefaultValueAssignedRaisesNothing)
{
	int raised = 0;
	// No initial value is given, so the property starts at false and assigning false is no change.
	ReactiveProperty<bool> flag(ReactiveProperty<bool>::Handler::FromCallable([&](bool) { ++raised; }));
	flag.SetValue(false);
	EXPECT_EQ(raised, 0);
	flag.SetValue(true);
	EXPECT_EQ(raised, 1);
	EXPECT_TRUE(flag.Value());
}

TEST(ReactiveProperty, TheSameHandlerTwiceRunsTwice)
{
	int calls = 0;
	const auto handler = ReactiveProperty<int>::Handler::FromCallable([&](int) { ++calls; });
	ReactiveProperty<int> property(0, handler);
	IReadonlyReactiveProperty<int>& view = property;
	view.Subscribe(handler);
	property.SetValue(1);
	EXPECT_EQ(calls, 2);
	// Removes one of the two equal entries, so the next change adds one call (2 to 3) instead of
	// two.
	view.Unsubscribe(handler);
	property.SetValue(2);
	EXPECT_EQ(calls, 3);
	EXPECT_EQ(view.Value(), 2);
}

TEST(ReactiveProperty, HandlersSeeTheNewValueAndMayReassign)
{
	ReactiveProperty<int> property;
	std::vector<int> seen;
	property.OnChange.AddCallable(
		[&](int value)
		{
			seen.push_back(property.Value());
			if (value == 1)
			{
				property.SetValue(1); // compared with the value just stored: nothing
				property.SetValue(2);
			}
		});
	property.SetValue(1);
	EXPECT_EQ(seen, (std::vector<int>{1, 2}));
	EXPECT_EQ(property.Value(), 2);
}

TEST(ReactiveProperty, AThrowingHandlerLeavesTheNewValueAndClearsForce)
{
	ReactiveProperty<int> property(1);
	property.OnChange.AddCallable([](int) { throw std::runtime_error("handler"); });
	property.SetForce(true);
	EXPECT_THROW(property.SetValue(1), std::runtime_error);
	EXPECT_NO_THROW(property.SetValue(1)); // Force is cleared, so nothing is raised
	EXPECT_THROW(property.SetValue(3), std::runtime_error);
	EXPECT_EQ(property.Value(), 3);
}

TEST(ReactiveProperty, ObjectValuesCompareByIdentity)
{
	const auto first = std::make_shared<int>(1);
	// Equal contents in a separate allocation: the pointers differ, so assigning twin raises while
	// assigning first again does not.
	const auto twin = std::make_shared<int>(1);
	ReactiveProperty<std::shared_ptr<int>> property(first);
	int raised = 0;
	property.OnChange.AddCallable([&](std::shared_ptr<int>) { ++raised; });
	property.SetValue(first);
	property.SetValue(twin);
	EXPECT_EQ(raised, 1);
}

} // namespace
