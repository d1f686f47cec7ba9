/*
 * Checks an equality and hash object built from callables, both called directly and plugged into a
 * standard hashed set. Without a hash callable it returns 0 for a value, which stays consistent
 * with whatever equality was given.
 */
#include "libs/utils/FuncEqualityComparer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <unordered_set>

namespace
{

using TavrikLib::Utils::FuncEqualityComparer;

bool SameIgnoringCase(const std::string& x, const std::string& y)
{
	// Sizes are compared first because this form of std::equal reads as many characters of y as x
	// has.
	return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(),
	                                          [](char a, char b) {
												  // std::tolower needs a value that fits unsigned
												  // char, so a negative char is converted first.
												  return std::tolower(static_cast<unsigned char>(a)) ==
		                                                 std::tolower(static_cast<unsigned char>(b));
											  });
}

TEST(FuncEqualityComparer, ComparerOnlyHashesEverythingToZero)
{
	const FuncEqualityComparer<std::string> comparer(SameIgnoringCase);
	EXPECT_TRUE(comparer.Equals("Abc", "aBC"));
	EXPECT_FALSE(comparer.Equals("Abc", "abd"));
	EXPECT_EQ(comparer.GetHashCode("x"), 0);
	EXPECT_EQ(comparer.GetHashCode("something else"), 0);

	// With every hash equal a hashed set relies on the comparer alone.
	std::unordered_set<std::string, FuncEqualityComparer<std::string>, FuncEqualityComparer<std::string>> set(
		4, comparer, comparer);
	set.insert("Alpha");
	set.insert("ALPHA");
	set.insert("beta");
	EXPECT_EQ(set.size(), 2u);
}

TEST(FuncEqualityComparer, UsesTheGivenHash)
{
	// Equal values must share a hash: 13 and 3 both give 3.
	const FuncEqualityComparer<int> comparer([](const int& x, const int& y) { return x % 10 == y % 10; },
	                                         [](const int& value) { return value % 10; });
	EXPECT_TRUE(comparer.Equals(13, 3));
	EXPECT_EQ(comparer.GetHashCode(27), 7);
}

} // namespace
