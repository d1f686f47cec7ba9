/*
 * Checks name and number lookup for layers, the bit arithmetic of masks, and the pair table that
 * decides which layers collide. The mask functions are static and work on plain 32-bit values, so
 * those tests share no state. Each matrix test builds its own matrix and compares it with a newly
 * constructed one to prove that it holds the default state. A LogCapture has to exist before the
 * call whose line it should see.
 */
#include "platform/core/LayerMask.h"

#include "platform/core/Assert.h"
#include "platform/core/LayerCollisionMatrix.h"
#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace platform::core
{
namespace
{

TEST(LayerMask, FixedTableMapsNamesAndNumbersBothWays)
{
	const struct
	{
		const char* name;
		int layer;
	} table[] = {
		{"Default", 0},        {"Water", 1},           {"UI", 2},
		{"Terrain", 3},        {"Units", 4},           {"Interactables", 5},
		{"IgnoreFogOfWar", 6}, {"HiddenRenderer", 7},  {"Bush", 8},
		{"UIObject3D", 9},     {"OutlinedObject", 10},
	};
	for (const auto& row : table)
	{
		EXPECT_EQ(LayerMask::NameToLayer(row.name), row.layer) << row.name;
		EXPECT_EQ(LayerMask::LayerToName(row.layer), row.name) << row.layer;
	}
}

TEST(LayerMask, UnknownNamesAndNumbersGiveNone)
{
	// Matching is exact: "units" and "Units " both miss, although "Units" is layer 4.
	for (const char* name : {"", "units", "Units ", "Layer11", "TransparentFX"})
	{
		EXPECT_EQ(LayerMask::NameToLayer(name), -1) << '"' << name << '"';
	}
	for (int layer : {-1, 11, 31, 32, INT_MIN})
	{
		EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
	}
}

TEST(LayerMask, GetMaskSetsOneBitPerKnownNameAndWarnsOnUnknown)
{
	EXPECT_EQ(LayerMask::GetMask({}), 0u);
	EXPECT_EQ(LayerMask::GetMask({"Units", "Bush"}), (1u << 4) | (1u << 8));
	// A repeated name sets its bit once: the result is 1 | 8 = 9, where adding the bits up would
	// give 10.
	EXPECT_EQ(LayerMask::GetMask({"Default", "Terrain", "Default"}), (1u << 0) | (1u << 3));

	LogCapture capture;
	EXPECT_EQ(LayerMask::GetMask({"Water", "NoSuchLayer"}), 1u << 1);
	EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchLayer"));
}

TEST(LayerMask, ContainsWrapsTheLayerNumber)
{
	// The layer counts modulo 32, so 34 lands on bit 2, 32 on bit 0 and -1 on bit 31.
	const struct
	{
		std::uint32_t mask;
		int layer;
		bool contained;
	} table[] = {
		{1u << 4, 4, true},       {1u << 4, 5, false},     {0x80000000u, -1, true},
		{0x7FFFFFFFu, -1, false}, {0x80000000u, 31, true}, {1u, 32, true},
		{1u << 2, 34, true},      {0u, 0, false},          {0xFFFFFFFFu, INT_MIN, true},
	};
	for (const auto& row : table)
	{
		EXPECT_EQ(LayerMask::Contains(row.mask, row.layer), row.contained) << row.mask << " " << row.layer;
	}
	EXPECT_EQ(LayerMask::MaskOf(-1), 0x80000000u);
}

TEST(LayerCollisionMatrix, AllPairsCollideUntilTurnedOffSymmetrically)
{
	LayerCollisionMatrix matrix;
	for (int a = 0; a < LayerMask::LayerCount; ++a)
	{
		EXPECT_EQ(matrix.CollisionMask(a), 0xFFFFFFFFu) << a;
	}

	matrix.SetCollision(4, 8, false);
	EXPECT_FALSE(matrix.ShouldCollide(4, 8));
	EXPECT_FALSE(matrix.ShouldCollide(8, 4));
	EXPECT_TRUE(matrix.ShouldCollide(4, 4));
	EXPECT_TRUE(matrix.ShouldCollide(8, 3));
	EXPECT_EQ(matrix.CollisionMask(4), ~(1u << 8));

	matrix.SetCollision(31, 31, false);
	EXPECT_FALSE(matrix.ShouldCollide(31, 31));
	// Turns the pair back on with its layers swapped, since both orders name the same pair.
	matrix.SetCollision(8, 4, true);
	EXPECT_TRUE(matrix.ShouldCollide(4, 8));

	// Pair (31, 31) is still off here, so Reset has something to undo.
	matrix.Reset();
	EXPECT_EQ(matrix, LayerCollisionMatrix());
}

TEST(LayerCollisionMatrix, LayerOutsideTheTableAsserts)
{
	LayerCollisionMatrix matrix;
	LogCapture capture;
	EXPECT_THROW(matrix.ShouldCollide(-1, 0), AssertionException);
	EXPECT_THROW(matrix.SetCollision(0, 32, false), AssertionException);
	EXPECT_THROW(matrix.CollisionMask(40), AssertionException);
	// The rejected SetCollision must leave no half-written pair behind, not even in the row of the
	// valid layer 0.
	EXPECT_EQ(matrix, LayerCollisionMatrix());
	EXPECT_TRUE(capture.Contains(LogLevel::Assert, "Layer 32"));
}

} // namespace
} // namespace platform::core
