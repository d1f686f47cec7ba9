/*
 * Checks how the per-type arenas hand out memory for one frame and how slices are encoded and
 * decoded. An arena is static state that outlives a test, so the fixture resets the arenas before
 * and after each one, and the offsets expected below start at 0. The tests go from plain
 * allocation, through reuse after a reset, to decoding, where array contents sent by a peer take
 * their room from the same arenas and can exhaust them.
 */
#include "match/net/protocol/Arena.h"

#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/MemoryFormatters.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/match/net/protocol/HexBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

using namespace ZarnokProtocol;
using MatchTest::Hex;
using MatchTest::ToHex;

namespace
{

class FrameArena : public ::testing::Test
{
protected:
	void SetUp() override { ArenaAllocatorResetter::ResetArenas(); }
	void TearDown() override { ArenaAllocatorResetter::ResetArenas(); }
};

TEST_F(FrameArena, HandsOutConsecutiveSlicesUntilFull)
{
	const MemorySlice<uint8_t> empty = Arena<uint8_t>::Allocate(0);
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_EQ(Arena<uint8_t>::CurrentOffset(), 0);

	const MemorySlice<uint8_t> first = Arena<uint8_t>::Allocate(3);
	const MemorySlice<uint8_t> second = Arena<uint8_t>::Allocate(5);
	EXPECT_EQ(first.Data() + 3, second.Data()) << "slices of one frame never overlap";
	EXPECT_EQ(Arena<uint8_t>::CurrentOffset(), 8);
	EXPECT_EQ(Arena<int32_t>::CurrentOffset(), 0) << "each element type has its own arena";

	EXPECT_THROW(Arena<uint8_t>::Allocate(-1), std::out_of_range);
	EXPECT_EQ(Arena<uint8_t>::CurrentOffset(), 8);
	// The offset is 8 here, so Capacity - 7 would end one element past the buffer, while Capacity
	// - 8 further down fills it exactly. Allocate throws when the room runs out, TryAllocate
	// returns an empty optional.
	EXPECT_THROW(Arena<uint8_t>::Allocate(Arena<uint8_t>::Capacity - 7), D::AssertionFailedException);
	EXPECT_EQ(Arena<uint8_t>::CurrentOffset(), 8) << "a failed allocation takes nothing";
	EXPECT_FALSE(Arena<uint8_t>::TryAllocate(Arena<uint8_t>::Capacity - 7).has_value());
	EXPECT_TRUE(Arena<uint8_t>::TryAllocate(Arena<uint8_t>::Capacity - 8).has_value());
}

TEST_F(FrameArena, WholeBufferThenResetReusesOldElements)
{
	MemorySlice<float> all = Arena<float>::Allocate(Arena<float>::Capacity);
	all[0] = 42.5f;
	EXPECT_THROW(Arena<float>::Allocate(1), D::AssertionFailedException);

	ArenaAllocatorResetter::ResetArenas();
	const MemorySlice<float> again = Arena<float>::Allocate(1);
	EXPECT_EQ(again.Data(), all.Data()) << "after the reset the same elements are given out";
	EXPECT_EQ(again[0], 42.5f) << "elements are not cleared";
}

TEST_F(FrameArena, SliceFormsOnTheWire)
{
	std::array<uint8_t, 2> bytes = {2, 200};
	std::array<float, 1> floats = {12.5f};
	EXPECT_EQ(ToHex(Wire::Encode(MemorySlice<uint8_t>::Of(bytes))), "92 02 cc c8");
	EXPECT_EQ(ToHex(Wire::Encode(MemorySlice<float>::Of(floats))), "91 ca 41 48 00 00");
	EXPECT_EQ(ToHex(Wire::Encode(MemorySlice<int32_t>())), "c0");

	for (const char* emptyForm : {"90", "c0"})
	{
		// Starts with two elements, so the decode has to empty the slice rather than leave it as
		// it was.
		MemorySlice<uint8_t> slice = MemorySlice<uint8_t>::Of(bytes);
		ASSERT_TRUE(Wire::Decode(Hex(emptyForm), slice).Ok()) << emptyForm;
		EXPECT_TRUE(slice.IsEmpty()) << emptyForm;
		EXPECT_EQ(Arena<uint8_t>::CurrentOffset(), 0) << emptyForm << " takes nothing from the arena";
	}

	MemorySlice<int32_t> ints;
	// The integers come in three widths: 01 is a fixint, d1 fd c9 a 16-bit -567, ce 00 01 00 00 a
	// 32-bit 65536.
	ASSERT_TRUE(Wire::Decode(Hex("93 01 d1 fd c9 ce 00 01 00 00"), ints).Ok());
	EXPECT_EQ(ints.Length(), 3);
	EXPECT_EQ(ints[1], -567);
	EXPECT_EQ(ints[2], 65536);
	EXPECT_EQ(Arena<int32_t>::CurrentOffset(), 3);

	// FrameArray keeps apart what a slice merges: nil gives no value, 90 gives a value without
	// items.
	FrameArray<int32_t> absent;
	ASSERT_TRUE(Wire::Decode(Hex("c0"), absent).Ok());
	EXPECT_FALSE(absent.HasValue);
	FrameArray<int32_t> emptyArray;
	ASSERT_TRUE(Wire::Decode(Hex("90"), emptyArray).Ok());
	EXPECT_TRUE(emptyArray.HasValue);
	EXPECT_TRUE(emptyArray.Items.IsEmpty());
}

TEST_F(FrameArena, PeerSlicesThatExceedTheArenaFailTheDecode)
{
	// 1500 source and 1500 destination slots: 3000 bytes from the one byte arena in one frame.
	const std::vector<uint8_t> slots(1500, 1);
	std::vector<uint8_t> payload = Hex("94 01 dc 05 dc");
	payload.insert(payload.end(), slots.begin(), slots.end());
	payload.insert(payload.end(), {0x02, 0xdc, 0x05, 0xdc});
	payload.insert(payload.end(), slots.begin(), slots.end());

	ItemsTransferNotification transfer;
	const Wire::DecodeResult result = Wire::Decode(payload, transfer);
	EXPECT_EQ(result.Status, Wire::ReadStatus::LengthTooLarge);

	ArenaAllocatorResetter::ResetArenas();
	// Keeps the 5 header bytes and the first 1500 slots. The second list then becomes an empty
	// array, so the demand drops from 3000 bytes to 1500.
	payload.resize(5 + 1500);
	payload.insert(payload.end(), {0x02, 0x90});
	ASSERT_TRUE(Wire::Decode(payload, transfer).Ok()) << "one 1500-slot slice fits";
	EXPECT_EQ(transfer.fromIndexes.Length(), 1500);

	MemorySlice<uint8_t> huge;
	// The header claims 0x7fffffff elements with a single byte behind it; the status must blame
	// the length, not the end of the input.
	EXPECT_EQ(Wire::Decode(Hex("dd 7f ff ff ff 00"), huge).Status, Wire::ReadStatus::LengthTooLarge);
}

} // namespace
