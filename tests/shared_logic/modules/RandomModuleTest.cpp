/*
 * Tests a deterministic random generator whose whole state is one integer seed, first derived from
 * the player id and then stepped once per draw. Each draw becomes a decimal from 0 up to but not
 * including 1, from which the integers, bytes, weighted choices and list elements are made. The
 * tests set the seed and compare exact results, so a changed rounding or an extra draw makes them
 * fail.
 */
#include "shared_logic/modules/RandomModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace ModulesTest;
using Decimal = M::RandomModule::Decimal;

// The parse result is used unchecked, so the text must be a valid decimal.
Decimal Dec(const char* text)
{
	return *Decimal::TryParse(text);
}

TEST(RandomModule, SeedComesFromTheLastFourBytesOfThePlayerId)
{
	struct Case
	{
		std::array<uint8_t, 4> LastFour;
		int32_t Seed;
	};
	// The four bytes are read as a little-endian signed number whose sign is dropped before the
	// remainder is taken: 0xffffffff is -1 and gives 1. The second case is the smallest int32_t,
	// whose positive counterpart does not fit the type.
	for (const Case& testCase : {Case{{0xff, 0xff, 0xff, 0xff}, 1}, Case{{0x00, 0x00, 0x00, 0x80}, 141248},
	                             Case{{0x12, 0x34, 0x56, 0x78}, 110226}, Case{{0, 0, 0, 0}, 0}})
	{
		const std::vector<uint8_t> id = *ProfileOf(testCase.LastFour).UserId;
		EXPECT_EQ(M::RandomModule::SeedOfPlayerId(id), testCase.Seed);
	}
	// An id of 15 bytes gives 0, although its last four bytes alone would give 1.
	EXPECT_EQ(M::RandomModule::SeedOfPlayerId(std::vector<uint8_t>(15, 0xff)), 0);
}

TEST(RandomModule, DrawsFollowTheGeneratorExactly)
{
	Session session(ProfileOf({0, 0, 0, 0}));
	M::RandomModule& random = session.Module<M::RandomModule>();
	// The new profile's nickname took one draw from seed 0.
	EXPECT_EQ(random.State.RandomSeed, 49297);
	random.State.RandomSeed = 0;
	EXPECT_EQ(random.Random().ToString(), "0.2113211591220850480109739369");
	std::vector<int32_t> seeds{random.State.RandomSeed};
	for (int draw = 0; draw < 4; ++draw)
	{
		random.Random();
		seeds.push_back(random.State.RandomSeed);
	}
	// These values fit seed * 9301 + 49297 modulo 233280, starting from 0. The draw is the new
	// seed divided by 233280.
	EXPECT_EQ(seeds, (std::vector<int32_t>{49297, 165494, 127551, 172348, 191165}));
	EXPECT_EQ(M::RandomModule::NextSeed(233279), 39996);
}

TEST(RandomModule, IntegerDrawsTruncateTheExactDecimalProduct)
{
	Session session;
	M::RandomModule& random = session.Module<M::RandomModule>();
	struct Case
	{
		int32_t SeedBefore;
		int32_t Max;
		int32_t Expected;
	};
	// 100403 steps to 77760 (1/3 as a decimal); 53747 steps to 31104, where doubles would give 34.
	for (const Case& testCase : {Case{100403, 3, 0}, Case{100403, 6, 1}, Case{100403, 255, 84}, Case{53747, 255, 33},
	                             Case{100403, -3, 0}, Case{100403, 0, 0}})
	{
		// The decimal third is slightly below 1/3, so times 3 it is 0.999... and truncates to 0,
		// and times 255 it gives 84, not 85. For -3 truncation goes towards zero.
		random.State.RandomSeed = testCase.SeedBefore;
		EXPECT_EQ(random.RandomInt(testCase.Max), testCase.Expected) << testCase.SeedBefore << " " << testCase.Max;
	}
	random.State.RandomSeed = 100403;
	// The span of 6 gives 1.999..., cut to 1 and added to 10.
	EXPECT_EQ(random.RandomInt(10, 16), 11);
	random.State.RandomSeed = 100403;
	EXPECT_EQ(random.RandomDecimal(Dec("3"), Dec("0")).ToString(), "3.9999999999999999999999999999");
}

TEST(RandomModule, RandomBytesDrawOncePerByteBelow255)
{
	Session session;
	M::RandomModule& random = session.Module<M::RandomModule>();
	random.State.RandomSeed = 100403;
	std::array<uint8_t, 3> bytes{};
	random.RandomBytes(bytes);
	EXPECT_EQ(bytes[0], 84);
	int32_t seed = 100403;
	for (int draw = 0; draw < 3; ++draw)
	{
		seed = M::RandomModule::NextSeed(seed);
	}
	EXPECT_EQ(random.State.RandomSeed, seed);
	for (uint8_t value : bytes)
	{
		EXPECT_NE(value, 255);
	}
	// An empty span takes no draw, so the seed stays put.
	random.RandomBytes(std::span<uint8_t>());
	EXPECT_EQ(random.State.RandomSeed, seed);
}

// The walk compares R times the weight sum with the running sum and takes the first entry whose
// sum is strictly greater. For {3, 0, 3} and 0.5 the threshold is 3: the first sum equals it, the
// zero weight adds nothing, and index 2 is taken. R = 1 reaches the full sum and picks none.
TEST(RandomModule, WeightedWalkPicksByExactDecimalThresholds)
{
	struct Case
	{
		std::vector<int32_t> Weights;
		const char* R;
		int Expected; // index, -1 for none
	};
	const std::vector<Case> cases = {
		{{0, 5, 5}, "0", 1}, {{5, 5}, "0.5", 1},       {{5, 5}, "0.4999", 0}, {{}, "0.5", -1},
		{{0, 0}, "0.3", -1}, {{1, 2, 3}, "0.9999", 2}, {{1, 2, 3}, "1", -1},  {{3, 0, 3}, "0.5", 2},
	};
	for (const Case& testCase : cases)
	{
		const std::span<const int32_t> weights(testCase.Weights);
		// The result points into the given weights, so the index can be had by subtraction.
		const int32_t* picked = M::RandomModule::ChooseByPredefinedRandom(
			weights, [](int32_t weight) { return Decimal::FromInt32(weight); }, Dec(testCase.R));
		const int index = picked == nullptr ? -1 : static_cast<int>(picked - weights.data());
		EXPECT_EQ(index, testCase.Expected) << testCase.R;
	}
}

TEST(RandomModule, ChooseByRandomAndRandomElementDrawOnce)
{
	Session session;
	M::RandomModule& random = session.Module<M::RandomModule>();
	const std::vector<int32_t> weights{1, 1, 1};
	random.State.RandomSeed = 100403;
	const int32_t* picked =
		random.ChooseByRandom(std::span<const int32_t>(weights), [](int32_t w) { return Decimal::FromInt32(w); });
	EXPECT_EQ(picked, &weights[0]); // t = 0.999..9 is below the first weight
	EXPECT_EQ(random.State.RandomSeed, 77760);
	const std::vector<std::string> names{"a", "b", "c", "d", "e", "f"};
	random.State.RandomSeed = 100403;
	// Six names times the same third give 1.999..., hence index 1.
	EXPECT_EQ(random.RandomElement(std::span<const std::string>(names)), "b");
	EXPECT_THROW(random.RandomElement(std::span<const std::string>()), platform::runtime::IndexOutOfRangeError);
}

} // namespace
