/*
 * Checks the in-memory storage table: slot-by-slot transfers between storages, the pairing behind
 * a move of everything, resizing, id allocation and the digest. The transfer tests build a fresh
 * two-storage table for each case, ask IsValidTransfer first and then run TryApplyTransfer on that
 * same table, so the check and the apply must agree on what is accepted and what is refused. A
 * slot value of -1 is an empty slot in all of them, and contents are read back through Find.
 */
#include "match/world/storage/StorageTable.h"

#include "libs/utils/D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Zarnok::StorageTable;
using Slots = std::vector<int32_t>;
using Changes = std::vector<std::pair<int32_t, int32_t>>;

// One accepted transfer out of storage 1. When toId is 1 as well, expectedSource and
// expectedTarget describe the same storage and must be equal. expectedChanges holds the (storage
// id, slot) pairs in the order the callback reports them: two per position, the source slot before
// the target slot.
struct TransferCase
{
	std::string name;
	std::vector<uint8_t> from;
	std::vector<uint8_t> to;
	int32_t toId;
	Slots expectedSource;
	Slots expectedTarget;
	Changes expectedChanges;
};

/// Storage 1 holds [10, 11, -1, 13], storage 2 holds [-1, 20, -1].
StorageTable TwoStorages()
{
	StorageTable table;
	table.Create(1, Slots{10, 11, -1, 13}, -1);
	table.Create(2, Slots{-1, 20, -1}, 1000);
	return table;
}

// Position i exchanges the contents of from[i] and to[i], so an empty target simply sends -1 back.
// With {0, 3} onto {0, 2}, item 10 lands in target slot 0 and then 13 in slot 2, leaving -1 in
// source slots 0 and 3.
TEST(StorageTable, TransfersPairSlotsInOrderSwappingAnOccupiedTarget)
{
	const std::vector<TransferCase> cases{
		{"move to an empty slot", {0}, {0}, 2, {-1, 11, -1, 13}, {10, 20, -1}, {{1, 0}, {2, 0}}},
		{"swap with an occupied slot", {0}, {1}, 2, {20, 11, -1, 13}, {-1, 10, -1}, {{1, 0}, {2, 1}}},
		{"empty source takes the target's item", {2}, {1}, 2, {10, 11, 20, 13}, {-1, -1, -1}, {{1, 2}, {2, 1}}},
		{"several positions", {0, 3}, {0, 2}, 2, {-1, 11, -1, -1}, {10, 20, 13}, {{1, 0}, {2, 0}, {1, 3}, {2, 2}}},
		// The second position sees the first: item 10 is in target slot 0 and swaps back into source slot 1.
		{"a later position sees the earlier",
	     {0, 1},
	     {0, 0},
	     2,
	     {-1, 10, -1, 13},
	     {11, 20, -1},
	     {{1, 0}, {2, 0}, {1, 1}, {2, 0}}},
		{"move within one storage", {0}, {2}, 1, {-1, 11, 10, 13}, {-1, 11, 10, 13}, {{1, 0}, {1, 2}}},
	};
	for (const TransferCase& test : cases)
	{
		StorageTable table = TwoStorages();
		Changes changes;
		// The check must leave the table as it was, since the apply below starts from the same
		// slots and its exact result is compared.
		ASSERT_TRUE(table.IsValidTransfer(1, test.from, test.toId, test.to)) << test.name;
		ASSERT_TRUE(table.TryApplyTransfer(1, test.from, test.toId, test.to,
		                                   [&changes](int32_t id, int32_t slot) { changes.emplace_back(id, slot); }))
			<< test.name;
		EXPECT_EQ(table.Find(1)->itemIndexes, test.expectedSource) << test.name;
		EXPECT_EQ(table.Find(test.toId)->itemIndexes, test.expectedTarget) << test.name;
		EXPECT_EQ(changes, test.expectedChanges) << test.name;
	}
}

TEST(StorageTable, TransfersThatDoNotFitAreRefusedWholeAndChangeNothing)
{
	// A refused case needs no expected slots, because both storages must still equal the contents
	// TwoStorages gave them.
	struct Refused
	{
		std::string name;
		int32_t fromId;
		std::vector<uint8_t> from;
		int32_t toId;
		std::vector<uint8_t> to;
	};
	const std::vector<Refused> cases{
		{"unknown source", 7, {0}, 2, {0}},
		{"unknown target", 1, {0}, 400, {0}},
		{"negative id", -1, {0}, 2, {0}},
		{"id beyond the table", 1, {0}, StorageTable::MaxStorages, {0}},
		{"source slot beyond the storage", 1, {4}, 2, {0}},
		{"target slot beyond the storage", 1, {0}, 2, {3}},
		{"more source slots than target slots", 1, {0, 1}, 2, {0}},
		{"fewer source slots than target slots", 1, {0}, 2, {0, 2}},
		{"empty onto empty", 1, {2}, 2, {0}},
		// The first position is sound, the second finds source slot 0 emptied and target slot 2 empty.
		{"empty onto empty after an earlier position", 1, {0, 0}, 2, {0, 2}},
	};
	for (const Refused& test : cases)
	{
		StorageTable table = TwoStorages();
		// Catches a transfer that reports slots before it knows that all positions fit. In the
		// last case the first position alone would work, so applying position by position would
		// already have moved item 10 and called back.
		bool changed = false;
		EXPECT_FALSE(table.IsValidTransfer(test.fromId, test.from, test.toId, test.to)) << test.name;
		EXPECT_FALSE(table.TryApplyTransfer(test.fromId, test.from, test.toId, test.to,
		                                    [&changed](int32_t, int32_t) { changed = true; }))
			<< test.name;
		EXPECT_FALSE(changed) << test.name;
		EXPECT_EQ(table.Find(1)->itemIndexes, (Slots{10, 11, -1, 13})) << test.name;
		EXPECT_EQ(table.Find(2)->itemIndexes, (Slots{-1, 20, -1})) << test.name;
	}
}

// The shorter side sets the number of pairs. Storage 1 has items in slots 0, 2, 3 and 4 while
// storage 2 has room in 1, 3 and 4, so three pairs result and item 14 stays behind.
TEST(StorageTable, MoveEverythingPairsTheLowestOccupiedWithTheLowestEmptySlots)
{
	StorageTable table;
	table.Create(1, Slots{10, -1, 12, 13, 14}, -1);
	table.Create(2, Slots{20, -1, 22, -1, -1}, -1);
	const std::optional<StorageTable::SlotPairs> pairs = table.AllItemsPairs(1, 2);
	ASSERT_TRUE(pairs.has_value());
	EXPECT_EQ(pairs->from, (std::vector<uint8_t>{0, 2, 3}));
	EXPECT_EQ(pairs->to, (std::vector<uint8_t>{1, 3, 4}));
	ASSERT_TRUE(table.TryApplyTransfer(1, pairs->from, 2, pairs->to));
	EXPECT_EQ(table.Find(1)->itemIndexes, (Slots{-1, -1, -1, -1, 14}));
	EXPECT_EQ(table.Find(2)->itemIndexes, (Slots{20, 10, 22, 12, 13}));
	// Storage 2 is now full with five items and storage 1 has four empty slots, so the way back is
	// limited to four pairs.
	EXPECT_TRUE(table.AllItemsPairs(2, 1)->from.size() == 4);
	// Storage 3 was never created, which gives no value at all rather than an empty list of pairs.
	EXPECT_FALSE(table.AllItemsPairs(1, 3).has_value());
}

TEST(StorageTable, AResizeKeepsEverySlotsItemAndNeverCutsOneOff)
{
	StorageTable table = TwoStorages();
	EXPECT_TRUE(table.TryResize(1, 6, 5000)) << "growing";
	EXPECT_EQ(table.Find(1)->itemIndexes, (Slots{10, 11, -1, 13, -1, -1}));
	EXPECT_EQ(table.Find(1)->loadCapacity, 5000);

	// Item 13 sits in slot 3, so this storage needs at least four slots. The refusal must also
	// leave the load capacity alone, although 100 would be a valid value.
	EXPECT_FALSE(table.TryResize(1, 3, 100)) << "slot 3 still holds an item";
	EXPECT_EQ(table.Find(1)->itemIndexes, (Slots{10, 11, -1, 13, -1, -1}));
	EXPECT_EQ(table.Find(1)->loadCapacity, 5000) << "a refused resize changes nothing";

	EXPECT_TRUE(table.TryResize(2, 2, 700)) << "only empty slots go";
	EXPECT_EQ(table.Find(2)->itemIndexes, (Slots{-1, 20}));
	// Going down to one slot would cut off slot 1, which holds item 20.
	EXPECT_FALSE(table.TryResize(2, 1, 700));
	EXPECT_FALSE(table.TryResize(3, 4, 0)) << "no such storage";
	// Sizes out of range are refused with false here, whereas Create asserts on them.
	EXPECT_FALSE(table.TryResize(2, StorageTable::MaxSlots + 1, 0));
	EXPECT_FALSE(table.TryResize(2, -1, 0));
	EXPECT_EQ(table.Find(2)->itemIndexes, (Slots{-1, 20}));
}

TEST(StorageTable, ClientIdsCountUpAndStopBeforeTheAuthoritysRange)
{
	StorageTable table;
	for (int32_t expected = 1; expected < StorageTable::FirstAuthorityId; ++expected)
	{
		ASSERT_EQ(table.AllocateClientId(), expected);
	}
	// Running out of client ids is an assertion failure, not a special return value, so no caller
	// can receive an id from the authority's range.
	EXPECT_THROW((void)table.AllocateClientId(), D::AssertionFailedException);
	EXPECT_THROW(table.Create(StorageTable::MaxStorages, 4, -1), D::AssertionFailedException);
	EXPECT_THROW(table.Create(3, StorageTable::MaxSlots + 1, -1), D::AssertionFailedException);
	EXPECT_EQ(table.Find(3), nullptr);
	// Writes through the returned reference, so the stored slot really holds 5 and the next Create
	// has something to wipe.
	table.Create(3, 2, -1).itemIndexes[0] = 5;
	EXPECT_EQ(table.Create(3, 4, 800).itemIndexes, (Slots{-1, -1, -1, -1})); // a new storage replaces the old
	EXPECT_EQ(table.Find(3)->loadCapacity, 800);
	// Allocating ids adds no storages, the two failed Create calls left none behind, and creating
	// id 3 twice still counts once.
	ASSERT_EQ(table.All().size(), 1u);
}

TEST(StorageTable, TheDigestFollowsEveryIdAndSlotButNotTheOrderOfCreationOrTheCapacities)
{
	EXPECT_EQ(StorageTable().Digest(), "cbf29ce484222325") << "FNV-1a over nothing is its offset basis";
	StorageTable sameInOtherOrder;
	sameInOtherOrder.Create(2, Slots{-1, 20, -1}, 1000);
	sameInOtherOrder.Create(1, Slots{10, 11, -1, 13}, -1);
	const std::string digest = TwoStorages().Digest();
	EXPECT_EQ(digest.size(), 16u);
	EXPECT_EQ(sameInOtherOrder.Digest(), digest);

	// Each change alters one thing the digest has to notice. The swapped pair keeps the same items
	// in storage 1 and only turns 10, 11 into 11, 10, and the added storage has no slots, so only
	// its presence can make the difference.
	const std::vector<std::pair<std::string, std::function<void(StorageTable&)>>> changes{
		{"a moved item",
	     [](StorageTable& table) { table.TryApplyTransfer(1, std::vector<uint8_t>{0}, 2, std::vector<uint8_t>{0}); }},
		{"a swapped pair",
	     [](StorageTable& table) { table.TryApplyTransfer(1, std::vector<uint8_t>{0}, 1, std::vector<uint8_t>{1}); }},
		{"an added empty slot", [](StorageTable& table) { table.TryResize(2, 4, 1000); }},
		{"an added empty storage", [](StorageTable& table) { table.Create(3, 0, 0); }},
	};
	for (const auto& [name, change] : changes)
	{
		StorageTable table = TwoStorages();
		change(table);
		EXPECT_NE(table.Digest(), digest) << name;
	}
	StorageTable otherCapacity = TwoStorages();
	// Storage 2 already has three slots, so this resize changes nothing but the capacity, from
	// 1000 to 999.
	otherCapacity.TryResize(2, 3, 999);
	EXPECT_EQ(otherCapacity.Digest(), digest) << "only the clients keep load capacities";
	// Same slots as TwoStorages, with the second storage under id 3 instead of 2.
	StorageTable otherId;
	otherId.Create(1, Slots{10, 11, -1, 13}, -1);
	otherId.Create(3, Slots{-1, 20, -1}, 1000);
	EXPECT_NE(otherId.Digest(), digest);
}

} // namespace
