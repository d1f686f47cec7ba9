#include "platform/runtime/Rounding.h"

#include "platform/runtime/RuntimeErrors.h"

#include <array>
#include <cmath>

namespace platform::runtime
{

namespace
{
constexpr std::array<double, 16> PowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double RoundLimit = 1e16;
} // namespace

double RoundHalfToEven(double value, int digits)
{
	if (digits < 0 || digits > 15)
	{
		throw ArgumentOutOfRangeError("Rounding digits must be between 0 and 15, inclusive.");
	}
	if (!(std::fabs(value) < RoundLimit))
	{
		return value;
	}
	const double power = PowersOfTen[static_cast<std::size_t>(digits)];
	// nearbyint rounds ties to even in the default rounding mode, which this program never changes.
	return std::nearbyint(value * power) / power;
}

float RoundHalfToEven(float value, int digits)
{
	return static_cast<float>(RoundHalfToEven(static_cast<double>(value), digits));
}

} // namespace platform::runtime
