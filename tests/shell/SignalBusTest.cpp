/*
 * Checks how SignalBus delivers signals by type and what happens to subscription changes made
 * while a signal is being delivered. Callbacks append names to a shared log, and the tests compare
 * that log with the subscription counts seen inside and after a fire. Changes to the type being
 * fired are held back until a fire of that type ends, while changes to other types apply at once.
 * Nested fires, throwing callbacks and failing held-back changes are covered as well, since each
 * could leave a type marked as firing or a change lost.
 */
#include "shell/core/SignalBus.h"

#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Kuv::SignalBus::SignalBus;

struct Ping
{
	int value = 0;
};

struct Other
{
};

// Subscribers are plain objects whose addresses are their identifiers.
struct Subscriber
{
	std::string name;
};

class SignalBusTest : public testing::Test
{
protected:
	// Subscribes s to Ping with a callback that logs its name and then runs extra.
	void Listen(Subscriber& s, std::function<void()> extra = {})
	{
		// The callback keeps a reference to s and its address is the identifier, so s has to
		// outlive the subscription; the fixture's members do. The name is logged before extra
		// runs, so in a nested fire the outer call comes first in the log.
		bus.Subscribe<Ping>(
			[this, &s, extra](const Ping&)
			{
				calls.push_back(s.name);
				if (extra)
				{
					extra();
				}
			},
			&s);
	}

	std::vector<std::string> FireAndCollect()
	{
		// Clearing first makes the result cover this fire alone, together with any fires nested in
		// it. The log is returned by copy, so a later fire does not alter an earlier result.
		calls.clear();
		bus.FireSignal(Ping{});
		return calls;
	}

	SignalBus bus;
	std::vector<std::string> calls;
	Subscriber a{"A"};
	Subscriber b{"B"};
	Subscriber c{"C"};
	Subscriber d{"D"};
};

using Names = std::vector<std::string>;

TEST_F(SignalBusTest, CallsInSubscriptionOrderAndResubscribingMovesToTheEnd)
{
	Listen(a);
	Listen(b);
	Listen(c);
	EXPECT_EQ(FireAndCollect(), (Names{"A", "B", "C"}));
	bus.UnSubscribe<Ping>(&b);
	Listen(b);
	EXPECT_EQ(FireAndCollect(), (Names{"A", "C", "B"}));
}

TEST_F(SignalBusTest, TheSignalValueReachesEveryCallback)
{
	std::vector<int> values;
	bus.Subscribe<Ping>([&](const Ping& ping) { values.push_back(ping.value); }, &a);
	bus.Subscribe<Ping>([&](const Ping& ping) { values.push_back(ping.value * 10); }, &b);
	bus.Subscribe<Other>([&](const Other&) { values.push_back(-1); }, &a);
	bus.FireSignal(Ping{4});
	EXPECT_EQ(values, (std::vector<int>{4, 40}));
}

TEST_F(SignalBusTest, SubscribingDuringAFireTakesEffectInTheNextFire)
{
	// The subscription of d is applied when the fire ends: the first log is A, B, yet the count
	// right after it is already 3.
	Listen(a, [&] { Listen(d); });
	Listen(b);
	EXPECT_EQ(FireAndCollect(), (Names{"A", "B"}));
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 3u);
	bus.UnSubscribe<Ping>(&a); // so the next fire does not subscribe d again
	EXPECT_EQ(FireAndCollect(), (Names{"B", "D"}));
}

TEST_F(SignalBusTest, UnsubscribingAnotherDuringAFireTakesEffectInTheNextFire)
{
	Listen(a, [&] { bus.UnSubscribe<Ping>(&c); });
	Listen(b);
	Listen(c);
	EXPECT_EQ(FireAndCollect(), (Names{"A", "B", "C"}));
	// In this fire a asks again to remove c, which is already gone, and that has no effect.
	EXPECT_EQ(FireAndCollect(), (Names{"A", "B"}));
}

TEST_F(SignalBusTest, UnsubscribingItselfIsAppliedWhenTheFireEnds)
{
	std::size_t countInside = 0;
	Listen(a,
	       [&]
	       {
			   bus.UnSubscribe<Ping>(&a);
			   countInside = bus.SubscriptionCount<Ping>();
		   });
	Listen(b);
	EXPECT_EQ(FireAndCollect(), (Names{"A", "B"}));
	// The count taken after the request still includes a, because the removal waits: 2 inside the
	// callback, 1 after the fire.
	EXPECT_EQ(countInside, 2u);
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 1u);
	EXPECT_EQ(FireAndCollect(), (Names{"B"}));
}

TEST_F(SignalBusTest, UnSubscribeFromAllInsideAFireRemovesOtherTypesAtOnce)
{
	// 99 matches neither expected count, so a callback that never ran would fail the checks below.
	std::size_t otherCountInside = 99;
	std::size_t pingCountInside = 99;
	bus.Subscribe<Other>([](const Other&) {}, &a);
	Listen(a,
	       [&]
	       {
			   // One call, two timings: Other is not firing, so its count drops to 0 immediately,
			   // while Ping is firing and keeps both entries until the fire ends.
			   bus.UnSubscribeFromAll(&a);
			   otherCountInside = bus.SubscriptionCount<Other>();
			   pingCountInside = bus.SubscriptionCount<Ping>();
		   });
	Listen(b);
	EXPECT_EQ(FireAndCollect(), (Names{"A", "B"}));
	EXPECT_EQ(otherCountInside, 0u);
	EXPECT_EQ(pingCountInside, 2u);
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 1u);
}

TEST_F(SignalBusTest, FiringWithoutSubscribersLeavesNoFireEntry)
{
	bus.FireSignal(Other{});
	EXPECT_FALSE(bus.IsFiring<Other>());
	bool firingInside = false;
	bus.Subscribe<Other>([&](const Other&) { firingInside = bus.IsFiring<Other>(); }, &a);
	bus.FireSignal(Other{});
	EXPECT_TRUE(firingInside);
	EXPECT_FALSE(bus.IsFiring<Other>());
}

TEST_F(SignalBusTest, IdentifiersAreUniquePerTypeOnly)
{
	Listen(a);
	// A second subscription under the same address and type throws and leaves the first in place.
	// The same address is accepted for Other, because identifiers are compared within one signal
	// type.
	EXPECT_THROW(Listen(a), std::invalid_argument);
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 1u);
	EXPECT_NO_THROW(bus.Subscribe<Other>([](const Other&) {}, &a));
	EXPECT_THROW(bus.Subscribe<Other>([](const Other&) {}, nullptr), std::invalid_argument);
	EXPECT_NO_THROW(bus.UnSubscribe<Ping>(&d)); // never subscribed
	EXPECT_NO_THROW(bus.UnSubscribeFromAll(&d));
	EXPECT_EQ(FireAndCollect(), (Names{"A"}));
}

TEST_F(SignalBusTest, ANestedFireRunsHeldBackRemovalsAndTheOuterWalkStaysInside)
{
	int depth = 0;
	Listen(a,
	       [&]
	       {
			   // The counter lets the outermost call alone start a nested fire; without it, a
			   // would fire again from inside its own callback without end.
			   if (depth++ == 0)
			   {
				   bus.UnSubscribe<Ping>(&b);
				   bus.UnSubscribe<Ping>(&c);
				   bus.FireSignal(Ping{}); // its end applies both removals
			   }
		   });
	Listen(b);
	Listen(c);
	calls.clear();
	EXPECT_NO_THROW(bus.FireSignal(Ping{}));
	// Inner fire: A, B, C; the outer walk then finds a list of one and stops.
	EXPECT_EQ(calls, (Names{"A", "A", "B", "C"}));
	EXPECT_FALSE(bus.IsFiring<Ping>());
	// The counter is past zero by now, so a just logs its name and the log shows the list left
	// after the removals.
	EXPECT_EQ(FireAndCollect(), (Names{"A"}));
}

TEST_F(SignalBusTest, ANestedFireKeepsTheTypeFiringUntilTheOuterEnds)
{
	std::vector<bool> firing;
	int depth = 0;
	Listen(a,
	       [&]
	       {
			   if (depth++ == 0)
			   {
				   // The end of this inner fire must not mark the type as idle, or the
				   // subscription of d below would change the list while the outer fire is still
				   // walking it.
				   bus.FireSignal(Ping{});
				   firing.push_back(bus.IsFiring<Ping>());
				   Listen(d); // still held back: the outer fire runs
				   firing.push_back(bus.SubscriptionCount<Ping>() == 1);
			   }
		   });
	EXPECT_EQ(FireAndCollect(), (Names{"A", "A"}));
	EXPECT_EQ(firing, (std::vector<bool>{true, true}));
	EXPECT_FALSE(bus.IsFiring<Ping>());
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 2u);
}

TEST_F(SignalBusTest, AThrowingCallbackLeavesTheBusConsistent)
{
	Listen(a, [&] { Listen(d); });
	bus.Subscribe<Ping>([](const Ping&) { throw std::runtime_error("callback failed"); }, &b);
	Listen(c);
	calls.clear();
	// The exception leaves FireSignal and cuts the walk short, but the end-of-fire work still
	// runs: the firing mark is cleared and d is added, making 4.
	EXPECT_THROW(bus.FireSignal(Ping{}), std::runtime_error);
	EXPECT_EQ(calls, (Names{"A"})); // C skipped
	EXPECT_FALSE(bus.IsFiring<Ping>());
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 4u); // D's held-back subscription was applied

	// Outside a fire, changes apply at once again.
	bus.UnSubscribe<Ping>(&a);
	// Both a and b have to go before the next fire: a would subscribe d a second time and b would
	// throw again. That leaves 4 - 2 = 2.
	bus.UnSubscribe<Ping>(&b);
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 2u);
	EXPECT_EQ(FireAndCollect(), (Names{"C", "D"}));
}

TEST_F(SignalBusTest, AFailingHeldBackSubscriptionIsLoggedAndTheFireCompletes)
{
	platform::core::LogCapture log;
	// The error is expected, so console output is switched off; the capture still receives it.
	platform::core::Log::SetConsoleEnabled(false);
	// The duplicate is not reported to the callback that asked for it. It fails once the fire
	// ends, where no subscriber could catch it, so it becomes one log entry and the count stays at
	// 2.
	Listen(a, [&] { Listen(b); }); // b already subscribed: fails when applied
	Listen(b);
	EXPECT_NO_THROW(FireAndCollect());
	platform::core::Log::SetConsoleEnabled(true);
	EXPECT_EQ(log.Count(platform::core::LogLevel::Error), 1u);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "SignalBus"));
	EXPECT_FALSE(bus.IsFiring<Ping>());
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 2u);
}

TEST_F(SignalBusTest, ANullIdentifierIsRefusedEvenDuringAFire)
{
	bool refused = false;
	Listen(a,
	       [&]
	       {
			   // The null check happens in the Subscribe call itself and is not held back, so the
			   // callback can catch the exception on the spot.
			   try
			   {
				   bus.Subscribe<Ping>([](const Ping&) {}, nullptr);
			   }
			   catch (const std::invalid_argument&)
			   {
				   refused = true;
			   }
		   });
	FireAndCollect();
	EXPECT_TRUE(refused);
	EXPECT_EQ(bus.SubscriptionCount<Ping>(), 1u);
}

} // namespace
