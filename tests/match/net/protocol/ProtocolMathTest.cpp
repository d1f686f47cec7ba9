/*
 * Pins the arithmetic of the protocol helpers with exact expected values: damage split between
 * health and armour, clamping and angle wrapping, and fixed-point packing of positions. The
 * helpers are called as plain static functions, so the tests share no state and can run in any
 * order. Many rows sit on edges such as 32-bit wrap, inverted bounds, infinities and truncation.
 * Those results are as much a part of the contract as the ordinary ones, because a change in
 * evaluation order or integer width shows up there first.
 */
#include "match/net/protocol/DamageProcessor.h"
#include "match/net/protocol/MathUtils.h"
#include "match/net/protocol/NetworkUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZarnokProtocol;
using Zarnok::Networking::NetworkUtils;

namespace
{

TEST(DamageProcessor, FormulaTable)
{
	struct Row
	{
		int32_t curHealth, curArmor, armorDmgReduction, dmgAmount, dmgPenetration;
		// Filled in the order new health, new armour, health damage, armour damage.
		DamageResult expected;
	};
	// The first row by hand: 40% of 30 is 12, and 20% penetration leaves 9.6 of that, cut to 9.
	// Armour drops 50 to 41, the other 21 points take health from 100 to 79. In the second row the
	// armour holds just 5, so 25 points reach health.
	const Row rows[] = {
		{100, 50, 40, 30, 20, {79, 41, 21, 9}},
		{100, 5, 40, 30, 20, {75, 0, 25, 5}},
		{10, 0, 40, 30, 0, {0, 0, 10, 0}},
		{80, 50, 40, 2147483647, 100, {-2147483567, 50, 2147483647, 0}},
		{80, 50, 40, 30, 150, {50, 44, 30, 6}},
		{80, 50, 40, 30, -1, {50, 50, 30, 0}},
		{0, 50, 40, 30, 20, {0, 50, 30, 0}},
		// No reduction: the armour takes nothing, health loses the hit up to what is left.
		{100, 50, 0, 30, 20, {70, 50, 30, 0}},
		{20, 50, 0, 30, 20, {0, 50, 20, 0}},
		// No armour left.
		{20, 0, 40, 30, 20, {0, 0, 20, 0}},
		// reduction x damage wraps to a negative 32-bit product (3e9 - 2^32); the absolute value keeps it soaking.
		{1000, 100000000, 60, 50000000, 0, {0, 87050328, 1000, 12949672}},
		// newHealth wraps past INT32_MAX.
		{2147483647, 0, 0, -1, -1, {std::numeric_limits<int32_t>::min(), 0, -1, 0}},
	};
	for (const Row& row : rows)
	{
		const DamageResult result = DamageProcessor::CalculateDamage(row.curHealth, row.curArmor, row.armorDmgReduction,
		                                                             row.dmgAmount, row.dmgPenetration);
		// EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The message
		// gives starting health and damage to find the row.
		EXPECT_EQ(result.newHealth, row.expected.newHealth) << row.curHealth << "/" << row.dmgAmount;
		EXPECT_EQ(result.newArmor, row.expected.newArmor) << row.curHealth << "/" << row.dmgAmount;
		EXPECT_EQ(result.healthDmg, row.expected.healthDmg) << row.curHealth << "/" << row.dmgAmount;
		EXPECT_EQ(result.armorDmg, row.expected.armorDmg) << row.curHealth << "/" << row.dmgAmount;
	}
}

TEST(MathUtils, Clamps)
{
	struct IntCase
	{
		int32_t value, min, max, expected;
	};
	// The last two cases swap the bounds. With min 10 and max 0, the value 5 breaks both limits
	// and must give 0, so the upper bound is tested first; -5 is not above 0 and falls through to
	// the lower bound, 10.
	for (const IntCase& c : {IntCase{5, 0, 10, 5}, IntCase{-1, 0, 10, 0}, IntCase{10, 0, 10, 10},
	                         IntCase{11, 0, 10, 10}, IntCase{5, 10, 0, 0}, IntCase{-5, 10, 0, 10}})
	{
		EXPECT_EQ(MathUtils::Clamp(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
	}
	EXPECT_EQ(MathUtils::Clamp(2.5f, 0.0f, 2.0f), 2.0f);
	EXPECT_EQ(MathUtils::Clamp(-2.5f, 0.0f, 2.0f), 0.0f);
	EXPECT_EQ(MathUtils::Clamp(1.5f, 0.0f, 2.0f), 1.5f);
	EXPECT_EQ(MathUtils::Clamp01(1.5f), 1.0f);
	EXPECT_EQ(MathUtils::Clamp01(-0.5f), 0.0f);
	EXPECT_EQ(MathUtils::Clamp01(0.25f), 0.25f);
	EXPECT_EQ(MathUtils::Clamp01(5), 1);
	EXPECT_EQ(MathUtils::Clamp01(0), 0);
	EXPECT_EQ(MathUtils::Clamp01(-3), 0);
}

TEST(MathUtils, ClampAngleWrapsIntoZeroTo360)
{
	// Both ends of the range can come out: 360 stays as it is, 720 folds to 0, and -360 lands on
	// 360. The fractions used are exact in binary, which is why plain equality works.
	const std::pair<float, float> cases[] = {{-10.0f, 350.0f}, {-370.0f, 350.0f}, {-360.0f, 360.0f}, {370.0f, 10.0f},
	                                         {720.0f, 0.0f},   {-0.5f, 359.5f},   {360.0f, 360.0f},  {360.5f, 0.5f},
	                                         {0.0f, 0.0f},     {123.25f, 123.25f}};
	for (const auto& [angle, expected] : cases)
	{
		EXPECT_EQ(MathUtils::ClampAngle(angle), expected) << angle;
	}
}

TEST(NetworkUtils, EncodesAndDecodesFixedPoint)
{
	// Precision 2 scales by 100, so 12.34 becomes 1234. The encoded record is checked on x and z;
	// height does not travel, as the decode below shows.
	const ZarnokProtocol::EncodedPosition position = NetworkUtils::EncodePosition({12.34f, 7.0f, -5.67f}, 2);
	EXPECT_EQ(position.x, 1234);
	EXPECT_EQ(position.z, -567);
	EXPECT_EQ(NetworkUtils::EncodePosition({400.0f, 0.0f, 0.0f}, 2).x, -25536) << "40000 wraps past 32767";
	EXPECT_EQ(NetworkUtils::EncodePosition({-1.99f, 0.0f, 1.99f}, 0).x, -1) << "truncated toward zero";
	EXPECT_EQ(NetworkUtils::EncodePosition({-1.99f, 0.0f, 1.99f}, -3).z, 1) << "no scaling below precision 1";

	const float infinity = std::numeric_limits<float>::infinity();
	// Infinity and NaN give 0, while the finite 1e10 saturates first: the low 16 bits of INT32_MAX
	// are 0xFFFF, read back as -1.
	EXPECT_EQ(NetworkUtils::EncodeFloat(infinity, 0), 0);
	EXPECT_EQ(NetworkUtils::EncodeFloat(std::numeric_limits<float>::quiet_NaN(), 0), 0);
	EXPECT_EQ(NetworkUtils::EncodeFloat(-infinity, 0), 0) << "INT32_MIN has zero low bits";
	EXPECT_EQ(NetworkUtils::EncodeFloat(1e10f, 0), -1) << "INT32_MAX has all low bits set";
	EXPECT_EQ(NetworkUtils::EncodeFloat(1.0f, 1000000000), 0) << "a huge precision ends at +infinity";

	// The encoded pair carries no height, so y comes back as 0.
	const platform::math::Vector3 decoded = NetworkUtils::DecodePosition({1234, -567}, 0);
	EXPECT_EQ(decoded.x, 1234.0f);
	EXPECT_EQ(decoded.y, 0.0f);
	EXPECT_EQ(decoded.z, -567.0f);
	const float thirteenTenths = NetworkUtils::DecodeFloat(13, 1);
	EXPECT_NE(thirteenTenths, 1.3f) << "repeated multiplication carries the float error";
	// One float step above 1.3f, pinned exactly: replacing the repeated multiplication with a
	// division by 10 would change the decoded value.
	EXPECT_EQ(thirteenTenths, std::nextafter(1.3f, 2.0f));
	EXPECT_NEAR(NetworkUtils::DecodeFloat(-32768, 2), -327.68f, 1e-3f);
}

} // namespace
