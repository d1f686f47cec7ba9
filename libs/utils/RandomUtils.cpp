/*
 * Turns draws from the shared generator into booleans, integers, vectors and weighted indices. The
 * Range methods first list the permitted integers, then choose among them with a single draw; the
 * vector methods all end in the one taking six bounds. Since the generator is shared, adding,
 * dropping or reordering a draw changes what later callers get, even if this result looks the
 * same.
 */
#include "libs/utils/RandomUtils.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace OlvernLib::Utilities
{

using platform::core::GlobalRandom;
using platform::math::Mathf;

namespace
{

/// One integer draw from [0, count) picking a candidate; throws when none is left (after the draw).
int PickCandidate(const std::vector<int>& candidates)
{
	const int i = GlobalRandom::Range(0, static_cast<int>(candidates.size()));
	if (candidates.empty())
	{
		throw std::out_of_range("RandomUtils::Range: every value of the range is excluded");
	}
	return candidates[static_cast<size_t>(i)];
}

// Listing the candidates keeps the choice uniform without drawing again after an excluded value: 1
// to 5 without 3 gives {1, 2, 4}. Time and memory grow with the width of the range, and min >= max
// gives an empty list, on which PickCandidate throws.
template <typename Excluded>
std::vector<int> Candidates(int min, int max, Excluded excluded)
{
	std::vector<int> candidates;
	for (long long value = min; value < max; ++value)
	{
		if (!excluded(static_cast<int>(value)))
		{
			candidates.push_back(static_cast<int>(value));
		}
	}
	return candidates;
}

} // namespace

bool RandomUtils::Bool(float chance, float& dice)
{
	dice = GlobalRandom::Range(0.0f, 0.99f);
	// The dice stop at 0.99, so a chance of 1 is true on every call; a chance of 0 is false on
	// every call because the comparison is strict.
	return dice < Mathf::Clamp01(chance);
}

bool RandomUtils::Bool(float chance)
{
	float dice = 0.0f;
	return Bool(chance, dice);
}

int RandomUtils::Range(int min, int max, int exeption)
{
	return PickCandidate(Candidates(min, max, [exeption](int value) { return value == exeption; }));
}

int RandomUtils::Range(int min, int max, std::span<const int> exeptions)
{
	return PickCandidate(Candidates(
		min, max,
		[exeptions](int value) { return std::find(exeptions.begin(), exeptions.end(), value) != exeptions.end(); }));
}

int RandomUtils::RangeInclusive(int min, int max)
{
	return GlobalRandom::Range(min, max + 1);
}

platform::math::Vector3 RandomUtils::Vector3(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
	// Separate statements fix the order x, y, z; draws written as function arguments could be
	// evaluated in another order.
	const float x = GlobalRandom::Range(minX, maxX);
	const float y = GlobalRandom::Range(minY, maxY);
	const float z = GlobalRandom::Range(minZ, maxZ);
	return {x, y, z};
}

platform::math::Vector3 RandomUtils::Vector3(const platform::math::Bounds& bounds)
{
	const platform::math::Vector3 min = bounds.Min();
	const platform::math::Vector3 max = bounds.Max();
	return Vector3(min.x, max.x, min.y, max.y, min.z, max.z);
}

platform::math::Vector3 RandomUtils::Vector3Normalized()
{
	const platform::math::Vector3 v = Vector3(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
	const float length = v.Magnitude();
	// The threshold avoids dividing by a length near zero, so callers can't count on a result of
	// length 1.
	return length > 0.00001f ? v / length : platform::math::Vector3{};
}

int RandomUtils::Index(std::span<const float> weigths)
{
	float total = 0.0f;
	for (float weight : weigths)
	{
		total += weight;
	}
	const float r = GlobalRandom::Range(0.0f, total);
	float lower = 0.0f;
	for (size_t i = 0; i < weigths.size(); ++i)
	{
		const float upper = lower + weigths[i];
		// Weights {1, 0, 3} give the intervals [0, 1), [1, 1) and [1, 4): r = 2.5 picks index 2,
		// and r = 4 lies in none and gives -1.
		if (lower <= r && r < upper && !Extensions::FloatExtensions::ApproximatelyZero(weigths[i]))
		{
			return static_cast<int>(i);
		}
		lower = upper;
	}
	return -1;
}

} // namespace OlvernLib::Utilities
