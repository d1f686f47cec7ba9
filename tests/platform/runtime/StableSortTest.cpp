#include "platform/runtime/StableSort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace platform::runtime;

struct Row
{
	int rank;
	std::string name;
};

std::string Names(const std::vector<Row>& rows)
{
	std::string text;
	for (const Row& row : rows)
	{
		text += row.name;
	}
	return text;
}

// The rows of each rank in their original order, ranks in the order given.
std::string GroupedNames(const std::vector<Row>& rows, std::initializer_list<int> rankOrder)
{
	std::string text;
	for (int rank : rankOrder)
	{
		for (const Row& row : rows)
		{
			text += row.rank == rank ? row.name : "";
		}
	}
	return text;
}

TEST(StableSort, EqualKeysKeepTheirOrder)
{
	// Enough rows that an unstable sort would reorder equal keys.
	std::vector<Row> rows;
	for (int index = 0; index < 40; ++index)
	{
		rows.push_back({(index * 7) % 3, std::string(1, static_cast<char>('A' + index % 26))});
	}
	std::vector<Row> byKey = rows;
	StableSortBy(byKey, &Row::rank);
	EXPECT_EQ(Names(byKey), GroupedNames(rows, {0, 1, 2}));

	std::vector<Row> byLess = rows;
	StableSort(byLess, [](const Row& left, const Row& right) { return left.rank > right.rank; });
	EXPECT_EQ(Names(byLess), GroupedNames(rows, {2, 1, 0}));
}

} // namespace
