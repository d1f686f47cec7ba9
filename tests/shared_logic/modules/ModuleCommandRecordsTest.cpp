/*
 * Pins the MessagePack bytes of command records in both directions: records are encoded against
 * literal arrays, and hand-written arrays are decoded to show which other lengths are accepted.
 */
#include "shared_logic/modules/CommandRecords.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

namespace
{

using Bytes = std::vector<uint8_t>;
namespace M = TavrikLib::SharedLogic::Modules;

TEST(ModuleCommandRecords, CurrencyAndItemRecordsHaveTheirWireLayout)
{
	// 0x93 opens an array of three whose first slot is nil; 200 is above 127, so it takes the 0xcc
	// prefix.
	EXPECT_EQ(Wire::Encode(S::CurrencyModule_AddCurrency{Zarnok::CurrencyType::Hard, 200}),
	          (Bytes{0x93, 0xc0, 0x01, 0xcc, 0xc8}));
	EXPECT_EQ(Wire::Encode(S::CurrencyModule_SpendCurrency{Zarnok::CurrencyType::Soft, -1}),
	          (Bytes{0x93, 0xc0, 0x00, 0xff}));
	EXPECT_EQ(Wire::Encode(S::ItemsRoutingModule_TryAddItem{M::ItemData{"ab", 3}}),
	          (Bytes{0x92, 0xc0, 0x92, 0xa2, 'a', 'b', 0x03}));
	// A missing list is written as nil, not as an empty array.
	EXPECT_EQ(Wire::Encode(S::ItemsRoutingModule_TryAddItems{}), (Bytes{0x92, 0xc0, 0xc0}));
	EXPECT_EQ(Wire::Encode(S::ItemsRoutingModule_TryAddItems{std::vector<M::ItemData>{{std::nullopt, 1}}}),
	          (Bytes{0x92, 0xc0, 0x91, 0x92, 0xc0, 0x01}));
}

TEST(ModuleCommandRecords, ItemDataIsAValueRecord)
{
	// Nil is refused for item data, while a shorter array leaves the count at 0 and a longer
	// record's extra element is skipped.
	S::ItemsRoutingModule_TryAddItem fromNil;
	EXPECT_FALSE(Wire::Decode(Bytes{0x92, 0xc0, 0xc0}, fromNil).Ok());
	S::ItemsRoutingModule_TryAddItem older;
	ASSERT_TRUE(Wire::Decode(Bytes{0x92, 0xc0, 0x91, 0xa1, 'x'}, older).Ok());
	EXPECT_EQ(older.itemData, (M::ItemData{"x", 0}));
	S::CurrencyModule_AddCurrency longer;
	ASSERT_TRUE(Wire::Decode(Bytes{0x94, 0xc0, 0x01, 0x05, 0xa1, 'z'}, longer).Ok());
	EXPECT_EQ(longer.currencyType, Zarnok::CurrencyType::Hard);
	EXPECT_EQ(longer.count, 5);
}

} // namespace
