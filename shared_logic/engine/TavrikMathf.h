#pragma once

#include "shared_logic/engine/Decimal.h"

#include <bit>
#include <cstdint>
#include <span>

namespace TavrikLib::SharedLogicBase
{

class SubtractiveRandom;

/// Scalar math of the shared-logic rules, computing the same bits on every device and on the backend.
///
/// Precision: "single" is IEEE-754 binary32, "double" binary64, both round-to-nearest-even; no step is fused (the
/// build uses -ffp-contract=off) or carried out wider than stated. Functions marked "via double" widen their
/// arguments, call the C library's double function and narrow the result once; their bits are as exact as the
/// platform's libm, which the shared-logic rules do not rely on (they use only the integer Min, Clamp, Abs and
/// RoundToInt).
///
/// Conversion of an integral single or double to int32 saturates: +infinity gives INT32_MIN (as the original
/// runtime does), -infinity and values below INT32_MIN give INT32_MIN, values above INT32_MAX give INT32_MAX,
/// NaN gives 0.
class TavrikMathf
{
public:
	static constexpr float PI = std::bit_cast<float>(0x40490FDCu);
	static constexpr float Infinity = std::bit_cast<float>(0x7F800000u);
	static constexpr float NegativeInfinity = std::bit_cast<float>(0xFF800000u);
	static constexpr float Deg2Rad = std::bit_cast<float>(0x3C8EFA34u);
	static constexpr float Rad2Deg = std::bit_cast<float>(0x42652EE1u);
	/// The smallest positive subnormal.
	static constexpr float Epsilon = std::bit_cast<float>(0x00000001u);

	/// Via double.
	static float Sin(float f);
	static float Cos(float f);
	static float Tan(float f);
	static float Asin(float f);
	static float Acos(float f);
	static float Atan(float f);
	static float Atan2(float y, float x);
	static float Exp(float power);
	/// Natural logarithm, via double.
	static float Log(float f);
	/// Logarithm of f to base p, via double with the base library's special cases (see PowDouble).
	static float Log(float f, float p);
	static float Log10(float f);
	/// Power via double with the base library's special cases (see PowDouble).
	static float Pow(float f, float p);

	/// Correctly rounded single square root.
	static float Sqrt(float f);
	static float Abs(float f);
	static float Ceil(float f);
	static float Floor(float f);
	/// a when a < b, else b.
	static float Min(float a, float b);
	/// a when a > b, else b.
	static float Max(float a, float b);
	/// 0 for no values; else the first value, replaced by each later one that is strictly smaller.
	static float Min(std::span<const float> values);
	/// 0 for no values; else the first value, replaced by each later one that is strictly greater.
	static float Max(std::span<const float> values);
	/// -1 when f < 0 or f is NaN, else 1 (also for -0).
	static float Sign(float f);
	/// min when value < min; else max when value > max; else value.
	static float Clamp(float value, float min, float max);
	/// 0 when value < 0; else the smaller of value and 1 (NaN stays NaN).
	static float Clamp01(float value);

	/// -value for negative values, wrapping: INT32_MIN stays INT32_MIN.
	static int32_t Abs(int32_t value);
	static int32_t Min(int32_t a, int32_t b);
	static int32_t Max(int32_t a, int32_t b);
	/// 0 for no values; else the smallest.
	static int32_t Min(std::span<const int32_t> values);
	/// 0 for no values; else the largest.
	static int32_t Max(std::span<const int32_t> values);
	/// min when value < min; else max when value > max; else value.
	static int32_t Clamp(int32_t value, int32_t min, int32_t max);

	/// Nearest integer, ties to even, decided in double and narrowed: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
	static float Round(float f);
	/// The double value of Round, converted with saturation: +infinity -> INT32_MIN, NaN -> 0.
	static int32_t RoundToInt(float f);
	/// Single ceiling, converted with saturation.
	static int32_t CeilToInt(float f);
	/// Single floor, converted with saturation.
	static int32_t FloorToInt(float f);
	/// Rounded to an integer, ties to even; throws DecimalOverflowError outside the int32 range.
	static int32_t RoundToEven(const Decimal& d);
	/// Same as RoundToEven.
	static int32_t RoundToInt(const Decimal& d);
	/// Ceiling; throws DecimalOverflowError outside the int32 range.
	static int32_t CeilToInt(const Decimal& d);

	/// (to - from) * t' + from, with t clamped to [0, 1].
	static float Lerp(float from, float to, float t);
	/// Interpolates along the shorter arc (degrees), t clamped to [0, 1].
	static float LerpAngle(float a, float b, float t);
	/// t - Floor(t / length) * length; not clamped to [0, length] (Repeat(-1e-7, 360) is 360).
	static float Repeat(float t, float length);
	/// length - |Repeat(t, 2 length) - length|.
	static float PingPong(float t, float length);
	/// target when within maxDelta, else one step of maxDelta towards it.
	static float MoveTowards(float current, float target, float maxDelta);
	/// MoveTowards(current, current + DeltaAngle(current, target), maxDelta): the nearer equivalent angle.
	static float MoveTowardsAngle(float current, float target, float maxDelta);
	/// Shortest difference of two angles in degrees, in (-180, 180] (up to the Repeat rounding).
	static float DeltaAngle(float current, float target);
	/// Hermite interpolation with the weights computed in double.
	static float SmoothStep(float from, float to, float t);
	/// Position of value between from and to in [0, 1]; 0 when from == to.
	static float InverseLerp(float from, float to, float value);
	static float Gamma(float value, float absmax, float gamma);
	/// |b - a| < max(max(|a|, |b|) * 1e-6, 8 * Epsilon).
	static bool Approximately(float a, float b);

	/// Eight bytes of the generator's byte draw read little-endian, the top bit cleared: a value in [0, 2^63).
	static int64_t RandomToLong(SubtractiveRandom& random);

	/// The base library's power on doubles: NaN arguments pass through; |x| < 1 with y = -inf gives +inf and with
	/// y = +inf gives +0; |x| > 1 the reverse; x = -inf by the sign and parity of y; a finite negative x with an
	/// infinite or non-integral y gives NaN; otherwise pow(x, y) with -0 turned into +0 and NaN into 1.
	static double PowDouble(double x, double y);
	/// The base library's logarithm of a to base b on doubles.
	static double LogDouble(double a, double b);
	/// Saturating conversion of an integral double to int32 (rule above).
	static int32_t ToInt32Saturating(double value);
};

} // namespace TavrikLib::SharedLogicBase
