#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace TavrikLib::SharedLogicBase
{

/// Knuth's subtractive generator (the ran3 form), fixed bit for bit so that a command replayed by the backend
/// draws the very same numbers. A command creates one from its timestamp argument, draws and discards it; nothing
/// of it is stored. All integer arithmetic is signed 32-bit with wrap-around.
class SubtractiveRandom
{
public:
	/// Seeds the table from `seed`; a seed and its negation give the same sequence.
	explicit SubtractiveRandom(int32_t seed);

	/// The generator of a command: seeded with the low 32 bits of its timestamp (100 ns ticks) read as a signed
	/// 32-bit integer; 638400000000000000 gives the seed -392429568.
	static SubtractiveRandom FromTimestamp(int64_t ticks);

	/// One draw, in [0, 2147483647).
	int32_t Next();
	/// One draw times (1.0 / 2147483647) in double precision, in [0, 1).
	double Sample();
	/// In [minValue, maxValue): sample * (maxValue - minValue) truncated, plus minValue; one draw.
	/// Throws ArgumentOutOfRangeError when minValue > maxValue, and also for ranges wider than 2147483647, which
	/// this system never asks for.
	int32_t NextInRange(int32_t minValue, int32_t maxValue);
	/// In [0, maxValue): sample * maxValue truncated; one draw. Throws ArgumentOutOfRangeError when maxValue < 0.
	int32_t NextBelow(int32_t maxValue);
	/// Fills the bytes in order, each with the low 8 bits of one draw.
	void NextBytes(std::span<uint8_t> bytes);

private:
	static constexpr int32_t Mbig = 2147483647;
	static constexpr int32_t Mseed = 161803398;

	std::array<int32_t, 56> table{};
	int p = 0;
	int q = 21;
};

} // namespace TavrikLib::SharedLogicBase
