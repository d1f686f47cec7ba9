/*
 * Exercises sequence helpers that join elements into text, build a sorted map or a queue, run an
 * action over elements and find the first match. The text rules depend on the element type, while
 * the map, action and search helpers are steered by callables.
 */
#include "libs/utils/IEnumerableExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Kuv::Utils::Extensions::IEnumerableExtensions;

struct Named
{
	std::string name;
	std::string ToString() const { return "<" + name + ">"; }
};

TEST(IEnumerableExtensions, ToStringInternalInOneLineOrOnePerLine)
{
	const std::vector<int> numbers{1, 2, 3};
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(numbers, true), "1, 2, 3");
	// In line form the separator stands between elements; in the other form a newline follows the
	// last element too.
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(numbers, false), "1\n2\n3\n");
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(std::vector<int>{}, true), "");
	// A null pointer to the sequence yields a fixed text instead of being dereferenced.
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(static_cast<const std::vector<int>*>(nullptr), true),
	          "null IEnumerable");
}

TEST(IEnumerableExtensions, ElementTextsFollowTheInvariantCulture)
{
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(std::vector<float>{0.5f, 1e7f, -0.25f}, true),
	          "0.5, 1E+07, -0.25");
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(std::vector<bool>{true, false}, true), "True, False");
	const std::vector<std::optional<int>> gaps{4, std::nullopt, 6};
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(gaps, true), "4, , 6");
	const Named first{"x"};
	// Pointers are followed to their ToString. A null one counts as empty text, so it still adds
	// its newline.
	const std::vector<const Named*> pointers{&first, nullptr};
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(pointers, false), "<x>\n\n");
	const std::vector<std::shared_ptr<std::string>> shared{std::make_shared<std::string>("s"), nullptr};
	EXPECT_EQ(IEnumerableExtensions::ToStringInternal(shared, true), "s, ");
}

TEST(IEnumerableExtensions, ToSortedDictionaryRefusesRepeatedKeys)
{
	const std::vector<std::string> words{"pear", "fig", "apple"};
	// Keys are the lengths 4, 3 and 5, so the map starts with fig and ends with apple.
	const auto byLength = IEnumerableExtensions::ToSortedDictionary(
		words, [](const std::string& w) { return w.size(); }, [](const std::string& w) { return w; });
	ASSERT_EQ(byLength.size(), 3u);
	EXPECT_EQ(byLength.begin()->second, "fig");
	EXPECT_EQ(byLength.rbegin()->second, "apple");

	const std::vector<std::string> clash{"ab", "cd"};
	// Both words have length 2; the second is refused, not stored over the first.
	EXPECT_THROW(IEnumerableExtensions::ToSortedDictionary(
					 clash, [](const std::string& w) { return w.size(); }, [](const std::string& w) { return w; }),
	             platform::runtime::DuplicateKeyError);
}

TEST(IEnumerableExtensions, QueueForEachAndTryGetFirst)
{
	auto queue = IEnumerableExtensions::ToQueue(std::vector<int>{7, 8});
	ASSERT_EQ(queue.size(), 2u);
	EXPECT_EQ(queue.front(), 7);
	queue.pop();
	EXPECT_EQ(queue.front(), 8);

	std::vector<int> values{1, 2, 3};
	// The action takes a reference, so the elements themselves are multiplied.
	IEnumerableExtensions::ForEach(values, [](int& v) { v *= 10; });
	EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));
	EXPECT_THROW(IEnumerableExtensions::ForEach(values, std::function<void(int)>()), std::invalid_argument);

	int found = -1;
	EXPECT_TRUE(IEnumerableExtensions::TryGetFirst(
		values, [](int v) { return v > 15; }, found));
	EXPECT_EQ(found, 20);
	EXPECT_FALSE(IEnumerableExtensions::TryGetFirst(
		values, [](int v) { return v > 99; }, found));
	// A failed search overwrites the earlier 20 with 0.
	EXPECT_EQ(found, 0);
}

} // namespace
