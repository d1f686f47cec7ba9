/*
 * Pins the MessagePack form of the protocol records to fixed bytes and checks what decoding
 * tolerates. Records travel as arrays of members in a fixed order, so a reordered or resized
 * member shows up here as a byte difference. Short arrays leave the remaining members at defaults,
 * extra elements are skipped, and malformed input is refused without touching the target. Decoded
 * slices take room from the arenas, which the fixture resets around each test. The last test
 * drives the same decoding through event codes.
 */
#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/GameplayState.h"
#include "match/net/protocol/MatchEventCodec.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/net/protocol/SharedRecords.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/match/net/protocol/HexBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace ZarnokProtocol;
using MatchTest::Hex;
using MatchTest::ToHex;

namespace
{

class MatchRecords : public ::testing::Test
{
protected:
	void SetUp() override { ArenaAllocatorResetter::ResetArenas(); }
	void TearDown() override { ArenaAllocatorResetter::ResetArenas(); }
};

/// Encodes the record, compares with the golden bytes, decodes them back and compares with the record.
template <class T>
void ExpectGolden(const T& record, std::string_view golden)
{
	const std::vector<uint8_t> expected = Hex(golden);
	EXPECT_EQ(ToHex(Wire::Encode(record)), ToHex(expected));
	T decoded{};
	const Wire::DecodeResult result = Wire::Decode(expected, decoded);
	// A failed ASSERT returns from this helper alone, so the records after it in the calling test
	// are still checked.
	ASSERT_TRUE(result.Ok()) << result.Message();
	EXPECT_EQ(result.Consumed, expected.size());
	EXPECT_TRUE(decoded == record) << golden;
}

TEST_F(MatchRecords, EncodeToTheWorkedBytesAndBack)
{
	std::array<float, 2> position = {12.5f, -3.0f};
	std::array<uint8_t, 1> from = {2};
	std::array<uint8_t, 1> to = {0};
	std::array<int32_t, 3> bagAmmo = {0, 12, 0};

	ExpectGolden(HealRequest{1001, 25}, "92 cd 03 e9 19");
	// 97 opens seven members: cd 03 e9 is 1001, ff is -1, 1e is 30, 14 is 20, c2 is false, then
	// two floats and the enum value 01.
	ExpectGolden(
		DamageRequest{1001, -1, 30, 20, false, MemorySlice<float>::Of(position), DamageSourceType::RangeWeapon},
		"97 cd 03 e9 ff 1e 14 c2 92 ca 41 48 00 00 ca c0 40 00 00 01");
	// The same request with an empty slice: the position shrinks to nil but keeps its place, so
	// the source type stays the seventh member.
	ExpectGolden(DamageRequest{1001, -1, 30, 20, false, {}, DamageSourceType::RangeWeapon},
	             "97 cd 03 e9 ff 1e 14 c2 c0 01");
	ExpectGolden(ItemsTransferRequest{3, MemorySlice<uint8_t>::Of(from), 7, MemorySlice<uint8_t>::Of(to)},
	             "94 03 91 02 07 91 00");
	// 130 is above 127, the largest fixint, and takes the cc prefix. The vector is nested as an
	// array of three floats instead of being spread into the record.
	ExpectGolden(CreateBagNotification{130, {1.5f, 0.0f, -2.0f}, FrameArray<int32_t>::Of(bagAmmo), 1, 0},
	             "95 cc 82 93 ca 3f c0 00 00 ca 00 00 00 00 ca c0 00 00 00 93 00 0c 00 01 00");
	ExpectGolden(MapLoadedReport{2}, "91 02");
	ExpectGolden(LevelInfoEvent{8, 6, true}, "93 08 06 c3");
	ExpectGolden(StartMatchEvent{-100000}, "91 d2 ff fe 79 60");
	ExpectGolden(NoiseTriggerEvent{4, FactionTags::Stalkers}, "92 04 02");
	ExpectGolden(ServerExceptionNotification{}, "91 c0");
	ExpectGolden(MapLoadEvent{}, "90");
	ExpectGolden(EncodedPosition{1234, -567}, "92 cd 04 d2 d1 fd c9");
	// A present but empty array is written as 90 and an absent one as c0; the two must stay
	// different after the round trip.
	ExpectGolden(UnitAmmoPickUpEventData{5, FrameArray<int32_t>{true, {}}}, "92 05 90");
	ExpectGolden(UnitAmmoPickUpEventData{5, {}}, "92 05 c0");
	ExpectGolden(MapStorageInfoEvent{}, "91 c0");
	ExpectGolden(StorageItemData{}, "97 c0 00 ca 00 00 00 00 c0 c0 00 00");
	// Values at the edges of the packed ranges, positive and negative. 255 and 128 need the cc
	// prefix, while 127 still fits in one byte.
	ExpectGolden(PackedUnitSyncData{8192, -8192, 6826, -32767, 16383, 255, 128, 127, true},
	             "99 cd 20 00 d1 e0 00 cd 1a aa d1 80 01 cd 3f ff cc ff cc 80 7f c3");
	// Covers the border between one-byte and prefixed integers: -33 needs d0 df but -32 is plain
	// e0, and 127 is 7f but 128 becomes cc 80.
	ExpectGolden(PackedUnitSyncData{-33, -32, 127, 128, 0, 0, 0, 0, false}, "99 d0 df e0 7f cc 80 00 00 00 00 c2");
	// A fresh state already holds an empty player list (90) and a zeroed map (92 00 00); the two
	// c0 members are nil.
	EXPECT_EQ(ToHex(Wire::Encode(GameplayState())), "96 00 00 c0 c0 90 92 00 00");
}

TEST_F(MatchRecords, NestedRecordsAndListsRoundTrip)
{
	std::array<int32_t, 3> lootAmmo = {30, 0, 7};
	const MonsterSpawnEvent monster{101,
	                                4,
	                                {1.0f, 0.5f, -7.25f},
	                                {0.0f, 90.0f, 0.0f},
	                                12,
	                                VitalityData{0, 120, 120, 0, 0, 0.0f},
	                                55,
	                                LootData{40, 2, FrameArray<int32_t>::Of(lootAmmo), 3},
	                                41};
	const std::vector<uint8_t> bytes = Wire::Encode(monster);
	MonsterSpawnEvent decoded;
	ASSERT_TRUE(Wire::Decode(bytes, decoded).Ok());
	EXPECT_TRUE(decoded == monster);

	// Mixes filled, nil and default members at several depths, so a nested list that consumed too
	// much or too little would shift what follows it.
	const Dummy equipment{std::vector<StorageItemData>{
		StorageItemData{"Rifle_AK", 1, 1.0f,
	                    std::vector<RangeWeaponModuleData>{{3, std::vector<int32_t>{1, 2}}, {4, std::nullopt}},
	                    std::vector<int32_t>{9}, 0, 0},
		StorageItemData{"Knife", 7, 1.0f, std::nullopt, std::nullopt, 0, 0}, StorageItemData{}, StorageItemData{}}};
	Dummy equipmentBack;
	ASSERT_TRUE(Wire::Decode(Wire::Encode(equipment), equipmentBack).Ok());
	EXPECT_TRUE(equipmentBack == equipment);

	GameplayState state;
	state.AllocateGenericId();
	state.AllocateRoomId();
	state.AllocateRoomId();
	state.players->push_back({"user-1", 2, PlayerPhase::Deployed, 7});
	state.map = MapState{6, 200};
	// 01 and 02 are the counters, 94 opens the player with its six-letter name a6, and the map's
	// 200 takes the cc prefix.
	EXPECT_EQ(ToHex(Wire::Encode(state)), "96 01 02 c0 c0 91 94 a6 75 73 65 72 2d 31 02 01 07 92 06 cc c8");
}

TEST_F(MatchRecords, ArraysCrossTheFixarrayLimit)
{
	std::vector<uint8_t> slots(16);
	for (size_t i = 0; i < slots.size(); ++i)
	{
		// Gives 0, 16, 32 up to 240, so half of the values fit a fixint and half need a prefix.
		slots[i] = static_cast<uint8_t>(i * 16);
	}
	const ItemsTransferNotification transfer{1, MemorySlice<uint8_t>::Of(slots), 2, MemorySlice<uint8_t>::Of(slots)};
	const std::vector<uint8_t> bytes = Wire::Encode(transfer);
	// 94 01 dc 00 10 <16 bytes: 00..70 as fixint, 80..f0 as cc xx> ...
	ASSERT_GE(bytes.size(), 5u);
	// A fixarray header holds at most 15 elements, so 16 switch to dc with the 16-bit count 00 10.
	EXPECT_EQ(ToHex({bytes.begin(), bytes.begin() + 5}), "94 01 dc 00 10");
	ItemsTransferNotification decoded;
	ASSERT_TRUE(Wire::Decode(bytes, decoded).Ok());
	EXPECT_TRUE(decoded == transfer);
	EXPECT_EQ(decoded.fromIndexes.Length(), 16);

	std::vector<int32_t> ammo(15, 1);
	const std::vector<uint8_t> fifteen = Wire::Encode(UnitAmmoPickUpEventData{1, FrameArray<int32_t>::Of(ammo)});
	// Byte 0 is the record header and byte 1 the value 1, which puts the array header at index 2.
	EXPECT_EQ(fifteen[2], 0x9f) << "15 elements still take the fixarray header";
}

TEST_F(MatchRecords, ShortAndLongArraysAndNil)
{
	DamageOrder order;
	// Three of six members arrive; the other three keep their defaults.
	ASSERT_TRUE(Wire::Decode(Hex("93 05 06 07"), order).Ok());
	EXPECT_TRUE((order == DamageOrder{5, 6, 7, 0, false, DamageSourceType::None}));

	struct LongCase
	{
		const char* Name;
		const char* Extra;
	};
	const LongCase extras[] = {{"int", "05"}, {"map", "81 01 02"}, {"string", "a2 68 69"}, {"nested", "92 90 c0"}};
	for (const LongCase& extra : extras)
	{
		DamageRequest request;
		// The header announces eight elements for a record of seven. The surplus one must be
		// skipped whole, even when it is nested, or Consumed would fall short of the input.
		const std::vector<uint8_t> bytes = Hex(std::string("98 01 02 03 04 c3 c0 02 ") + extra.Extra);
		const Wire::DecodeResult result = Wire::Decode(bytes, request);
		ASSERT_TRUE(result.Ok()) << extra.Name;
		EXPECT_EQ(result.Consumed, bytes.size()) << extra.Name;
		EXPECT_TRUE((request == DamageRequest{1, 2, 3, 4, true, {}, DamageSourceType::MeleeWeapon})) << extra.Name;
	}

	PlayerSpawnEvent spawn;
	// Nine elements end at botPresetId, so the vitality data and the nickname index stay at their
	// defaults.
	ASSERT_TRUE(Wire::Decode(Hex("99 01 02 03 01 04 05 06 07 08"), spawn).Ok());
	EXPECT_EQ(spawn.botPresetId, 8);
	EXPECT_TRUE(spawn.vitalityData == VitalityData{});
	EXPECT_EQ(spawn.botNicknameIndex, 0);

	MapLoadEvent mapLoad;
	EXPECT_TRUE(Wire::Decode(Hex("93 01 c0 a1 61"), mapLoad).Ok());

	HealOrder heal;
	// A plain record has no way to express nil, so the decode fails; the optional further down
	// accepts it and becomes empty.
	const Wire::DecodeResult nil = Wire::Decode(Hex("c0"), heal);
	ASSERT_FALSE(nil.Ok());
	EXPECT_EQ(DecodeFailureText(nil), "typecode is null, struct not supported");

	std::optional<GameplayState> missing = GameplayState();
	ASSERT_TRUE(Wire::Decode(Hex("c0"), missing).Ok());
	EXPECT_FALSE(missing.has_value());

	GameplayState shortState;
	ASSERT_TRUE(Wire::Decode(Hex("92 05 09"), shortState).Ok());
	EXPECT_EQ(shortState.lastGenericId, 5);
	EXPECT_EQ(shortState.lastRoomId, 9);
	// Players and map are present in a fresh state, yet after a short array they are empty: absent
	// members do not keep what the constructor gave them.
	EXPECT_FALSE(shortState.players.has_value());
	EXPECT_FALSE(shortState.map.has_value());
}

TEST_F(MatchRecords, MalformedPayloadsAreRejected)
{
	struct Case
	{
		const char* Name;
		const char* Bytes;
	};
	const Case cases[] = {
		{"empty input", ""},
		{"truncated header", "dc 00"},
		{"truncated member", "92 cd 03"},
		{"wrong member type", "92 a1 61 19"},
		{"bool as int", "92 c3 19"},
		{"count beyond input", "9f 01"},
		{"int64 in int32 member", "92 cf 00 00 00 01 00 00 00 00 19"},
		{"map instead of record", "82 00 01 01 02"},
	};
	for (const Case& malformed : cases)
	{
		// Nonzero start values make a partly written target visible, for instance when the first
		// member was read before the input ended.
		HealRequest heal{7, 8};
		const Wire::DecodeResult result = Wire::Decode(Hex(malformed.Bytes), heal);
		EXPECT_FALSE(result.Ok()) << malformed.Name;
		EXPECT_FALSE(DecodeFailureText(result).empty()) << malformed.Name;
		EXPECT_TRUE((heal == HealRequest{7, 8})) << malformed.Name << ": a failed decode leaves the target alone";
	}

	NoiseTriggerEvent noise;
	// cd 01 00 is 256, one more than 8 bits can hold; it must be refused, not cut down to 0.
	EXPECT_FALSE(Wire::Decode(Hex("92 04 cd 01 00"), noise).Ok()) << "a faction beyond 8 bits";
	CreateBagRequest bag;
	EXPECT_FALSE(Wire::Decode(Hex("96 c0 00 c0 c0 00 00"), bag).Ok()) << "nil position";
}

TEST_F(MatchRecords, DecodeByCodeCoversEveryEventCode)
{
	// Codes without an event type give no result at all, which differs from a result that reports
	// a failed decode.
	EXPECT_FALSE(DecodeByCode(7, Hex("90")).has_value());
	EXPECT_FALSE(DecodeByCode(0, Hex("90")).has_value());
	EXPECT_FALSE(DecodeByCode(200, Hex("90")).has_value());
	int bound = 0;
	for (int code = 0; code < 256; ++code)
	{
		// 90 is an array without members, so each record can be built from defaults. This tries a
		// code without knowing which type it belongs to.
		const std::optional<Wire::DecodeResult> empty = DecodeByCode(static_cast<uint8_t>(code), Hex("90"));
		if (empty)
		{
			++bound;
			EXPECT_TRUE(empty->Ok()) << code << ": 0x90 decodes as any record";
			const std::optional<Wire::DecodeResult> nil = DecodeByCode(static_cast<uint8_t>(code), Hex("c0"));
			ASSERT_TRUE(nil.has_value());
			EXPECT_EQ(DecodeFailureText(*nil), "typecode is null, struct not supported") << code;
		}
	}
	// Equals the number of registered event types expected in NetworkEventsTest.cpp; a new event
	// changes both.
	EXPECT_EQ(bound, 33);
	const std::optional<Wire::DecodeResult> heal = DecodeByCode(21, Hex("92 cd 03 e9 19"));
	ASSERT_TRUE(heal.has_value());
	EXPECT_TRUE(heal->Ok());
}

} // namespace
