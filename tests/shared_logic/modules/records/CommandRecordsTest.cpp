/*
 * Fixes the byte form of command records: arrays indexed by key, where key 0 is a nil and the
 * members follow. Encoding is compared byte by byte, and decoding is tried with arrays that are
 * longer, shorter or damaged.
 */
#include "shared_logic/modules/CommandRecords.h"

#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

template <class R>
std::vector<uint8_t> Encode(const R& record)
{
	return Wire::Encode(record);
}

TEST(CommandRecords, EncodeAsArraysWithNilFirst)
{
	// A record without members is an empty array.
	EXPECT_EQ(Encode(S::CommonModule_RememberAppLaunch{}), std::vector<uint8_t>{0x90});
	// Absent strings are nil; members follow the nil of key 0 in their order.
	EXPECT_EQ(Encode(S::BestiaryModule_SetItemSeen{}), (std::vector<uint8_t>{0x92, 0xc0, 0xc0}));
	S::DisassemblingModule_DisassembleItem disassemble;
	disassemble.allocatedItemId = "a";
	disassemble.maxAmount = true;
	// The member between the id and the flag was never set and still takes its place as nil;
	// otherwise the flag would move to another key.
	EXPECT_EQ(Encode(disassemble), (std::vector<uint8_t>{0x94, 0xc0, 0xa1, 'a', 0xc0, 0xc3}));
	S::RadiationModule_EnterRadiationZone enter;
	enter.timeStamp = 1;
	enter.mapId = "m";
	EXPECT_EQ(Encode(enter), (std::vector<uint8_t>{0x93, 0xc0, 0x01, 0xa1, 'm'}));
	S::MatchResultsModule_TryBoostDrone boost;
	boost.items = std::vector<int32_t>{1, -1};
	// The inner 92 is the list of two; ff is -1 in a single byte.
	EXPECT_EQ(Encode(boost), (std::vector<uint8_t>{0x92, 0xc0, 0x92, 0x01, 0xff}));
}

TEST(CommandRecords, DecodeSkipsUnknownKeysAndResetsMissingOnes)
{
	S::DailyQuestsModule_TryScoreQuest quest;
	// A value that the bytes do not contain, to show that decoding overwrites it.
	quest.amount = 99;
	// Four elements: nil, "q", 5 and a text at a key the record does not have, which is skipped.
	const std::vector<uint8_t> bytes = {0x94, 0xc0, 0xa1, 'q', 0x05, 0xa3, 'x', 'y', 'z'};
	ASSERT_TRUE(Wire::Decode(bytes, quest).Ok());
	EXPECT_EQ(quest.id, "q");
	EXPECT_EQ(quest.amount, 5);
	// The empty array has no keys at all, so the "q" and 5 read before must be cleared.
	ASSERT_TRUE(Wire::Decode(std::vector<uint8_t>{0x90}, quest).Ok());
	EXPECT_FALSE(quest.id.has_value());
	EXPECT_EQ(quest.amount, 0);
	// The id may be nil, the amount may not.
	EXPECT_FALSE(Wire::Decode(std::vector<uint8_t>{0x93, 0xc0, 0xc0, 0xc0}, quest).Ok());
	// Cut off: a1 announces one byte of text that never comes.
	EXPECT_FALSE(Wire::Decode(std::vector<uint8_t>{0x93, 0xc0, 0xa1}, quest).Ok());
}

} // namespace
