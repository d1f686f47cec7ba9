#pragma once

#include "platform/core/Random.h"

namespace platform::core
{

/// The process-wide seeded generator the game's seeded loads draw from (same algorithm and draw counts as
/// Random). Main thread only. Seeded from the system CSPRNG at first use until InitState is called; nothing in
/// the platform draws from it on its own.
class GlobalRandom
{
public:
	/// Reseeds the shared generator; see Random::InitState.
	static void InitState(int seed);
	/// Consumes one output; see Random::Value.
	static float Value();
	/// Consumes one output; see Random::Range(float, float).
	static float Range(float min, float max);
	/// Consumes one output (also when min == max); see Random::Range(int, int).
	static int Range(int min, int max);
	/// Consumes two outputs: angle first, radius second; see Random::InsideUnitCircle.
	static math::Vector2 InsideUnitCircle();
	/// The shared generator itself, for its state and its draw log.
	static Random& Instance();
};

} // namespace platform::core
