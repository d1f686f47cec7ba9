/*
 * Checks the rules of the Event type: handlers run in subscription order, duplicates are allowed,
 * and removal searches from the end. Handlers come either from BindMethod, where method and object
 * decide equality, or from a lambda, where the returned handler and its copies are the only key
 * for removal. The remaining cases change the list during a raise and let a handler throw.
 */
#include "libs/utils/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using platform::runtime::BindMethod;

struct Listener
{
	std::vector<std::string>* log = nullptr;
	std::string name;
	void OnValue(int value) { log->push_back(name + std::to_string(value)); }
};

TEST(Event, RaisesInSubscriptionOrderAndNothingWhenEmpty)
{
	Event<int> event;
	EXPECT_NO_THROW(event.Raise(1));
	std::vector<std::string> log;
	Listener a{&log, "a"};
	Listener b{&log, "b"};
	event += BindMethod<&Listener::OnValue>(&b);
	event += BindMethod<&Listener::OnValue>(&a);
	event.Raise(7);
	EXPECT_EQ(log, (std::vector<std::string>{"b7", "a7"}));
}

TEST(Event, TheSameHandlerTwiceRunsTwiceAndRemovalTakesTheLastEntry)
{
	Event<int> event;
	std::vector<std::string> log;
	Listener a{&log, "a"};
	Listener b{&log, "b"};
	event.Add(BindMethod<&Listener::OnValue>(&a));
	event.Add(BindMethod<&Listener::OnValue>(&b));
	event.Add(BindMethod<&Listener::OnValue>(&a));
	event.Raise(1);
	EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

	// Removing a takes its last entry, so the order becomes a, b (not b, a).
	log.clear();
	// BindMethod builds a new handler here, and it still matches the stored one because it names
	// the same method and object.
	EXPECT_TRUE(event.Remove(BindMethod<&Listener::OnValue>(&a)));
	event.Raise(2);
	EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));

	log.clear();
	EXPECT_TRUE(event.Remove(BindMethod<&Listener::OnValue>(&a)));
	EXPECT_FALSE(event.Remove(BindMethod<&Listener::OnValue>(&a)));
	event.Raise(3);
	EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
}

TEST(Event, ChangesDuringARaiseCountFromTheNextRaise)
{
	Event<> event;
	std::vector<std::string> log;
	Event<>::Handler late = Event<>::Handler::FromCallable([&] { log.push_back("late"); });
	// Declared before the lambda so that the lambda can refer to it. It receives its value from
	// AddCallable, before the first raise reads it.
	Event<>::Handler self;
	self = event.AddCallable(
		[&]
		{
			log.push_back("self");
			event.Remove(self);
			event.Add(late);
		});
	event.AddCallable([&] { log.push_back("other"); });
	event.Raise();
	// The running raise keeps to the list it started with: "other" still runs although the list
	// changed before it, and "late" has to wait.
	EXPECT_EQ(log, (std::vector<std::string>{"self", "other"}));
	log.clear();
	event.Raise();
	EXPECT_EQ(log, (std::vector<std::string>{"other", "late"}));
}

TEST(Event, LambdaHandlersKeepTheirIdentityThroughCopies)
{
	Event<> event;
	int calls = 0;
	const Event<>::Handler handler = event.AddCallable([&] { ++calls; });
	event.AddCallable([&] { ++calls; }); // an equal-looking lambda is another handler
	EXPECT_EQ(event.Count(), 2u);
	const Event<>::Handler copy = handler;
	EXPECT_TRUE(event.Remove(copy));
	event.Raise();
	EXPECT_EQ(calls, 1);
}

TEST(Event, AThrowingHandlerStopsRaiseButNotRaiseIsolated)
{
	Event<> event;
	std::vector<std::string> log;
	event.AddCallable([&] { log.push_back("first"); });
	event.AddCallable([] { throw std::runtime_error("boom"); });
	event.AddCallable([&] { log.push_back("third"); });
	// The exception reaches the caller of Raise, and the handlers behind the throwing one are
	// skipped.
	EXPECT_THROW(event.Raise(), std::runtime_error);
	EXPECT_EQ(log, (std::vector<std::string>{"first"}));

	log.clear();
	int errors = 0;
	// Here the exception goes to the sink, and the raise continues with the third handler.
	event.RaiseIsolated(platform::runtime::ExceptionSink::FromCallable([&](std::exception_ptr) { ++errors; }));
	EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
	EXPECT_EQ(errors, 1);
}

} // namespace
