#pragma once

namespace Kuv::Utils::Extensions
{

/// Clamping with the lower bound tested first: with min > max a value below min gives min.
struct AMath
{
	/// min when value < min, else max when value > max, else value.
	static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
	/// min when value < min, else max when value > max, else value (NaN stays NaN).
	static constexpr float Clamp(float value, float min, float max)
	{
		return value < min ? min : (value > max ? max : value);
	}
};

} // namespace Kuv::Utils::Extensions
