/*
 * Provides the float, integer and decimal maths of the shared logic, with chosen results for NaN,
 * infinities and values outside the integer range. Trigonometric and exponential functions compute
 * in double and narrow once at the end. Float-to-integer rounding ends in ToInt32Saturating, and
 * the angle helpers build on Repeat. Because results must match between runs, the order of
 * operations and the places where values are narrowed are part of the behaviour.
 */
#include "shared_logic/engine/TavrikMathf.h"

#include "shared_logic/engine/SubtractiveRandom.h"

#include <array>
#include <cmath>
#include <limits>

namespace TavrikLib::SharedLogicBase
{
namespace
{

/// t clamped to [0, 1]; NaN stays NaN.
float ClampUnit(float t)
{
	if (t < 0.0f)
	{
		return 0.0f;
	}
	return t > 1.0f ? 1.0f : t;
}

/// Round's double result before narrowing: to nearest, an exact half to the even neighbour. -0 counts as
/// non-negative; NaN takes the negative branch and stays NaN.
double RoundHalfEvenInDouble(float f)
{
	// Working in double keeps the added half exact: 0.49999997f + 0.5 stays below 1 and floors to
	// 0, while a float sum would round up to 1. For halves, 2.5 gives 2, 3.5 gives 4 and -2.5
	// gives -2.
	const double d = f;
	const double integral = std::trunc(d);
	const double fraction = d - integral;
	const bool integralIsEven = std::fmod(integral, 2.0) == 0.0;
	if (f >= 0.0f)
	{
		return fraction != 0.5 ? std::floor(d + 0.5) : (integralIsEven ? integral : integral + 1.0);
	}
	return fraction != -0.5 ? std::ceil(d - 0.5) : (integralIsEven ? integral : integral - 1.0);
}

} // namespace

float TavrikMathf::Sin(float f)
{
	// The float overload of std::sin could differ in the last bit, so the double one is chosen
	// explicitly; the functions below do the same.
	return static_cast<float>(std::sin(static_cast<double>(f)));
}

float TavrikMathf::Cos(float f)
{
	return static_cast<float>(std::cos(static_cast<double>(f)));
}

float TavrikMathf::Tan(float f)
{
	return static_cast<float>(std::tan(static_cast<double>(f)));
}

float TavrikMathf::Asin(float f)
{
	return static_cast<float>(std::asin(static_cast<double>(f)));
}

float TavrikMathf::Acos(float f)
{
	return static_cast<float>(std::acos(static_cast<double>(f)));
}

float TavrikMathf::Atan(float f)
{
	return static_cast<float>(std::atan(static_cast<double>(f)));
}

float TavrikMathf::Atan2(float y, float x)
{
	return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float TavrikMathf::Exp(float power)
{
	return static_cast<float>(std::exp(static_cast<double>(power)));
}

float TavrikMathf::Log(float f)
{
	return static_cast<float>(std::log(static_cast<double>(f)));
}

float TavrikMathf::Log(float f, float p)
{
	return static_cast<float>(LogDouble(f, p));
}

float TavrikMathf::Log10(float f)
{
	return static_cast<float>(std::log10(static_cast<double>(f)));
}

float TavrikMathf::Pow(float f, float p)
{
	return static_cast<float>(PowDouble(f, p));
}

float TavrikMathf::Sqrt(float f)
{
	return std::sqrt(f);
}

float TavrikMathf::Abs(float f)
{
	// Clears only the sign bit, so -0 becomes +0 and NaN stays NaN.
	return std::bit_cast<float>(std::bit_cast<uint32_t>(f) & 0x7FFFFFFFu);
}

float TavrikMathf::Ceil(float f)
{
	return std::ceil(f);
}

float TavrikMathf::Floor(float f)
{
	return std::floor(f);
}

float TavrikMathf::Min(float a, float b)
{
	// A comparison with NaN is false, so `b` is returned: Min(NaN, 1) is 1, but Min(1, NaN) is
	// NaN. Max behaves alike.
	return a < b ? a : b;
}

float TavrikMathf::Max(float a, float b)
{
	return a > b ? a : b;
}

float TavrikMathf::Min(std::span<const float> values)
{
	if (values.empty())
	{
		return 0.0f;
	}
	// A NaN in first place stays the result, since nothing compares below it; a later NaN is
	// skipped.
	float result = values[0];
	for (const float value : values.subspan(1))
	{
		if (value < result)
		{
			result = value;
		}
	}
	return result;
}

float TavrikMathf::Max(std::span<const float> values)
{
	if (values.empty())
	{
		return 0.0f;
	}
	float result = values[0];
	for (const float value : values.subspan(1))
	{
		if (value > result)
		{
			result = value;
		}
	}
	return result;
}

float TavrikMathf::Sign(float f)
{
	// Zero of either sign gives 1, and NaN gives -1.
	return f < 0.0f || std::isnan(f) ? -1.0f : 1.0f;
}

float TavrikMathf::Clamp(float value, float min, float max)
{
	// The lower bound is tested first, so it wins for a value below both bounds when min exceeds
	// max. NaN fails both tests and is returned unchanged.
	if (value < min)
	{
		return min;
	}
	return value > max ? max : value;
}

float TavrikMathf::Clamp01(float value)
{
	return ClampUnit(value);
}

int32_t TavrikMathf::Abs(int32_t value)
{
	// Negating as unsigned avoids signed overflow; INT32_MIN comes back as INT32_MIN.
	return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int32_t TavrikMathf::Min(int32_t a, int32_t b)
{
	return a < b ? a : b;
}

int32_t TavrikMathf::Max(int32_t a, int32_t b)
{
	return a > b ? a : b;
}

int32_t TavrikMathf::Min(std::span<const int32_t> values)
{
	if (values.empty())
	{
		return 0;
	}
	int32_t result = values[0];
	for (const int32_t value : values)
	{
		result = Min(result, value);
	}
	return result;
}

int32_t TavrikMathf::Max(std::span<const int32_t> values)
{
	if (values.empty())
	{
		return 0;
	}
	int32_t result = values[0];
	for (const int32_t value : values)
	{
		result = Max(result, value);
	}
	return result;
}

int32_t TavrikMathf::Clamp(int32_t value, int32_t min, int32_t max)
{
	if (value < min)
	{
		return min;
	}
	return value > max ? max : value;
}

float TavrikMathf::Round(float f)
{
	return static_cast<float>(RoundHalfEvenInDouble(f));
}

int32_t TavrikMathf::RoundToInt(float f)
{
	return ToInt32Saturating(RoundHalfEvenInDouble(f));
}

int32_t TavrikMathf::CeilToInt(float f)
{
	return ToInt32Saturating(std::ceil(f));
}

int32_t TavrikMathf::FloorToInt(float f)
{
	return ToInt32Saturating(std::floor(f));
}

int32_t TavrikMathf::RoundToEven(const Decimal& d)
{
	return d.RoundToEven().ToInt32();
}

int32_t TavrikMathf::RoundToInt(const Decimal& d)
{
	return RoundToEven(d);
}

int32_t TavrikMathf::CeilToInt(const Decimal& d)
{
	return d.Ceiling().ToInt32();
}

float TavrikMathf::Lerp(float from, float to, float t)
{
	return (to - from) * ClampUnit(t) + from;
}

float TavrikMathf::LerpAngle(float a, float b, float t)
{
	// Turns the shorter way round: from 350 to 10 the difference is 20, so t = 0.5 gives 360. The
	// result is not wrapped back into one turn.
	float difference = Repeat(b - a, 360.0f);
	if (difference > 180.0f)
	{
		difference -= 360.0f;
	}
	return ClampUnit(t) * difference + a;
}

float TavrikMathf::Repeat(float t, float length)
{
	// Floor rounds towards minus infinity, so a negative t also lands in the range: Repeat(-30,
	// 360) is -30 + 360 = 330. A zero length gives NaN.
	return t - Floor(t / length) * length;
}

float TavrikMathf::PingPong(float t, float length)
{
	// Rises to `length` and falls back over a period of twice that: with length 3, t = 4 gives 3 -
	// |4 - 3| = 2.
	return length - Abs(Repeat(t, length + length) - length);
}

float TavrikMathf::MoveTowards(float current, float target, float maxDelta)
{
	const float difference = target - current;
	// Returning the target itself prevents overshooting and lands on it exactly. A negative
	// maxDelta moves away from the target.
	if (Abs(difference) <= maxDelta)
	{
		return target;
	}
	return (difference < 0.0f ? -1.0f : 1.0f) * maxDelta + current;
}

float TavrikMathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
	// Swaps the target for its equivalent nearest to `current`: from 350 towards 10 it aims at
	// 370, so a maxDelta of 5 gives 355.
	return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
}

float TavrikMathf::DeltaAngle(float current, float target)
{
	const float difference = Repeat(target - current, 360.0f);
	// A half turn stays +180, as only larger differences become negative.
	return difference > 180.0f ? difference + -360.0f : difference;
}

float TavrikMathf::SmoothStep(float from, float to, float t)
{
	const double e = ClampUnit(t);
	// The weight is 3e² - 2e³, so e = 0.25 gives 0.1875 - 0.03125 = 0.15625. It is then narrowed
	// to float before blending, which affects the last bits of the result.
	const double weight = (e * 3.0) * e + ((e * -2.0) * e) * e;
	const double narrowed = static_cast<float>(weight);
	return static_cast<float>(static_cast<double>(to) * narrowed + (1.0 - narrowed) * static_cast<double>(from));
}

float TavrikMathf::InverseLerp(float from, float to, float value)
{
	if (from < to)
	{
		if (value < from)
		{
			return 0.0f;
		}
		if (value > to)
		{
			return 1.0f;
		}
		return (value - from) / (to - from);
	}
	if (from > to)
	{
		if (value < to)
		{
			return 1.0f;
		}
		if (value > from)
		{
			return 0.0f;
		}
		// Descending range, measured from the `to` end and computed in double: from 10 to 0, value
		// 2.5 gives 1 - 0.25 = 0.75.
		const double wide = 1.0 - (static_cast<double>(value) - static_cast<double>(to)) /
		                              (static_cast<double>(from) - static_cast<double>(to));
		return static_cast<float>(wide);
	}
	// Equal ends arrive here, which avoids dividing by zero.
	return 0.0f;
}

float TavrikMathf::Gamma(float value, float absmax, float gamma)
{
	// The curve is applied to the magnitude and the sign is put back afterwards: value -5, absmax
	// 10 and gamma 2 give -(0.25 * 10) = -2.5. Magnitudes above absmax pass through unchanged.
	const float magnitude = Abs(value);
	if (magnitude > absmax)
	{
		return value < 0.0f ? -magnitude : magnitude;
	}
	const float power = Pow(magnitude / absmax, gamma);
	const float scaled = power * absmax;
	return value < 0.0f ? -scaled : scaled;
}

bool TavrikMathf::Approximately(float a, float b)
{
	constexpr float RelativeTolerance = std::bit_cast<float>(0x358637BDu);
	// The tolerance grows with the larger magnitude, and the Epsilon term keeps it above zero near
	// 0. NaN, and two equal infinities, whose difference is NaN, compare as not approximately
	// equal.
	return Abs(b - a) < Max(Max(Abs(a), Abs(b)) * RelativeTolerance, Epsilon * 8.0f);
}

int64_t TavrikMathf::RandomToLong(SubtractiveRandom& random)
{
	std::array<uint8_t, 8> bytes{};
	random.NextBytes(bytes);
	uint64_t value = 0;
	// Assembles the bytes with the first drawn one lowest, whatever the byte order of the machine.
	// This uses eight draws, and clearing the top bit afterwards keeps the result non-negative.
	for (int i = 7; i >= 0; --i)
	{
		value = (value << 8) | bytes[i];
	}
	return static_cast<int64_t>(value & 0x7FFFFFFFFFFFFFFFull);
}

double TavrikMathf::PowDouble(double x, double y)
{
	constexpr double Inf = std::numeric_limits<double>::infinity();
	// NaN is passed on before std::pow is reached, because std::pow(NaN, 0) and std::pow(1, NaN)
	// both return 1.
	if (std::isnan(x))
	{
		return x;
	}
	if (std::isnan(y))
	{
		return y;
	}
	if (x > -1.0 && x < 1.0)
	{
		if (y == -Inf)
		{
			return Inf;
		}
		if (y == Inf)
		{
			return 0.0;
		}
	}
	if (x < -1.0 || x > 1.0)
	{
		if (y == -Inf)
		{
			return 0.0;
		}
		if (y == Inf)
		{
			return Inf;
		}
	}
	if (x == -Inf)
	{
		if (y < 0.0)
		{
			return 0.0;
		}
		if (y == 0.0)
		{
			return 1.0;
		}
		// Only a positive odd exponent keeps the minus sign: 3 gives -Inf, while 2 or 2.5 gives
		// Inf.
		return std::fmod(y, 2.0) == 1.0 ? -Inf : Inf;
	}
	// Must precede the std::pow call, whose NaN result is turned into 1 below. This also catches
	// -1 with an infinite exponent.
	if (x < 0.0 && (std::isinf(y) || std::trunc(y) != y))
	{
		return std::numeric_limits<double>::quiet_NaN();
	}
	const double result = std::pow(x, y);
	if (std::isnan(result))
	{
		return 1.0;
	}
	// Turns a negative zero into a positive one, as for -0 raised to 3.
	return result == 0.0 ? 0.0 : result;
}

double TavrikMathf::LogDouble(double a, double b)
{
	if (std::isnan(a))
	{
		return a;
	}
	if (std::isnan(b))
	{
		return b;
	}
	// The logarithm of 1 is 0, so base 1 would divide by zero and could give an infinity.
	if (b == 1.0)
	{
		return std::numeric_limits<double>::quiet_NaN();
	}
	// For a = 1 these bases are let through, and the quotient is a zero.
	if (a != 1.0 && (b == 0.0 || b == std::numeric_limits<double>::infinity()))
	{
		return std::numeric_limits<double>::quiet_NaN();
	}
	return std::log(a) / std::log(b);
}

int32_t TavrikMathf::ToInt32Saturating(double value)
{
	if (std::isnan(value))
	{
		return 0;
	}
	// Positive infinity gives INT32_MIN, unlike large finite values such as 3e9, which give
	// INT32_MAX. These range checks must come before the cast, which is undefined for values that
	// do not fit.
	if (value == std::numeric_limits<double>::infinity() || value <= -2147483648.0)
	{
		return INT32_MIN;
	}
	if (value >= 2147483647.0)
	{
		return INT32_MAX;
	}
	return static_cast<int32_t>(value);
}

} // namespace TavrikLib::SharedLogicBase
