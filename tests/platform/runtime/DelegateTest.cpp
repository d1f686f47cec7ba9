/*
 * Exercises single delegates and the multicast list built on them. Equality is the central rule,
 * since removing a subscriber means building an equal delegate again and searching for it. Raising
 * calls the subscribers in the order they were added, and the tests record that order as text in a
 * shared log. They also fix what happens when a subscriber changes the list, throws, or has been
 * destroyed.
 */
#include "platform/runtime/Delegate.h"

#include "platform/runtime/MulticastDelegate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
using namespace platform::runtime;

// Appends its mark, the value and a space to a log it does not own, so a1 b1 means that a was
// called before b. The log must outlive the listener's last call.
struct Listener
{
	std::string* log = nullptr;
	char mark = '?';

	void OnEvent(int value) { *log += mark + std::to_string(value) + " "; }
	void OnOther(int value) { *log += "other" + std::to_string(value) + " "; }
	int Twice(int value) const { return value * 2; }
};

int Negate(int value)
{
	return -value;
}

int Square(int value)
{
	return value * value;
}

TEST(Delegate, IdentityOfMethodsFunctionsAndCallables)
{
	std::string log;
	Listener first{&log, 'a'};
	Listener second{&log, 'b'};
	using Handler = Delegate<void(int)>;

	EXPECT_EQ(Handler::FromMethod<&Listener::OnEvent>(&first), Handler::FromMethod<&Listener::OnEvent>(&first));
	EXPECT_FALSE(Handler::FromMethod<&Listener::OnEvent>(&first) == Handler::FromMethod<&Listener::OnEvent>(&second));
	EXPECT_FALSE(Handler::FromMethod<&Listener::OnEvent>(&first) == Handler::FromMethod<&Listener::OnOther>(&first));

	using Unary = Delegate<int(int)>;
	EXPECT_EQ(Unary::FromFunction(&Negate), Unary::FromFunction(&Negate));
	EXPECT_FALSE(Unary::FromFunction(&Negate) == Unary::FromFunction(&Square));
	EXPECT_EQ(Unary::FromFunction(&Square)(7), 49);

	auto lambda = [&log](int value) { log += std::to_string(value); };
	const Handler made = Handler::FromCallable(lambda);
	const Handler copy = made;
	EXPECT_EQ(made, copy);
	// Copies of a callable delegate share one identity, but each FromCallable call creates a new
	// one, even from the same lambda. Code that wants to unsubscribe a lambda must therefore keep
	// the delegate it added.
	EXPECT_FALSE(made == Handler::FromCallable(lambda));
	EXPECT_FALSE(made == Handler());
	EXPECT_EQ(Handler(), Handler());

	// Twice is a const method, so it can be bound through a pointer to const. The signature
	// int(int) is deduced from the method.
	const auto twice = BindMethod<&Listener::Twice>(static_cast<const Listener*>(&first));
	static_assert(std::is_same_v<decltype(twice), const Delegate<int(int)>>);
	EXPECT_EQ(twice(21), 42);
	EXPECT_THROW(Handler()(1), std::bad_function_call);
}

TEST(Delegate, WeakTargetsDoNotKeepTheSubscriberAlive)
{
	std::string log;
	auto subscriber = std::make_shared<Listener>(Listener{&log, 'w'});
	const auto weak = BindWeak<&Listener::OnEvent>(subscriber);
	// A weak binding equals a plain one for the same object and method, so either form can be used
	// to find the other.
	EXPECT_EQ(weak, BindMethod<&Listener::OnEvent>(subscriber.get()));
	weak(1);
	// Neither the binding nor the finished call holds a lasting reference, so the reset below
	// really destroys the listener.
	EXPECT_EQ(subscriber.use_count(), 1);
	subscriber.reset();
	EXPECT_FALSE(weak.IsAlive());
	EXPECT_THROW(weak(2), std::bad_weak_ptr);
	EXPECT_EQ(log, "w1 ");
}

// The log is declared before the listeners because their initializers take its address.
class MulticastTest : public testing::Test
{
protected:
	using Event = MulticastDelegate<void(int)>;
	using Handler = Event::Handler;

	// Builds a fresh delegate on each call. Add and Remove still match because method delegates
	// compare by object and method.
	Handler Recorder(Listener& listener) { return BindMethod<&Listener::OnEvent>(&listener); }

	std::string log;
	Listener a{&log, 'a'};
	Listener b{&log, 'b'};
	Event event;
};

TEST_F(MulticastTest, DoubleAddCallsTwiceAndRemoveTakesTheLastEqualEntry)
{
	event.Raise(0);
	EXPECT_EQ(log, "");

	event.Add(Recorder(a));
	event.Add(Recorder(b));
	event.Add(Recorder(a));
	// An empty handler is ignored, which is why the count is 3 after four calls to Add.
	event.Add(Handler());
	EXPECT_EQ(event.Count(), 3u);
	event.Raise(1);
	EXPECT_EQ(log, "a1 b1 a1 ");

	// Removing the last "a" leaves a, b; removing the first would leave b, a.
	log.clear();
	EXPECT_TRUE(event.Remove(Recorder(a)));
	event.Raise(2);
	EXPECT_EQ(log, "a2 b2 ");

	EXPECT_TRUE(event.Remove(Recorder(a)));
	EXPECT_FALSE(event.Remove(Recorder(a)));
	EXPECT_TRUE(event.Contains(Recorder(b)));
	log.clear();
	event.Raise(3);
	EXPECT_EQ(log, "b3 ");
}

TEST_F(MulticastTest, ChangesDuringARaiseApplyToTheNextRaise)
{
	// The delegate is kept in a variable so that the same identity can be removed later. During
	// the first raise it adds a and removes b, but that raise works on the list as it was at the
	// start. Afterwards the list holds the adder and a, and removing the adder leaves just a.
	const Handler adder = Handler::FromCallable(
		[this](int value)
		{
			log += "x" + std::to_string(value) + " ";
			event.Add(Recorder(a));
			event.Remove(Recorder(b));
		});
	event.Add(adder);
	event.Add(Recorder(b));
	event.Raise(1);
	// b was removed during the raise but still called; a was added but not called.
	EXPECT_EQ(log, "x1 b1 ");

	log.clear();
	event.Remove(adder);
	event.Raise(2);
	EXPECT_EQ(log, "a2 ");
}

TEST_F(MulticastTest, RaisePropagatesTheFirstExceptionAndSkipsTheRest)
{
	event.Add(Recorder(a));
	event.Add(Handler::FromCallable([](int) { throw std::runtime_error("first"); }));
	event.Add(Handler::FromCallable([](int) { throw std::logic_error("second"); }));
	event.Add(Recorder(b));
	try
	{
		// A plain raise ends at the first throwing subscriber, so neither the second thrower nor b
		// runs.
		event.Raise(1);
		FAIL() << "no exception";
	}
	catch (const std::runtime_error& error)
	{
		EXPECT_STREQ(error.what(), "first");
	}
	EXPECT_EQ(log, "a1 ");

	log.clear();
	std::string reported;
	const ExceptionSink sink = ExceptionSink::FromCallable(
		[&reported](std::exception_ptr error)
		{
			try
			{
				std::rethrow_exception(error);
			}
			catch (const std::exception& caught)
			{
				reported += std::string(caught.what()) + " ";
			}
		});
	// An isolated raise hands each exception to the sink and carries on, so b runs and both errors
	// arrive in subscriber order.
	event.RaiseIsolated(sink, 2);
	EXPECT_EQ(log, "a2 b2 ");
	EXPECT_EQ(reported, "first second ");

	log.clear();
	// Without a sink the errors are not lost: all subscribers still run, as the log shows, and
	// then the first exception is thrown.
	EXPECT_THROW(event.RaiseIsolated(ExceptionSink(), 3), std::runtime_error);
	EXPECT_EQ(log, "a3 b3 ");
}

TEST_F(MulticastTest, DeadWeakSubscribersAreSkippedAndDropped)
{
	auto subscriber = std::make_shared<Listener>(Listener{&log, 'w'});
	event.Add(Recorder(a));
	event.Add(BindWeak<&Listener::OnEvent>(subscriber));
	event.Add(Recorder(b));
	event.Raise(1);
	EXPECT_EQ(log, "a1 w1 b1 ");

	subscriber.reset();
	log.clear();
	// The count still includes the dead entry, because nothing removes it until the next raise
	// finds it expired.
	EXPECT_EQ(event.Count(), 3u);
	event.Raise(2);
	EXPECT_EQ(log, "a2 b2 ");
	EXPECT_EQ(event.Count(), 2u);
	event.Clear();
	EXPECT_TRUE(event.IsEmpty());
}

} // namespace
