/*
 * Checks the range tests that guard local tables against indexes sent by a peer, first for single
 * values, then for index lists and for pairs of lists that describe a transfer.
 */
#include "match/net/protocol/IndexChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using ZarnokProtocol::IndexChecks;
using ZarnokProtocol::MemorySlice;

namespace
{

TEST(IndexChecks, PeerIndexesAgainstLocalTables)
{
	EXPECT_TRUE(IndexChecks::InRange(0, 1));
	EXPECT_TRUE(IndexChecks::InRange(15, 16));
	EXPECT_FALSE(IndexChecks::InRange(16, 16));
	EXPECT_FALSE(IndexChecks::InRange(-1, 16)) << "-1 marks an empty slot, never a table index";
	EXPECT_FALSE(IndexChecks::InRange(std::numeric_limits<int32_t>::min(), 16));
	EXPECT_FALSE(IndexChecks::InRange(0, 0));

	std::array<uint8_t, 3> slots = {0, 3, 15};
	std::array<uint8_t, 3> far = {0, 16, 1};
	std::array<uint8_t, 2> pair = {1, 2};
	const auto of = [](auto& values) { return MemorySlice<uint8_t>::Of(values); };
	EXPECT_TRUE(IndexChecks::AllInRange(of(slots), 16));
	EXPECT_FALSE(IndexChecks::AllInRange(of(far), 16));
	// An empty list has no index that could be wrong, so it passes even for a table of size 0.
	EXPECT_TRUE(IndexChecks::AllInRange({}, 0));

	EXPECT_TRUE(IndexChecks::TransferFits(of(slots), 16, of(slots), 16));
	EXPECT_FALSE(IndexChecks::TransferFits(of(slots), 16, of(pair), 16)) << "lists must pair up";
	EXPECT_FALSE(IndexChecks::TransferFits(of(slots), 16, of(far), 16));
	// Against 4 source slots index 3 still fits but 15 does not, although the destination of 16
	// would take both.
	EXPECT_FALSE(IndexChecks::TransferFits(of(slots), 4, of(slots), 16)) << "the source storage is checked";
}

} // namespace
