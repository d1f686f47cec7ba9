/*
 * Checks the compute-once caching of CacheProvider and FuncCacheProvider. A call counter in the
 * compute function tells a stored value from a recomputed one, including for null values and after
 * a failed computation. A re-entrant subclass covers a computation that stores its own key.
 */
#include "libs/utils/CacheProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace
{

using Kuv::Utils::Caching::CacheProvider;
using Kuv::Utils::Caching::FuncCacheProvider;

TEST(FuncCacheProvider, ComputesEachKeyOnceAndReturnsTheStoredValue)
{
	int calls = 0;
	FuncCacheProvider<int, std::string> cache(
		[&](const int& key)
		{
			++calls;
			return std::string(static_cast<std::size_t>(key), 'x');
		});
	const std::string& first = cache.Get(3);
	EXPECT_EQ(first, "xxx");
	// Comparing addresses shows that the index operator and Get both return a reference to the
	// stored value, not a copy.
	EXPECT_EQ(&cache[3], &first);
	EXPECT_EQ(&cache.Get(3), &first);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(cache.Get(1), "x");
	EXPECT_EQ(calls, 2);
}

TEST(FuncCacheProvider, ANullValueIsStoredToo)
{
	int calls = 0;
	FuncCacheProvider<std::string, std::shared_ptr<int>> cache(
		[&](const std::string&)
		{
			++calls;
			return std::shared_ptr<int>();
		});
	// A stored null counts as a hit, so the second lookup must not compute again.
	EXPECT_EQ(cache.Get("missing"), nullptr);
	EXPECT_EQ(cache.Get("missing"), nullptr);
	EXPECT_EQ(calls, 1);
}

TEST(FuncCacheProvider, AFailedComputationStoresNothing)
{
	int calls = 0;
	FuncCacheProvider<int, int> cache(
		[&](const int& key)
		{
			// Only the first call throws. The second Get(5) therefore has to compute again and
			// returns 10, which shows the failure left no entry.
			if (++calls == 1)
			{
				throw std::runtime_error("first try fails");
			}
			return key * 2;
		});
	EXPECT_THROW(cache.Get(5), std::runtime_error);
	EXPECT_EQ(cache.Get(5), 10);
	EXPECT_EQ(calls, 2);
}

// Its computation stores the same key first, as a re-entrant lookup would.
class ReentrantCache final : public CacheProvider<int, int>
{
protected:
	int ExtractFromCache(const int& key) override
	{
		// The flag ends the recursion. The outer Get(4) computes, the inner Get(4) computes and
		// stores 4, then the outer one tries to add the same key and fails.
		if (!inside)
		{
			inside = true;
			Get(key);
		}
		return key;
	}

private:
	bool inside = false;
};

TEST(CacheProvider, AComputationThatStoresItsOwnKeyFailsTheOuterAdd)
{
	ReentrantCache cache;
	EXPECT_THROW(cache.Get(4), platform::runtime::DuplicateKeyError);
	EXPECT_EQ(cache.Get(4), 4); // the inner store stays
}

} // namespace
