/*
 * Pins the random generator to exact numbers: raw outputs, the mapping to floats, integers and
 * points, and the number of draws each call takes. ReferenceOutputs recomputes the raw sequence
 * separately, so an error in Random does not hide in the expected values. GlobalRandom works on
 * one shared state and the tests that use it seed it first, while the others use a local Random.
 */
#include "platform/core/GlobalRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::core
{
namespace
{

// The generator written out from its definition, independent of Random, for cross-checking outputs.
std::vector<std::uint32_t> ReferenceOutputs(int seed, int count)
{
	// The cast turns a negative seed into its value modulo 2^32, so -1 becomes 4294967295.
	std::uint32_t x = static_cast<std::uint32_t>(seed);
	// Unsigned multiplication wraps at 2^32, which is part of the definition. The added 1 keeps
	// seed 0 from giving an all-zero state, which would produce zeros forever.
	std::uint32_t y = x * 1812433253u + 1u;
	std::uint32_t z = y * 1812433253u + 1u;
	std::uint32_t w = z * 1812433253u + 1u;
	std::vector<std::uint32_t> outputs;
	for (int i = 0; i < count; ++i)
	{
		const std::uint32_t t = x ^ (x << 11);
		// The state shifts by one word per output; t has to be taken from x before x is
		// overwritten.
		x = y;
		y = z;
		z = w;
		w = w ^ (w >> 19) ^ t ^ (t >> 8);
		outputs.push_back(w);
	}
	return outputs;
}

TEST(GlobalRandom, FirstOutputsMatchHandComputedValues)
{
	const struct
	{
		int seed;
		std::vector<std::uint32_t> outputs;
	} cases[] = {
		{0, {1900725526u, 1900725046u, 559298752u, 107093222u}},
		{12345, {692788716u, 3673367756u, 558115199u, 1391799970u}},
		{-1, {110471304u, 1451848272u, 305508131u, 3111582328u}},
	};
	for (const auto& testCase : cases)
	{
		// Checks the reference against fixed numbers first, since later tests derive their
		// expectations from it.
		EXPECT_EQ(ReferenceOutputs(testCase.seed, 4), testCase.outputs) << testCase.seed;
		Random random(testCase.seed);
		for (std::uint32_t expected : testCase.outputs)
		{
			EXPECT_EQ(random.NextOutput(), expected) << testCase.seed;
		}
	}
	Random longRun(987654);
	// Elements of a braced list are evaluated from left to right, so the two draws land in order.
	EXPECT_EQ(std::vector<std::uint32_t>({longRun.NextOutput(), longRun.NextOutput()}),
	          std::vector<std::uint32_t>(ReferenceOutputs(987654, 2)));
}

// Seed 12345, one call per row; every row consumes the draws the contract gives, so a change in the mapping,
// the order or the draw count breaks every row after it.
TEST(GlobalRandom, GoldenDrawTableForSeed12345)
{
	GlobalRandom::InitState(12345);
	// Output 692788716 has 4922860 in its low 23 bits, and 4922860 / 8388607 is about 0.58685.
	EXPECT_EQ(GlobalRandom::Value(), 0.5868507027626038f);
	EXPECT_EQ(GlobalRandom::Range(0, 7), 2);                           // 3673367756 mod 7
	EXPECT_EQ(GlobalRandom::Range(10, 5), 6);                          // 10 - 558115199 mod 5
	EXPECT_EQ(GlobalRandom::Range(3, 3), 3);                           // still draws 1391799970
	EXPECT_EQ(GlobalRandom::Range(-5.0f, 5.0f), -2.4226603507995605f); // output 589364589
	EXPECT_EQ(GlobalRandom::Range(-100, 100), -59);                    // 1622567041 mod 200 = 41
	// The low 23 bits give 0.4510 of a full turn and 0.5159 for the radius. The distance from the
	// centre is the square root of the latter, about 0.7183, which spreads points evenly over the
	// area.
	const math::Vector2 point = GlobalRandom::InsideUnitCircle();      // angle from 1622784569, radius 2613184690
	EXPECT_NEAR(point.x, -0.6844763159751892f, 2e-7f);
	EXPECT_NEAR(point.y, 0.2176753580570221f, 2e-7f);
	// The span is 4294967295, too large for int, so the range arithmetic has to be unsigned or
	// wider.
	EXPECT_EQ(GlobalRandom::Range(INT_MIN, INT_MAX), 1059931442); // 3207415090 - 2^31
	EXPECT_EQ(GlobalRandom::Range(1.0f, 0.0f), 0.9003841876983643f);
	EXPECT_EQ(GlobalRandom::Value(), 0.5769038796424866f);
	// A raw output at the end shows that the rows above used up exactly the expected number of
	// draws.
	EXPECT_EQ(GlobalRandom::Instance().NextOutput(), 1254478063u);
}

TEST(GlobalRandom, ValueReachesBothEnds)
{
	Random random(0);
	// With x = 0 the next output is w ^ (w >> 19).
	random.SetState({0, 0, 0, 0x7FFFF0u});
	// 0x7FFFF0 shifted right by 19 is 0xF, and the exclusive or gives 0x7FFFFF. All 23 low bits
	// are set, so the quotient is exactly 1.
	EXPECT_EQ(random.Value(), 1.0f);
	random.SetState({0, 0, 0, 0});
	EXPECT_EQ(random.Value(), 0.0f);
	random.SetState({0, 0, 0, 0x7FFFF0u});
	// The float range therefore includes its upper bound, unlike the integer range.
	EXPECT_EQ(random.Range(2.0f, 4.0f), 4.0f);
}

TEST(GlobalRandom, IntRangeStaysInsideItsBoundsBothWays)
{
	Random random(42);
	for (int i = 0; i < 2000; ++i)
	{
		// The first argument can be returned and the second cannot, whichever of them is larger.
		const int up = random.Range(-3, 4);
		EXPECT_GE(up, -3);
		EXPECT_LT(up, 4);
		const int down = random.Range(4, -3);
		EXPECT_GT(down, -3);
		EXPECT_LE(down, 4);
	}
}

TEST(GlobalRandom, InstanceAndGlobalDrawTheSameSequence)
{
	GlobalRandom::InitState(777);
	Random random(777);
	for (int i = 0; i < 16; ++i)
	{
		EXPECT_EQ(GlobalRandom::Range(0, 1000), random.Range(0, 1000));
	}
	// Taken before the draw, so that restoring it replays the same value.
	const RandomState saved = random.State();
	const float first = random.Value();
	random.SetState(saved);
	EXPECT_EQ(random.Value(), first);
}

TEST(GlobalRandom, DrawLogRecordsRunsPerCallerInOrder)
{
	RandomDrawLog log;
	Random random(5);
	random.SetDrawLog(&log);
	log.SetCaller("Loot");
	random.Value();
	random.Range(0, 3);
	log.SetCaller("Bots");
	// Takes two draws, one for the angle and one for the radius.
	const math::Vector2 ignored = random.InsideUnitCircle();
	(void)ignored;
	log.SetCaller("Loot");
	// An empty range returns its bound but still consumes an output.
	random.Range(1, 1);
	// Detaches the log, so the sixth draw below is missing from its total.
	random.SetDrawLog(nullptr);
	random.Value();

	const std::vector<std::uint32_t> outputs = ReferenceOutputs(5, 5);
	// Each entry holds the caller, the number of draws in the run and the last output of that run.
	// Loot returns after Bots and opens a new run instead of adding to its first one.
	const std::vector<RandomDraw> expected = {
		{"Loot", 2, outputs[1]},
		{"Bots", 2, outputs[3]},
		{"Loot", 1, outputs[4]},
	};
	EXPECT_EQ(log.Runs(), expected);
	EXPECT_EQ(log.TotalCount(), 5u);
}

} // namespace
} // namespace platform::core
