#include "match/combat/AidKitHealTicks.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Zarnok::AidKitHealTicks;

/// The heals of a use stepped in frames of frame seconds until it finishes (at most 1000 frames).
std::vector<int32_t> HealsOverFrames(AidKitHealTicks& ticks, float frame)
{
	std::vector<int32_t> heals;
	float timer = 0.0f;
	for (int step = 0; step < 1000 && !ticks.Finished(); ++step)
	{
		heals.push_back(ticks.TakeHealDue(timer));
		timer += frame;
	}
	return heals;
}

TEST(AidKitHealTicks, TicksArriveAsTheTimerPassesTheirShareAndTheLastCarriesTheRemainder)
{
	AidKitHealTicks ticks(50, 3, 3.0f);
	const std::vector<int32_t> heals = HealsOverFrames(ticks, 0.5f);
	// Timer 0, 0.5, ... 3.0: the ticks at 1 s, 2 s and 3 s.
	EXPECT_EQ(heals, (std::vector<int32_t>{0, 0, 16, 0, 16, 0, 18}));
	EXPECT_EQ(ticks.HealedTotal(), 50);
	EXPECT_FLOAT_EQ(ticks.NormalizedTime(3.0f), 1.0f);
}

TEST(AidKitHealTicks, ALongFrameHealsSeveralTicksInOneAmount)
{
	AidKitHealTicks ticks(50, 5, 5.0f);
	EXPECT_EQ(ticks.TakeHealDue(0.0f), 0);
	EXPECT_EQ(ticks.TakeHealDue(3.5f), 30);
	EXPECT_FALSE(ticks.Finished());
	EXPECT_EQ(ticks.TakeHealDue(3.6f), 0) << "no tick twice";
	EXPECT_EQ(ticks.TakeHealDue(9.0f), 20);
	EXPECT_TRUE(ticks.Finished());
	EXPECT_EQ(ticks.TakeHealDue(10.0f), 0);
	EXPECT_FLOAT_EQ(ticks.NormalizedTime(2.5f), 1.0f) << "a finished use reads complete";
}

TEST(AidKitHealTicks, DegenerateRowsNeitherDivideByZeroNorHealWrongly)
{
	struct Case
	{
		int32_t Amount;
		int32_t Ticks;
		float Time;
		std::vector<int32_t> Heals;
	};
	const std::vector<Case> cases = {
		{50, 0, 3.0f, {}},                    // no ticks: finished at once, nothing healed
		{50, -2, 3.0f, {}},                   // fewer than none: the same
		{50, 3, 0.0f, {50}},                  // no heal time: every tick at the first step
		{50, 3, -1.0f, {50}},                 // negative heal time: the same
		{-9, 3, 3.0f, {0, 0, 0, 0, 0, 0, 0}}, // a negative amount heals nothing but runs its course
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.Amount << " " << c.Ticks << " " << c.Time);
		AidKitHealTicks ticks(c.Amount, c.Ticks, c.Time);
		EXPECT_EQ(HealsOverFrames(ticks, 0.5f), c.Heals);
		EXPECT_TRUE(ticks.Finished());
		EXPECT_FLOAT_EQ(ticks.NormalizedTime(0.0f), 1.0f);
	}
}

} // namespace
