#pragma once

#include <cstdint>

namespace ZarnokProtocol
{

/// Clamps and the angle wrap of the match protocol.
struct MathUtils
{
	/// max when value >= max; else value when value > min; else min (so max wins when min > max).
	static int32_t Clamp(int32_t value, int32_t min, int32_t max)
	{
		if (value >= max)
		{
			return max;
		}
		return value > min ? value : min;
	}
	/// max when value >= max; min when value <= min; else value.
	static float Clamp(float value, float min, float max);
	/// 1 when value >= 1; 0 when value <= 0; else value.
	static float Clamp01(float value);
	/// 1 when value > 0, else 0.
	static int32_t Clamp01(int32_t value) { return value > 0 ? 1 : 0; }
	/// Wraps degrees into [0, 360]: below 0 gives 360 + fmod(angle, 360) (-360 gives 360), above 360 gives
	/// fmod(angle, 360) (720 gives 0), 0..360 unchanged.
	static float ClampAngle(float angle);
};

} // namespace ZarnokProtocol
