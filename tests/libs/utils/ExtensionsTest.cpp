/*
 * Checks small helpers for numbers, arrays, timestamps, loggers, maps and lists. Many of the cases
 * pin down edges: swapped bounds, an empty callable, a counter that wraps, a duplicate key or an
 * empty list. Weighted choice is made repeatable by a scripted random source, and logging is
 * observed through a logger that records its calls.
 */
#include "libs/utils/AMath.h"
#include "libs/utils/ArrayExtensions.h"
#include "libs/utils/DictionaryExtensions.h"
#include "libs/utils/IListExtensions.h"
#include "libs/utils/ILogger.h"
#include "libs/utils/TimestampExtensions.h"
#include "platform/runtime/OrderedMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Kuv::Utils::Extensions;

TEST(AMath, ClampTestsTheLowerBoundFirst)
{
	EXPECT_EQ(AMath::Clamp(5, 0, 10), 5);
	EXPECT_EQ(AMath::Clamp(-1, 0, 10), 0);
	EXPECT_EQ(AMath::Clamp(11, 0, 10), 10);
	EXPECT_EQ(AMath::Clamp(3, 10, 0), 10); // below min: min, although min > max
	EXPECT_EQ(AMath::Clamp(12, 10, 0), 0); // not below min, above max: max
	EXPECT_EQ(AMath::Clamp(2.5f, 0.0f, 1.0f), 1.0f);
	EXPECT_EQ(AMath::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
}

TEST(ArrayExtensions, ForEachVisitsInIndexOrderWithOrWithoutIndex)
{
	std::vector<int> values{4, 5, 6};
	std::vector<std::pair<int, int>> seen;
	ArrayExtensions::ForEach(std::span<int>(values), [&](int value, int index) { seen.emplace_back(value, index); });
	EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{4, 0}, {5, 1}, {6, 2}}));

	std::vector<int> plain;
	ArrayExtensions::ForEach(std::span<int>(values), [&](int value) { plain.push_back(value); });
	EXPECT_EQ(plain, values);

	const std::function<void(int)> missing;
	// An empty std::function is refused as an invalid argument instead of failing with
	// std::bad_function_call when it is called.
	EXPECT_THROW(ArrayExtensions::ForEach(std::span<int>(values), missing), std::invalid_argument);
}

TEST(ArrayExtensions, ForCallsEveryIndexOnce)
{
	std::vector<int> calls;
	ArrayExtensions::For(3, [&](int index) { calls.push_back(index); });
	EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
	ArrayExtensions::For(0, [&](int index) { calls.push_back(index); });
	// A negative count behaves like zero and calls nothing.
	ArrayExtensions::For(-2, [&](int index) { calls.push_back(index); });
	EXPECT_EQ(calls.size(), 3u);
	EXPECT_THROW(ArrayExtensions::For(1, std::function<void(int)>()), std::invalid_argument);
}

TEST(TimestampExtensions, IncrementAcrossTheWrap)
{
	struct Case
	{
		int32_t last;
		int32_t next;
		int32_t expected;
	};
	// Across the wrap the distances to both ends of the range are added, and the step from the
	// maximum to the minimum counts as 0. From 2147483640 it is 7 to the maximum, and -2147483640
	// lies 8 above the minimum, which gives 15. The other cases are plain absolute distances.
	const Case cases[] = {
		{2147483647, -2147483648, 0}, // the wrap itself
		{2147483640, -2147483640, 15},
		{10, 4, 6},
		{4, 10, 6},
		{0, -5, 5}, // last below 1: plain distance
		{-5, -10, 5},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(TimestampExtensions::TimeStampsAbsIncrement(c.last, c.next), c.expected) << c.last << " " << c.next;
	}
}

// Tags a line with the method that received it, so one list shows both the routing and the order
// of the calls.
class RecordingLogger final : public Kuv::Utils::Logger::ILogger
{
public:
	void Log(std::string_view message) override { lines.push_back("log:" + std::string(message)); }
	void LogError(std::string_view message) override { lines.push_back("error:" + std::string(message)); }
	void LogWarning(std::string_view message) override { lines.push_back("warning:" + std::string(message)); }
	std::vector<std::string> lines;
};

TEST(ILoggerExtensions, ConditionalCallsReachOnlyAPresentLogger)
{
	RecordingLogger logger;
	ILoggerExtensions::ConditionalLog(&logger, "a");
	ILoggerExtensions::ConditionalLogError(&logger, "b");
	ILoggerExtensions::ConditionalLogWarning(&logger, "c");
	EXPECT_EQ(logger.lines, (std::vector<std::string>{"log:a", "error:b", "warning:c"}));
	EXPECT_NO_THROW(ILoggerExtensions::ConditionalLogError(nullptr, "dropped"));
}

TEST(DictionaryExtensions, AddRangeStopsAtADuplicateKeepingEarlierPairs)
{
	std::map<std::string, int> source{{"b", 2}};
	const std::vector<std::pair<std::string, int>> range{{"a", 1}, {"b", 20}, {"c", 3}};
	EXPECT_THROW(DictionaryExtensions::AddRange(source, range), platform::runtime::DuplicateKeyError);
	// "a" was added before the duplicate "b" stopped the range. The old value 2 stays, and "c" is
	// not reached.
	EXPECT_EQ(source, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST(DictionaryExtensions, AddRangeIntoAnOrderedMapKeepsTheRangeOrder)
{
	platform::runtime::OrderedMap<std::string, int> source;
	source.Add("z", 26);
	const std::vector<std::pair<std::string, int>> range{{"b", 2}, {"a", 1}};
	DictionaryExtensions::AddRange(source, range);
	const auto keys = DictionaryExtensions::ToList(source, [](const auto& entry) { return entry.Key(); });
	// The ordered map lists its keys as they were added, not sorted.
	EXPECT_EQ(keys, (std::vector<std::string>{"z", "b", "a"}));
	EXPECT_THROW(DictionaryExtensions::AddRange(source, range), platform::runtime::DuplicateKeyError);
	// The repeated range fails on its first pair, so nothing is added.
	EXPECT_EQ(source.Count(), 3u);
}

TEST(DictionaryExtensions, ToListFollowsTheMapOrder)
{
	const std::map<int, std::string> map{{2, "b"}, {1, "a"}};
	const auto list = DictionaryExtensions::ToList(map, [](const auto& pair) { return pair.second + "!"; });
	// std::map iterates by ascending key, so key 1 comes first although it was listed second.
	EXPECT_EQ(list, (std::vector<std::string>{"a!", "b!"}));
}

TEST(IListExtensions, FillAppendsMadeElements)
{
	std::vector<int> list{9};
	IListExtensions::Fill(list, 3, [] { return 7; });
	EXPECT_EQ(list, (std::vector<int>{9, 7, 7, 7}));
	IListExtensions::Fill(list, 2, [](int i) { return i * 10; });
	// The index passed to the maker counts from 0 within this call, not from the position in the
	// list, so the new elements are 0 and 10.
	EXPECT_EQ(list, (std::vector<int>{9, 7, 7, 7, 0, 10}));
	EXPECT_THROW(IListExtensions::Fill(list, 1, std::function<int()>()), std::invalid_argument);
}

// Hands out the doubles it was given, in order.
struct ScriptedRandom
{
	std::vector<double> values;
	std::size_t next = 0;
	// The bounds-checked access throws when more values are drawn than were scripted.
	double NextDouble() { return values.at(next++); }
};

TEST(IListExtensions, RandomElementByWeightPicksTheFirstCoveringElement)
{
	const std::vector<std::pair<char, float>> rows{{'a', 1.0f}, {'b', 2.0f}, {'c', 1.0f}};
	const auto weight = [](const std::pair<char, float>& row) { return row.second; };
	struct Case
	{
		double r;
		char expected;
	};
	// total 4: a covers r*4 <= 1, b <= 3, c <= 4.
	const Case cases[] = {{0.0, 'a'}, {0.25, 'a'}, {0.2501, 'b'}, {0.75, 'b'}, {0.76, 'c'}, {0.9999, 'c'}};
	for (const Case& c : cases)
	{
		ScriptedRandom random{{c.r}};
		EXPECT_EQ(IListExtensions::RandomElementByWeight(random, rows, weight).first, c.expected) << c.r;
		// One pick must use exactly one random value, so that a seeded sequence stays in step.
		EXPECT_EQ(random.next, 1u);
	}

	const std::vector<std::pair<char, float>> zeros{{'x', 0.0f}, {'y', 0.0f}};
	ScriptedRandom random{{0.7}};
	// With a total of 0 the drawn point is 0.7 * 0 = 0, which the first element's running sum of 0
	// already covers.
	EXPECT_EQ(IListExtensions::RandomElementByWeight(random, zeros, weight).first, 'x');

	const std::vector<std::pair<char, float>> empty;
	ScriptedRandom emptyRandom{{0.5}};
	// With no rows there is nothing to return, so an empty list is an error.
	EXPECT_THROW(IListExtensions::RandomElementByWeight(emptyRandom, empty, weight), platform::runtime::RuntimeError);
}

} // namespace
