/*
 * Checks a fixed-capacity ring buffer that is also used like a list, with insertion, replacement
 * and removal by index. Index 0 is the oldest element, and adding to a full buffer pushes that one
 * out. Most tests fill a buffer through Holding and read it back through Items, so they compare
 * whole contents in order. The last tests cover iterators, which must notice a change made while
 * they run, and positions that grow past the 32-bit limit.
 */
#include "libs/utils/RingBuffer.h"

#include "libs/utils/internal/RingBufferAccess.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using TavrikLib::Utils::RingBuffer;

// Reads through the buffer's iterators, from oldest to newest, so a content check also tests
// iteration.
template <typename T>
std::vector<T> Items(const RingBuffer<T>& buffer)
{
	std::vector<T> items;
	for (const T& item : buffer)
	{
		items.push_back(item);
	}
	return items;
}

// Items beyond the capacity push out the oldest: capacity 3 with A, B, C, D leaves B, C, D.
RingBuffer<std::string> Holding(int capacity, const std::vector<std::string>& items)
{
	RingBuffer<std::string> buffer(capacity);
	for (const std::string& item : items)
	{
		buffer.Add(item);
	}
	return buffer;
}

using Strings = std::vector<std::string>;

TEST(RingBuffer, CapacityMustBePositive)
{
	for (int capacity : {0, -1})
	{
		try
		{
			RingBuffer<int> buffer(capacity);
			// Reached only if the constructor did not throw, and it prints the capacity that was
			// wrongly accepted.
			FAIL() << capacity;
		}
		catch (const std::invalid_argument& error)
		{
			EXPECT_NE(std::string(error.what()).find("Must be greater than zero"), std::string::npos);
			EXPECT_NE(std::string(error.what()).find("capacity"), std::string::npos);
		}
	}
}

TEST(RingBuffer, AddOnAFullBufferOverwritesTheOldest)
{
	RingBuffer<std::string> buffer = Holding(3, {"A", "B", "C", "D"});
	EXPECT_EQ(Items(buffer), (Strings{"B", "C", "D"}));
	EXPECT_TRUE(buffer.IsFull());
	EXPECT_EQ(buffer.Count(), 3);
	EXPECT_EQ(buffer[0], "B");
	EXPECT_EQ(buffer[2], "D");
	// Bounds follow the logical index: with three elements 0 to 2 are valid, and neither 3 nor -1
	// wraps around.
	EXPECT_THROW(buffer[3], platform::runtime::IndexOutOfRangeError);
	EXPECT_THROW(buffer[-1], platform::runtime::IndexOutOfRangeError);
}

TEST(RingBuffer, InsertMovesLaterElementsUp)
{
	RingBuffer<std::string> full = Holding(3, {"A", "B", "C"});
	full.Insert(0, "X");
	EXPECT_EQ(Items(full), (Strings{"X", "A", "B"})); // the newest drops so X keeps index 0

	RingBuffer<std::string> roomy = Holding(4, {"A", "B", "C"});
	roomy.Insert(1, "X");
	EXPECT_EQ(Items(roomy), (Strings{"A", "X", "B", "C"}));
	// The buffer is full with A, X, B, C, so this append drops A and the count stays 4. That makes
	// 5 the first index past the allowed range.
	roomy.Insert(4, "end");
	EXPECT_EQ(Items(roomy), (Strings{"X", "B", "C", "end"})); // index == Count is Add
	EXPECT_THROW(roomy.Insert(5, "far"), platform::runtime::IndexOutOfRangeError);

	RingBuffer<std::string> wrapped = Holding(3, {"A", "B", "C", "D"}); // B C D, oldest not in slot 0
	// Removing B leaves C and D with one free place, so the insert at 1 moves D up and no element
	// is lost.
	wrapped.RemoveAt(0);
	wrapped.Insert(1, "X");
	EXPECT_EQ(Items(wrapped), (Strings{"C", "X", "D"}));
}

TEST(RingBuffer, SetReplacesTheElement)
{
	RingBuffer<std::string> buffer = Holding(4, {"A", "B", "C"});
	buffer.Set(1, "value");
	EXPECT_EQ(Items(buffer), (Strings{"A", "value", "C"}));
	EXPECT_EQ(buffer.Count(), 3);
	// Index 3 equals the count. Insert would take it as an append, but Set needs an existing
	// element, even though the capacity of 4 has room.
	EXPECT_THROW(buffer.Set(3, "x"), platform::runtime::IndexOutOfRangeError);
}

TEST(RingBuffer, RemoveAtAndRemove)
{
	RingBuffer<std::string> buffer = Holding(4, {"A", "X", "B", "C"});
	buffer.RemoveAt(1);
	EXPECT_EQ(Items(buffer), (Strings{"A", "B", "C"}));
	EXPECT_FALSE(buffer.IsFull());
	EXPECT_TRUE(buffer.Remove("B"));
	EXPECT_EQ(Items(buffer), (Strings{"A", "C"}));
	// The two removals left free places, so D goes to the end without pushing out A.
	buffer.Add("D");
	EXPECT_EQ(Items(buffer), (Strings{"A", "C", "D"}));
	EXPECT_THROW(buffer.RemoveAt(3), platform::runtime::IndexOutOfRangeError);
}

TEST(RingBuffer, RemovingAnAbsentItemChangesNothing)
{
	RingBuffer<std::string> buffer = Holding(3, {"A", "B"});
	auto it = buffer.begin();
	EXPECT_FALSE(buffer.Remove("Z"));
	// An unchanged version lets a running enumeration go on.
	EXPECT_NO_THROW({
		EXPECT_EQ(*it, "A");
		++it;
		EXPECT_FALSE(it == buffer.end());
	});
	EXPECT_EQ(Items(buffer), (Strings{"A", "B"}));
}

TEST(RingBuffer, IndexOfFindsTheFirstEqualElement)
{
	RingBuffer<std::shared_ptr<int>> buffer(4);
	const auto one = std::make_shared<int>(1);
	buffer.Add(one);
	buffer.Add(nullptr);
	buffer.Add(one);
	buffer.Add(nullptr);
	EXPECT_EQ(buffer.IndexOf(nullptr), 1);
	EXPECT_EQ(buffer.IndexOf(one), 0);
	// Shared pointers compare by address, so another allocation holding the same 1 does not match.
	EXPECT_EQ(buffer.IndexOf(std::make_shared<int>(1)), -1);
	EXPECT_TRUE(buffer.Contains(nullptr));
}

TEST(RingBuffer, ClearAndCopyTo)
{
	RingBuffer<int> buffer(3);
	for (int value : {1, 2, 3, 4})
	{
		buffer.Add(value);
	}
	std::vector<int> target(5, 0);
	// The three elements go to indexes 1 to 3 and the zeros on both sides stay. Starting at 3
	// would need indexes 3 to 5, one more than a target of size 5 has.
	buffer.CopyTo(target, 1);
	EXPECT_EQ(target, (std::vector<int>{0, 2, 3, 4, 0}));
	EXPECT_THROW(buffer.CopyTo(target, 3), platform::runtime::ArgumentOutOfRangeError);
	buffer.Clear();
	EXPECT_EQ(buffer.Count(), 0);
	EXPECT_EQ(Items(buffer), std::vector<int>{});
	buffer.Add(9);
	EXPECT_EQ(Items(buffer), std::vector<int>{9});
}

TEST(RingBuffer, EnumerationFailsAfterAChange)
{
	RingBuffer<int> buffer(5);
	buffer.Add(1);
	buffer.Add(2);
	auto it = buffer.begin();
	ASSERT_FALSE(it == buffer.end());
	// The change comes after the iterator was taken, so its next comparison with end() must throw
	// instead of going on over altered contents.
	buffer.Add(3);
	try
	{
		(void)(it == buffer.end());
		FAIL() << "no exception";
	}
	catch (const std::logic_error& error)
	{
		EXPECT_STREQ(error.what(), "Collection changed");
	}
}

TEST(RingBuffer, EnumerationThatReachedTheEndDoesNotFail)
{
	RingBuffer<int> buffer(5);
	buffer.Add(1);
	auto it = buffer.begin();
	// Steps past the single element before the removal; an iterator that has already finished must
	// compare equal to end() without throwing.
	++it;
	buffer.RemoveAt(0);
	EXPECT_TRUE(it == buffer.end());
}

TEST(RingBuffer, KeepsOrderPastTheThirtyTwoBitPosition)
{
	RingBuffer<int> buffer(3);
	// Starting four below the largest 32-bit signed value makes the ten adds carry the position
	// across that limit, while order and count are checked after each add.
	TavrikLib::Utils::internal::RingBufferAccess::SetPosition(buffer, std::numeric_limits<int32_t>::max() - 4);
	for (int value = 0; value < 10; ++value)
	{
		buffer.Add(value);
		// The count grows 1, 2, 3 and then stays at the capacity. The oldest value follows from
		// it: after adding 5 the buffer holds 3, 4, 5, and 5 - 3 + 1 = 3.
		const int expectedCount = value < 2 ? value + 1 : 3;
		ASSERT_EQ(buffer.Count(), expectedCount);
		ASSERT_EQ(buffer[expectedCount - 1], value) << value;
		ASSERT_EQ(buffer[0], value - expectedCount + 1) << value;
	}
	EXPECT_EQ(Items(buffer), (std::vector<int>{7, 8, 9}));
	// The buffer is full, so inserting at 1 moves 8 up and drops 9, the newest, also after the
	// position has passed the limit.
	buffer.Insert(1, 42);
	EXPECT_EQ(Items(buffer), (std::vector<int>{7, 42, 8}));
}

} // namespace
