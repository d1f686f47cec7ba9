#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/SnapshotCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

using TavrikLib::SharedLogicBase::CopyChanges;
using TavrikLib::UniversalSerializer::Serializer;

struct Part
{
	std::optional<std::string> Label;
	double Weight = 0.0;
	std::vector<int32_t> Marks;
};
ZARNOK_WIRE_RECORD(Part, ZARNOK_WIRE_KEY(0, Label), ZARNOK_WIRE_KEY(1, Weight), ZARNOK_WIRE_KEY(2, Marks));

struct Stock
{
	int64_t Total = 0;
	std::string Owner;
	std::optional<std::vector<Part>> Parts;
	std::vector<std::vector<Part>> Shelves;
	platform::runtime::OrderedMap<std::string, int32_t> Tags;
	std::optional<Part> Spare;
};
ZARNOK_WIRE_RECORD(Stock, ZARNOK_WIRE_KEY(0, Total), ZARNOK_WIRE_KEY(1, Owner), ZARNOK_WIRE_KEY(2, Parts),
                   ZARNOK_WIRE_KEY(3, Shelves), ZARNOK_WIRE_KEY(4, Tags), ZARNOK_WIRE_KEY(5, Spare));

std::vector<uint8_t> Bytes(const Stock& stock)
{
	return Serializer::Implementation()->Serialize(stock);
}

/// One random edit of the kinds a command makes: numbers (with -0.0), texts, nulls, lists grown, shrunk and
/// emptied, nested elements, map keys and order; or none at all.
void Edit(Stock& stock, std::mt19937& random)
{
	const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
	Part made{pick(2) == 0 ? std::nullopt : std::optional<std::string>("p" + std::to_string(pick(5))),
	          pick(3) == 0 ? -0.0 : static_cast<double>(pick(3)), std::vector<int32_t>(pick(3), 7)};
	switch (pick(12))
	{
		case 0:
			stock.Total += static_cast<int64_t>(pick(2));
			break;
		case 1:
			stock.Owner = pick(2) == 0 ? "" : "owner" + std::to_string(pick(3));
			break;
		case 2:
			stock.Parts.reset();
			break;
		case 3:
			stock.Parts.emplace().push_back(made);
			break;
		case 4:
			if (stock.Parts && !stock.Parts->empty())
			{
				(*stock.Parts)[pick(stock.Parts->size())] = made;
			}
			break;
		case 5:
			stock.Shelves.resize(pick(4));
			break;
		case 6:
			if (!stock.Shelves.empty())
			{
				stock.Shelves[pick(stock.Shelves.size())].push_back(made);
			}
			break;
		case 7:
			if (!stock.Shelves.empty() && !stock.Shelves.front().empty())
			{
				stock.Shelves.front().erase(stock.Shelves.front().begin());
			}
			break;
		case 8:
			stock.Tags.Set("t" + std::to_string(pick(4)), static_cast<int32_t>(pick(3)));
			break;
		case 9:
			if (stock.Tags.Count() > 1)
			{
				const std::string key = stock.Tags.EntryAt(0).Key();
				const int32_t value = stock.Tags.EntryAt(0).Value();
				stock.Tags.Remove(key);
				stock.Tags.Add(key, value);
			}
			break;
		case 10:
			stock.Spare = pick(2) == 0 ? std::nullopt : std::optional<Part>(made);
			break;
		default:
			break;
	}
}

// The copy must end with the exact bytes of the source after any run of edits, and say whether it changed
// anything; a seeded sweep walks many shapes, including edits that change nothing.
TEST(SnapshotCopy, TakesOverEveryChangeAndReportsWhetherThereWasOne)
{
	std::mt19937 random(20261227);
	Stock state;
	Stock copy;
	int32_t changes = 0;
	int32_t unchanged = 0;
	for (int32_t step = 0; step < 4000; ++step)
	{
		const int32_t edits = static_cast<int32_t>(random() % 3);
		for (int32_t edit = 0; edit < edits; ++edit)
		{
			Edit(state, random);
		}
		const bool differed = Bytes(copy) != Bytes(state);
		EXPECT_EQ(CopyChanges(copy, state), differed) << "step " << step;
		ASSERT_EQ(Bytes(copy), Bytes(state)) << "step " << step;
		(differed ? changes : unchanged) += 1;
	}
	EXPECT_GT(changes, 1000);
	EXPECT_GT(unchanged, 1000);
}

// The copy holds its own values: editing the source afterwards leaves it alone.
TEST(SnapshotCopy, TheCopyIsIndependentOfTheSource)
{
	Stock state;
	state.Parts = std::vector<Part>{{"a", 1.0, {1}}};
	state.Shelves = {{{"b", 2.0, {}}}};
	Stock copy;
	ASSERT_TRUE(CopyChanges(copy, state));
	const std::vector<uint8_t> taken = Bytes(copy);
	state.Parts->front().Label = "changed";
	state.Shelves.front().front().Marks.push_back(3);
	state.Shelves.emplace_back();
	EXPECT_EQ(Bytes(copy), taken);
}

} // namespace
