/*
 * Checks enum listing and bit tests on a small described enum and on plain integers. Flags are
 * addressed by bit index, not by mask, and the iteration helpers hand out those indices in
 * ascending order.
 */
#include "libs/utils/EnumUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace EnumUtilsTesting
{
enum class Order : std::int8_t
{
	Last = -1,
	Zero = 0,
	Two = 2,
	One = 1,
};
ZARNOK_DESCRIBE_ENUM(Order, Last, Zero, Two, One)
} // namespace EnumUtilsTesting

namespace
{

using EnumUtilsTesting::Order;
using OlvernLib::Utilities::EnumUtils;

TEST(EnumUtilsTest, ValuesAscendAsUnsignedNumbers)
{
	// As an unsigned byte -1 reads as 255, so Last sorts behind Two.
	EXPECT_EQ(EnumUtils::GetValues<Order>(), (std::vector<Order>{Order::Zero, Order::One, Order::Two, Order::Last}));
}

TEST(EnumUtilsTest, FlagTests)
{
	// 5 is binary 101, so bits 0 and 2 are set and bit 1 is clear.
	EXPECT_TRUE(EnumUtils::HasFlag(5, 2));
	EXPECT_FALSE(EnumUtils::HasFlag(5, 1));
	EXPECT_TRUE(EnumUtils::HasFlag(5, 32)); // the index wraps modulo 32
	EXPECT_TRUE(EnumUtils::HasFlag(static_cast<std::uint8_t>(0x82), 7));
	// A byte's index does not wrap: modulo 8, index 9 would hit bit 1, which is set in 0xFF.
	EXPECT_FALSE(EnumUtils::HasFlag(static_cast<std::uint8_t>(0xFF), 9));
	EXPECT_TRUE(EnumUtils::HasFlag(std::uint32_t{1u << 31}, 31));
	EXPECT_FALSE(EnumUtils::HasFlag(std::uint32_t{1u << 31}, 30));
	EXPECT_TRUE(EnumUtils::Intersects(6, 3));
	EXPECT_FALSE(EnumUtils::Intersects(4, 3));
	EXPECT_FALSE(EnumUtils::Intersects(static_cast<std::uint8_t>(0xF0), static_cast<std::uint8_t>(0x0F)));
}

TEST(EnumUtilsTest, FlagIterationIsAscending)
{
	std::vector<int> set;
	// The value is negative as an int, and its sign bit must still be reported as index 31.
	EnumUtils::ForEachSetFlag(static_cast<int>(0x80000001u), [&set](int i) { set.push_back(i); });
	EXPECT_EQ(set, (std::vector<int>{0, 31}));
	std::vector<int> clear;
	// The complement of 1010 leaves exactly bits 1 and 3 clear.
	EnumUtils::ForEachClearFlag(~0b1010, [&clear](int i) { clear.push_back(i); });
	EXPECT_EQ(clear, (std::vector<int>{1, 3}));
	std::vector<std::uint8_t> byteSet;
	EnumUtils::ForEachSetFlag(std::uint8_t{0x81}, [&byteSet](std::uint8_t i) { byteSet.push_back(i); });
	EXPECT_EQ(byteSet, (std::vector<std::uint8_t>{0, 7}));
	std::vector<std::uint8_t> byteClear;
	EnumUtils::ForEachClearFlag(std::uint8_t{0xFE}, [&byteClear](std::uint8_t i) { byteClear.push_back(i); });
	EXPECT_EQ(byteClear, (std::vector<std::uint8_t>{0}));
}

} // namespace
