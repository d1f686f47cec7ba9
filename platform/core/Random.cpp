/*
 * Produces a repeatable number sequence from four 32-bit words of state. The float, integer and
 * disc draws all go through NextOutput, which advances the state and reports to the log if one is
 * attached. Adding, dropping or reordering a draw therefore shifts the results of later calls.
 */
#include "platform/core/Random.h"

#include <sys/random.h>

#include <cmath>
#include <stdexcept>

namespace platform::core
{

namespace
{
constexpr std::uint32_t SeedMultiplier = 1812433253u;
constexpr std::uint32_t ValueMask = 0x7FFFFFu;
constexpr float ValueDivisor = 8388607.0f;
constexpr float TwoPi = 2.0f * 3.14159265358979323846f;
} // namespace

std::uint64_t RandomDrawLog::TotalCount() const
{
	std::uint64_t total = 0;
	for (const RandomDraw& run : runs)
	{
		total += run.Count;
	}
	return total;
}

void RandomDrawLog::Record(std::uint32_t output)
{
	if (runs.empty() || runs.back().Caller != currentCaller)
	{
		runs.push_back({currentCaller, 0, 0});
	}
	++runs.back().Count;
	runs.back().LastOutput = output;
}

Random::Random(int seed)
{
	InitState(seed);
}

Random Random::FromEntropy()
{
	std::uint32_t seed = 0;
	if (getrandom(&seed, sizeof(seed), 0) != static_cast<ssize_t>(sizeof(seed)))
	{
		throw std::runtime_error("getrandom failed to seed a generator");
	}
	return Random(static_cast<int>(seed));
}

void Random::InitState(int seed)
{
	// The state can never be all zero, which would make the generator return zero forever: seed 0
	// gives Y = 1.
	state.X = static_cast<std::uint32_t>(seed);
	state.Y = state.X * SeedMultiplier + 1u;
	state.Z = state.Y * SeedMultiplier + 1u;
	state.W = state.Z * SeedMultiplier + 1u;
}

std::uint32_t Random::NextOutput()
{
	const std::uint32_t t = state.X ^ (state.X << 11);
	state.X = state.Y;
	state.Y = state.Z;
	state.Z = state.W;
	state.W = state.W ^ (state.W >> 19) ^ t ^ (t >> 8);
	if (drawLog != nullptr)
	{
		drawLog->Record(state.W);
	}
	return state.W;
}

float Random::Value()
{
	return static_cast<float>(NextOutput() & ValueMask) / ValueDivisor;
}

float Random::Range(float min, float max)
{
	return min + (max - min) * Value();
}

int Random::Range(int min, int max)
{
	// Drawn before the bounds are compared, so equal bounds also advance the sequence.
	const std::uint32_t output = NextOutput();
	// Unsigned arithmetic: the span of the full int range fits in uint32 and wraps back into int exactly.
	const auto low = static_cast<std::uint32_t>(min);
	const auto high = static_cast<std::uint32_t>(max);
	if (max > min)
	{
		// With min -2, max 3 and output 7, the span is 5 and 7 % 5 is 2, giving 0.
		return static_cast<int>(low + output % (high - low));
	}
	if (max < min)
	{
		return static_cast<int>(low - output % (low - high));
	}
	return min;
}

math::Vector2 Random::InsideUnitCircle()
{
	const float angle = TwoPi * Value();
	// The square root spreads points evenly over the area; a plain radius would crowd them at the
	// centre.
	const float radius = std::sqrt(Value());
	return {radius * std::cos(angle), radius * std::sin(angle)};
}

} // namespace platform::core
