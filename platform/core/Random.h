#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{

/// The four xorshift128 words; copy it out and back in to replay a sequence.
struct RandomState
{
	std::uint32_t X = 0;
	std::uint32_t Y = 0;
	std::uint32_t Z = 0;
	std::uint32_t W = 0;

	bool operator==(const RandomState&) const = default;
};

/// One run of consecutive outputs drawn under the same caller tag.
struct RandomDraw
{
	std::string Caller;
	std::uint64_t Count = 0;
	std::uint32_t LastOutput = 0;

	bool operator==(const RandomDraw&) const = default;
};

/// Debug aid: records who drew how many outputs, in order, so two clients' sequences can be compared.
/// Consecutive draws with the same caller tag extend one run; a new tag starts a new run.
class RandomDrawLog
{
public:
	/// Tag for the draws that follow (e.g. "LootGeneration"); empty until set.
	void SetCaller(std::string_view caller) { currentCaller = std::string(caller); }
	/// Runs in drawing order.
	const std::vector<RandomDraw>& Runs() const { return runs; }
	/// Outputs drawn since creation or Clear.
	std::uint64_t TotalCount() const;
	/// Forgets the runs; keeps the caller tag.
	void Clear() { runs.clear(); }
	/// Adds one output to the current caller's run.
	void Record(std::uint32_t output);

private:
	std::string currentCaller;
	std::vector<RandomDraw> runs;
};

/// Seeded xorshift128 generator. Every build draws the same sequence for the same seed and calls; the number of
/// outputs each call consumes is part of the contract (noted per function). Not thread-safe.
class Random
{
public:
	/// Same as InitState(seed).
	explicit Random(int seed);
	/// A generator seeded from the system CSPRNG (getrandom), for independent, non-reproducible streams.
	static Random FromEntropy();

	/// x = seed, y = x * 1812433253 + 1, z = y * 1812433253 + 1, w = z * 1812433253 + 1 (uint32 arithmetic).
	void InitState(int seed);
	RandomState State() const { return state; }
	void SetState(RandomState newState) { state = newState; }

	/// The next raw 32-bit output. Consumes one output.
	std::uint32_t NextOutput();
	/// (output & 0x7FFFFF) / 8388607 in [0, 1], both ends reachable. Consumes one output.
	float Value();
	/// min + (max - min) * Value(); both ends reachable, either order. Consumes one output.
	float Range(float min, float max);
	/// max > min: min + output mod (max - min), in [min, max). max < min: min - output mod (min - max), in
	/// (max, min]. max == min: min. Full int range without overflow. Consumes one output in every case.
	int Range(int min, int max);
	/// A point in the unit disc: the first output gives the angle 2*pi*Value(), the second the radius
	/// sqrt(Value()); the point is (radius * cos(angle), radius * sin(angle)). Consumes two outputs.
	math::Vector2 InsideUnitCircle();

	/// Borrowed log that records every output from now on; nullptr stops recording. Must outlive its use.
	void SetDrawLog(RandomDrawLog* log) { drawLog = log; }

private:
	RandomState state;
	RandomDrawLog* drawLog = nullptr;
};

} // namespace platform::core
