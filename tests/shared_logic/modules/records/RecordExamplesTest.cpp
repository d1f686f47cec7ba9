// The byte examples of the shared-logic record family, on stand-in records declared the way the command records and
// module states declare themselves.
#include "shared_logic/modules/records/RecordLayout.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sample
{

enum class SlotType : int32_t
{
	RangeWeapon = 0,
	Backpack = 3,
};

enum class WeaponModuleType : int32_t
{
	// Negative values are ordinary enum values here: -2 is written as the fixint fe.
	ANY = -2,
	NONE = -1,
	Muzzle = 0,
};

struct ItemData
{
	std::optional<std::string> ItemId;
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(ItemData, ZARNOK_WIRE_KEY(0, ItemId), ZARNOK_WIRE_KEY(1, Count));
// Marks the record as one without a null. Decoding nil straight into it gives NilForValueType,
// while the records without this line can be null through std::optional.
ZARNOK_WIRE_VALUE_RECORD(ItemData);

struct RememberAppLaunch
{
};
// With no keys the record is an empty array, the single byte 90.
ZARNOK_WIRE_RECORD(RememberAppLaunch);

struct RememberRaidFinish
{
	bool win = false;
};
// Key 0 has no member, so element 0 is written as nil and `win` becomes element 1. The key is the
// position in the array, which means that changing it changes the format.
ZARNOK_WIRE_RECORD(RememberRaidFinish, ZARNOK_WIRE_KEY(1, win));

struct SetAppRated
{
	int32_t rating = 0;
};
ZARNOK_WIRE_RECORD(SetAppRated, ZARNOK_WIRE_KEY(1, rating));

struct EquipItemInSlot
{
	std::optional<std::string> allocatedId;
	SlotType slotType = SlotType::RangeWeapon;
};
ZARNOK_WIRE_RECORD(EquipItemInSlot, ZARNOK_WIRE_KEY(1, allocatedId), ZARNOK_WIRE_KEY(2, slotType));

struct TryScoreQuest
{
	std::optional<std::string> id;
	int32_t amount = 0;
};
ZARNOK_WIRE_RECORD(TryScoreQuest, ZARNOK_WIRE_KEY(1, id), ZARNOK_WIRE_KEY(2, amount));

struct TryAddItems
{
	// The optional separates a null list from an empty one: the first is written as c0, the second
	// as 90.
	std::optional<std::vector<ItemData>> itemsData;
};
ZARNOK_WIRE_RECORD(TryAddItems, ZARNOK_WIRE_KEY(1, itemsData));

struct SettingsState
{
	bool RoomSettings_FillWithBots = false;
};
ZARNOK_WIRE_RECORD(SettingsState, ZARNOK_WIRE_KEY(1, RoomSettings_FillWithBots));

/// Members 0 to 6 and 13 to 15, keys 7 to 12 without a member.
struct MatchResult
{
	bool extracted = false;
	int32_t rankPointsGained = 0;
	bool usedRangedWeapon = false;
	bool usedAllStartingAmmo = false;
	bool usedMeleeWeapon = false;
	bool wasHit = false;
	bool usedAllArmor = false;
	std::optional<std::vector<int32_t>> extractedEquipmentItemIds;
	std::optional<std::vector<int32_t>> pendingItemIds;
	std::optional<std::vector<int32_t>> extractedBackpackItemIds;
};
// The highest key sets the array size, so key 15 gives sixteen elements although there are ten
// members. Sixteen is one too many for a one-byte array header.
ZARNOK_WIRE_RECORD(MatchResult, ZARNOK_WIRE_KEY(0, extracted), ZARNOK_WIRE_KEY(1, rankPointsGained),
                   ZARNOK_WIRE_KEY(2, usedRangedWeapon), ZARNOK_WIRE_KEY(3, usedAllStartingAmmo),
                   ZARNOK_WIRE_KEY(4, usedMeleeWeapon), ZARNOK_WIRE_KEY(5, wasHit), ZARNOK_WIRE_KEY(6, usedAllArmor),
                   ZARNOK_WIRE_KEY(13, extractedEquipmentItemIds), ZARNOK_WIRE_KEY(14, pendingItemIds),
                   ZARNOK_WIRE_KEY(15, extractedBackpackItemIds));

} // namespace Sample

namespace
{

using Bytes = std::vector<uint8_t>;

// Uses EXPECT and not ASSERT because the function returns a value. After a failed decode the test
// goes on with whatever `value` then holds.
template <class T>
T DecodeOk(const Bytes& bytes)
{
	T value{};
	const Wire::DecodeResult result = Wire::Decode(bytes, value);
	EXPECT_TRUE(result.Ok()) << result.Message();
	return value;
}

TEST(RecordExamples, CommandRecordsWithAndWithoutArguments)
{
	EXPECT_EQ(Wire::Encode(Sample::RememberAppLaunch{}), Bytes{0x90});
	// 92 opens two elements: nil for key 0 and c3 for true.
	EXPECT_EQ(Wire::Encode(Sample::RememberRaidFinish{true}), (Bytes{0x92, 0xc0, 0xc3}));
	EXPECT_EQ(Wire::Encode(Sample::SetAppRated{200}), (Bytes{0x92, 0xc0, 0xcc, 0xc8}));
	EXPECT_EQ(Wire::Encode(Sample::SetAppRated{-1}), (Bytes{0x92, 0xc0, 0xff}));
	// Three elements: nil for key 0, the string "12" as a2 31 32, and the enum as its number 3.
	EXPECT_EQ(Wire::Encode(Sample::EquipItemInSlot{"12", Sample::SlotType::Backpack}),
	          (Bytes{0x93, 0xc0, 0xa2, 0x31, 0x32, 0x03}));
	// An enum is written on its own as a plain integer, without an array around it.
	EXPECT_EQ(Wire::Encode(Sample::WeaponModuleType::ANY), Bytes{0xfe});
	// An older writer without the argument: the member reads as false.
	EXPECT_FALSE(DecodeOk<Sample::RememberRaidFinish>(Bytes{0x90}).win);
}

TEST(RecordExamples, NullMembersAndNullRecords)
{
	// Two nils follow the header for different reasons: the first fills the unused key 0, the
	// second is the null `id` at key 1.
	const Bytes nullId = Wire::Encode(Sample::TryScoreQuest{std::nullopt, 3});
	EXPECT_EQ(nullId, (Bytes{0x93, 0xc0, 0xc0, 0x03}));
	EXPECT_FALSE(DecodeOk<Sample::TryScoreQuest>(nullId).id.has_value());

	EXPECT_EQ(Wire::Encode(Sample::TryAddItems{}), (Bytes{0x92, 0xc0, 0xc0}));
	EXPECT_EQ(Wire::Encode(Sample::TryAddItems{std::vector<Sample::ItemData>{}}), (Bytes{0x92, 0xc0, 0x90}));

	// The same nil byte is a valid null for an optional record and an error for the value record
	// below.
	EXPECT_FALSE(DecodeOk<std::optional<Sample::RememberRaidFinish>>(Bytes{0xc0}).has_value());
	Sample::ItemData item;
	EXPECT_EQ(Wire::Decode(Bytes{0xc0}, item).Status, Wire::ReadStatus::NilForValueType);
}

TEST(RecordExamples, StateWithReservedKeyZero)
{
	EXPECT_EQ(Wire::Encode(Sample::SettingsState{true}), (Bytes{0x92, 0xc0, 0xc3}));
	EXPECT_FALSE(DecodeOk<Sample::SettingsState>(Bytes{0x90}).RoomSettings_FillWithBots);
	// A third element beyond the known keys is passed over, so data from a writer with more
	// members still reads.
	EXPECT_TRUE(DecodeOk<Sample::SettingsState>(Bytes{0x93, 0xc0, 0xc3, 0x05}).RoomSettings_FillWithBots);
}

TEST(RecordExamples, SixteenKeyRecordWithNilsInsideItsRange)
{
	Sample::MatchResult result;
	result.extracted = true;
	result.rankPointsGained = 25;
	result.pendingItemIds = std::vector<int32_t>{4};
	const Bytes bytes = Wire::Encode(result);
	// After the three header bytes come true, 25 as 19, and five false values for keys 2 to 6.
	// Then follow seven nils: six for the unused keys 7 to 12 and one for the null list at key 13.
	// 91 04 is the list at key 14, and the last nil is key 15.
	const Bytes expected = {0xdc, 0x00, 0x10, 0xc3, 0x19, 0xc2, 0xc2, 0xc2, 0xc2, 0xc2,
	                        0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0x91, 0x04, 0xc0};
	EXPECT_EQ(bytes, expected);
	const Sample::MatchResult back = DecodeOk<Sample::MatchResult>(bytes);
	EXPECT_TRUE(back.extracted);
	EXPECT_EQ(back.pendingItemIds, result.pendingItemIds);
	// A list left null comes back null, not as an empty list.
	EXPECT_FALSE(back.extractedBackpackItemIds.has_value());
}

} // namespace
