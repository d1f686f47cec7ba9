/*
 * Fills a 55-entry table from the seed, then makes each draw by subtracting two entries and
 * storing the result back. The other draw methods all go through Next, so the number and order of
 * calls decide every later value.
 */
#include "shared_logic/engine/SubtractiveRandom.h"

#include "platform/runtime/RuntimeErrors.h"

namespace TavrikLib::SharedLogicBase
{
namespace
{

// Subtracts as unsigned because signed overflow is undefined in C++.
int32_t WrappingSubtract(int32_t a, int32_t b)
{
	return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed)
{
	// INT32_MIN has no positive counterpart in 32 bits, so it is replaced by INT32_MAX before the
	// negation.
	const int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
	int32_t mj = Mseed - subtraction;
	table[55] = mj;
	int32_t mk = 1;
	for (int i = 1; i < 55; ++i)
	{
		// 21 and 55 share no factor, so the steps 21, 42, 8, ... reach each slot from 1 to 54
		// once.
		const int ii = (21 * i) % 55;
		table[ii] = mk;
		mk = WrappingSubtract(mj, mk);
		if (mk < 0)
		{
			mk += Mbig;
		}
		mj = table[ii];
	}
	for (int pass = 0; pass < 4; ++pass)
	{
		for (int i = 1; i < 56; ++i)
		{
			table[i] = WrappingSubtract(table[i], table[1 + (i + 30) % 55]);
			if (table[i] < 0)
			{
				table[i] += Mbig;
			}
		}
	}
}

SubtractiveRandom SubtractiveRandom::FromTimestamp(int64_t ticks)
{
	return SubtractiveRandom(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks))));
}

int32_t SubtractiveRandom::Next()
{
	// Both indices run from 1 to 55 and slot 0 is never drawn from; the first draw uses entries 1
	// and 22.
	p = p + 1 == 56 ? 1 : p + 1;
	q = q + 1 == 56 ? 1 : q + 1;
	int32_t draw = WrappingSubtract(table[p], table[q]);
	// Keeps the draw below Mbig, and so Sample below 1.
	if (draw == Mbig)
	{
		--draw;
	}
	if (draw < 0)
	{
		draw += Mbig;
	}
	table[p] = draw;
	return draw;
}

double SubtractiveRandom::Sample()
{
	constexpr double Reciprocal = 1.0 / Mbig;
	return Next() * Reciprocal;
}

int32_t SubtractiveRandom::NextInRange(int32_t minValue, int32_t maxValue)
{
	if (minValue > maxValue)
	{
		throw platform::runtime::ArgumentOutOfRangeError("minValue is greater than maxValue");
	}
	// Widened first, since the difference of two 32-bit values may not fit in 32 bits. Equal
	// bounds give range 0 and return minValue, yet still use up a draw.
	const int64_t range = static_cast<int64_t>(maxValue) - minValue;
	if (range > Mbig)
	{
		throw platform::runtime::ArgumentOutOfRangeError("range wider than 2147483647 is not supported");
	}
	return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
}

int32_t SubtractiveRandom::NextBelow(int32_t maxValue)
{
	if (maxValue < 0)
	{
		throw platform::runtime::ArgumentOutOfRangeError("maxValue must be non-negative");
	}
	return static_cast<int32_t>(Sample() * maxValue);
}

void SubtractiveRandom::NextBytes(std::span<uint8_t> bytes)
{
	for (uint8_t& byte : bytes)
	{
		byte = static_cast<uint8_t>(Next());
	}
}

} // namespace TavrikLib::SharedLogicBase
