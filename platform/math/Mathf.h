#pragma once

#include <cmath>
#include <limits>

namespace platform::math
{

/// Single-precision scalar helpers with the numeric behaviour the game code assumes. Angles are in degrees unless a
/// name says radians. Nothing here reads global state; results depend only on the arguments.
struct Mathf
{
	/// The smallest positive subnormal float (bit pattern 0x00000001, about 1.4e-45). Needs denormals enabled.
	static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
	static constexpr float PI = 3.14159265358979f;
	static constexpr float Infinity = std::numeric_limits<float>::infinity();
	static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
	/// Multiply degrees by this to get radians.
	static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
	/// Multiply radians by this to get degrees.
	static constexpr float Rad2Deg = 1.0f / Deg2Rad;

	static float Abs(float value) { return std::fabs(value); }
	/// Abs(INT_MIN) is INT_MIN: the negation wraps as two's complement instead of overflowing.
	static int Abs(int value) { return value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value; }
	/// a when a < b, else b (so a NaN in b passes through, a NaN in a does not).
	static constexpr float Min(float a, float b) { return a < b ? a : b; }
	static constexpr int Min(int a, int b) { return a < b ? a : b; }
	/// a when a > b, else b.
	static constexpr float Max(float a, float b) { return a > b ? a : b; }
	static constexpr int Max(int a, int b) { return a > b ? a : b; }
	/// min when value < min, else max when value > max, else value (a NaN value stays NaN).
	static constexpr float Clamp(float value, float min, float max)
	{
		return value < min ? min : (value > max ? max : value);
	}
	static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
	/// Clamp(value, 0, 1).
	static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

	/// a + (b - a) * t with t clamped to [0, 1].
	static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
	/// a + (b - a) * t for any t.
	static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
	/// Where value lies between a and b as a fraction clamped to [0, 1]; 0 when a == b.
	static constexpr float InverseLerp(float a, float b, float value)
	{
		return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
	}
	/// Lerp between two angles in degrees along the shorter way round; t clamped to [0, 1]. Not wrapped to [0, 360).
	static float LerpAngle(float a, float b, float t);
	/// t wrapped into [0, length]: t - floor(t / length) * length, clamped. [Limit: length > 0]
	static float Repeat(float t, float length);
	/// t bounced between 0 and length: 0 at t = 0, length at t = length, 0 again at 2 * length. [Limit: length > 0]
	static float PingPong(float t, float length);
	/// Shortest signed difference target - current in degrees, in (-180, 180].
	static float DeltaAngle(float current, float target);
	/// current moved towards target by at most maxDelta (a negative maxDelta moves away).
	static float MoveTowards(float current, float target, float maxDelta);
	/// As MoveTowards, for angles in degrees: goes the shorter way round and lands exactly on target.
	static float MoveTowardsAngle(float current, float target, float maxDelta);
	/// Hermite interpolation from `from` to `to` with zero slope at both ends; t clamped to [0, 1].
	static float SmoothStep(float from, float to, float t);
	/// Critically damped spring from current towards target reaching it in about smoothTime seconds, its speed
	/// limited to maxSpeed (units per second; pass Infinity for no limit). Updates currentVelocity (units per
	/// second) and never overshoots target. smoothTime below 0.0001 s counts as 0.0001 s. deltaTime in seconds; a
	/// deltaTime <= 0 returns current and leaves currentVelocity unchanged.
	static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
	                        float deltaTime);
	/// 1 for values >= 0 (including 0 and -0), else -1 (NaN gives -1).
	static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
	/// |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon): a relative test that still accepts tiny differences
	/// around zero.
	static bool Approximately(float a, float b)
	{
		return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
	}

	static float Sqrt(float value) { return std::sqrt(value); }
	static float Pow(float value, float power) { return std::pow(value, power); }
	static float Exp(float power) { return std::exp(power); }
	/// Natural logarithm.
	static float Log(float value) { return std::log(value); }
	static float Log10(float value) { return std::log10(value); }
	/// Trigonometry takes and returns radians.
	static float Sin(float radians) { return std::sin(radians); }
	static float Cos(float radians) { return std::cos(radians); }
	static float Tan(float radians) { return std::tan(radians); }
	static float Asin(float value) { return std::asin(value); }
	static float Acos(float value) { return std::acos(value); }
	static float Atan(float value) { return std::atan(value); }
	/// Angle in radians of the point (x, y) from the +x axis, in [-PI, PI].
	static float Atan2(float y, float x) { return std::atan2(y, x); }

	/// Nearest integral value, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2), whatever the
	/// floating-point rounding mode. NaN and infinities pass through.
	static float Round(float value);
	static float Floor(float value) { return std::floor(value); }
	static float Ceil(float value) { return std::ceil(value); }
	/// Round (halves to even) then SaturateToInt.
	static int RoundToInt(float value) { return SaturateToInt(Round(value)); }
	/// Floor then SaturateToInt.
	static int FloorToInt(float value) { return SaturateToInt(Floor(value)); }
	/// Ceil then SaturateToInt.
	static int CeilToInt(float value) { return SaturateToInt(Ceil(value)); }
	/// Float to int without undefined behaviour: truncates towards zero inside the int range, saturates to
	/// INT_MAX / INT_MIN outside it (so +inf -> INT_MAX, -inf -> INT_MIN) and maps NaN to 0.
	static int SaturateToInt(float value)
	{
		if (std::isnan(value))
		{
			return 0;
		}
		if (value >= 2147483648.0f)
		{
			return std::numeric_limits<int>::max();
		}
		if (value <= -2147483648.0f)
		{
			return std::numeric_limits<int>::min();
		}
		return static_cast<int>(value);
	}
};

} // namespace platform::math
