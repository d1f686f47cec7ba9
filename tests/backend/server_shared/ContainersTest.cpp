/*
 * Checks small server containers and helpers one at a time: the array pool and the growing buffer,
 * the bounded queue, the scope guard, the weighted choice, and the array, dictionary, clone and
 * stream extensions. Each test builds its own object, so no state passes between tests, but steps
 * inside one test build on each other. The pool test in particular relies on what earlier steps
 * freed. Most expectations sit on boundaries, such as the last size that fits a bucket or the
 * random value where one weight ends and the next begins.
 */
#include "backend/protocol/SubResponses.h"
#include "backend/server_shared/BufferManager.h"
#include "backend/server_shared/Extensions.h"
#include "backend/server_shared/LimitedQueue.h"
#include "backend/server_shared/ObjectScopeGuard.h"
#include "backend/server_shared/ProportionValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{

using namespace TavrikLib::ServerShared;

TEST(BufferManager, BucketLengths)
{
	// A bucket length is one less than a power of two, the smallest such value that holds the
	// request: 8 needs 15, while 15 still fits 15. Requests of zero or less get 1, and 1 << 30
	// gets 2147483647, so the result never overflows int32_t.
	const std::pair<int32_t, int32_t> cases[] = {
		{-3, 1},
		{0, 1},
		{1, 1},
		{2, 3},
		{3, 3},
		{4, 7},
		{7, 7},
		{8, 15},
		{15, 15},
		{1000, 1023},
		{1024, 2047},
		{(1 << 29) - 1, (1 << 29) - 1},
		{1 << 29, (1 << 30) - 1},
		{1 << 30, 2147483647},
		{2147483647, 2147483647},
	};
	for (const auto& [size, bucket] : cases)
	{
		EXPECT_EQ(BufferManager<int>::BucketLength(size), bucket) << size;
	}
	// Never smaller than the request, at every power of two and its neighbours.
	for (int bit = 0; bit < 31; ++bit)
	{
		for (const int64_t size : {(int64_t{1} << bit) - 1, int64_t{1} << bit, (int64_t{1} << bit) + 1})
		{
			if (size > 0 && size <= INT32_MAX)
			{
				EXPECT_GE(BufferManager<int>::BucketLength(static_cast<int32_t>(size)), size);
			}
		}
	}
}

TEST(BufferManager, ReusesFreedArraysReset)
{
	// The limit of 100 applies to the requested length.
	BufferManager<int> pool(100);
	std::vector<int> first = pool.AllocBuffer(8);
	ASSERT_EQ(first.size(), 15u);
	first[3] = 42;
	const int* storage = first.data();
	pool.FreeBuffer(std::move(first));
	EXPECT_EQ(pool.ToString(), "BufferManager reserved(15):\n15: 1");
	// 12 falls in the same bucket as the earlier 8, so the pool hands out the same storage, with
	// the 42 cleared to 0.
	std::vector<int> again = pool.AllocBuffer(12);
	EXPECT_EQ(again.data(), storage);
	EXPECT_EQ(again[3], 0);

	// An array above the limit is dropped on return instead of pooled, and asking for that length
	// throws.
	pool.FreeBuffer(std::vector<int>(101));
	EXPECT_EQ(pool.PooledCount(101), 0u);
	EXPECT_THROW((void)pool.AllocBuffer(101), std::length_error);

	std::vector<int> seven = pool.AllocBuffer(7);
	seven[6] = 5;
	const int* sevenData = seven.data();
	// Shrinking from 7 to 5 keeps the array. Resizing to exactly 7 afterwards moves to new
	// storage, and the value at index 6 survives both calls.
	std::vector<int> same = pool.Resize(std::move(seven), 5);
	EXPECT_EQ(same.data(), sevenData);
	std::vector<int> grown = pool.Resize(std::move(same), 7);
	EXPECT_NE(grown.data(), sevenData);
	EXPECT_EQ(grown.size(), 7u);
	EXPECT_EQ(grown[6], 5);
	{
		// The guard returns its array when the block ends, which is why one array of length 31 is
		// pooled afterwards.
		auto guard = pool.AllocBufferGuard(30);
		EXPECT_EQ(guard.Obj().size(), 31u);
	}
	EXPECT_EQ(pool.PooledCount(31), 1u);
	pool.Clear();
	EXPECT_EQ(pool.PooledCount(31), 0u);
}

TEST(GrowingBuffer, GrowsWithOrWithoutCopy)
{
	GrowingBuffer<int> buffer(2);
	buffer.Array()[0] = 7;
	buffer.EnsureSize(4, true);
	EXPECT_EQ(buffer.Array(), (std::vector<int>{7, 0, 0, 0}));
	// Growing through GetBuffer does not carry content over, so the 7 is gone.
	EXPECT_EQ(buffer.GetBuffer(8), std::vector<int>(8, 0));
	// Offset 6 plus 2 ends exactly at the length of 8; offset 7 would end at 9.
	EXPECT_EQ(buffer.GetSegment(6, 2).size(), 2u);
	EXPECT_THROW((void)buffer.GetSegment(7, 2), std::out_of_range);
}

TEST(LimitedQueue, DropsTheOldest)
{
	LimitedQueue<std::string> queue(2);
	for (const char* item : {"a", "b", "c"})
	{
		queue.Enqueue(item);
	}
	EXPECT_EQ(queue.Count(), 2);
	EXPECT_EQ(queue.Peek(), "b");
	EXPECT_EQ(queue.Dequeue(), "b");
	EXPECT_EQ(queue.Dequeue(), "c");
	EXPECT_THROW((void)queue.Dequeue(), std::out_of_range);
	EXPECT_THROW(LimitedQueue<int>(0), std::invalid_argument);
}

TEST(ObjectScopeGuard, HandsBackOnce)
{
	int handedBack = 0;
	{
		// Adding the value up exposes a repeated hand-back: two Dispose calls and the destructor
		// must give 5, not 10 or 15.
		ObjectScopeGuard<int> guard(5, [&](int& value) { handedBack += value; });
		EXPECT_EQ(guard.Obj(), 5);
		guard.Dispose();
		guard.Dispose();
		EXPECT_THROW((void)guard.Obj(), std::logic_error);
	}
	EXPECT_EQ(handedBack, 5);
	ObjectScopeGuard<int> created([] { return 9; }, nullptr);
	EXPECT_EQ(created.Obj(), 9);
}

TEST(ProportionValue, WeightedChoice)
{
	const std::vector<ProportionValue<char>> items = {{1, 'a'}, {0, 'b'}, {3, 'c'}};
	struct Case
	{
		float random;
		std::optional<char> chosen;
	};
	// The weights total 4, so 0.24 targets 0.96, inside the first weight, and 0.25 targets 1.0,
	// which already belongs to 'c'. The zero weight of 'b' is never chosen, and 1.0 still yields
	// an item.
	const Case cases[] = {{0.0f, 'a'}, {0.24f, 'a'}, {0.25f, 'c'}, {0.3f, 'c'}, {0.99f, 'c'}, {1.0f, 'c'}};
	for (const Case& item : cases)
	{
		EXPECT_EQ(ProportionValues::ChooseByPredefinedRandom(items, item.random), item.chosen) << item.random;
	}
	EXPECT_FALSE(ProportionValues::ChooseByPredefinedRandom(std::vector<ProportionValue<char>>{{0, 'x'}}, 0.5f));
	EXPECT_FALSE(ProportionValues::ChooseByPredefinedRandom(std::vector<ProportionValue<char>>{}, 0.5f));
	EXPECT_EQ(ProportionValues::ChooseByRandom(std::vector<ProportionValue<char>>{{0, 'x'}, {2, 'y'}}), 'y');
}

TEST(ProportionValue, RoundingNeverLosesAPositiveWeight)
{
	// Weights whose float32 sum exceeds the sum of the parts met one by one: random just below 1 would leave a
	// target past every weight.
	std::vector<float> weights(1000, 0.1f);
	// A trailing zero weight catches a fallback that simply takes the last item.
	weights.push_back(0.0f);
	const float nearlyOne = std::nextafter(1.0f, 0.0f);
	for (const float random : {nearlyOne, 1.0f})
	{
		const auto chosen = ProportionValues::ChooseByPredefinedRandom(
			std::views::iota(0, static_cast<int>(weights.size())),
			[&](int index) { return weights[static_cast<size_t>(index)]; }, random);
		ASSERT_TRUE(chosen) << random;
		EXPECT_GT(weights[static_cast<size_t>(*chosen)], 0.0f);
	}
}

TEST(Extensions, IndexOfFlattenRoughenCloneReadAll)
{
	const std::vector<int> values = {4, 8, 15, 16};
	EXPECT_EQ(ArrayExtensions::IndexOf(std::span<const int>(values), 15), 2);
	EXPECT_EQ(ArrayExtensions::IndexOf(std::span<const int>(values), 23), -1);
	EXPECT_EQ(ArrayExtensions::IndexOf(std::span<const int>(values), [](int value) { return value > 8; }), 2);

	const std::vector<std::string> odd = {"a", "b", "c"};
	// The unpaired "c" is ignored, so a single element gives an empty dictionary.
	const auto dictionary = DictFlattenExtensions::Roughen(std::span<const std::string>(odd));
	ASSERT_EQ(dictionary.Count(), 1u);
	EXPECT_EQ(dictionary.At("a"), "b");
	const std::vector<std::string> pairs = {"a", "b", "c", "d", "a", "e"};
	// The repeated key takes the later value "e" but keeps its first position.
	const auto overwritten = DictFlattenExtensions::Roughen(std::span<const std::string>(pairs));
	EXPECT_EQ(DictFlattenExtensions::Flatten(overwritten), (std::vector<std::string>{"a", "e", "c", "d"}));
	EXPECT_TRUE(DictFlattenExtensions::Roughen(std::span<const std::string>(odd).first(1)).IsEmpty());

	S::DefsData defs;
	defs.PageName->push_back("Items");
	defs.Version = 3;
	S::DefsData copy = MessagePackExtension::Clone(defs);
	// Changing the copy must leave the source alone, so the clone has to be deep.
	copy.PageName->push_back("More");
	EXPECT_EQ(defs.PageName->size(), 1u);
	EXPECT_EQ(copy.Version, 3);

	std::string data(2500, 'x');
	// A distinct last byte shows that the tail of the stream arrives in place.
	data[2499] = 'y';
	std::istringstream stream(data);
	const std::vector<uint8_t> all = StreamExtensions::ReadAll(stream);
	ASSERT_EQ(all.size(), 2500u);
	EXPECT_EQ(all.back(), 'y');
	std::istringstream empty;
	EXPECT_TRUE(StreamExtensions::ReadAll(empty).empty());
}

} // namespace
