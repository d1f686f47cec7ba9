#include "ui/meta/GUIUtils.h"

#include <cmath>
#include <cstdio>

namespace Zarnok::UI
{
namespace
{

constexpr int32_t PlainLimit = 1100;
constexpr int32_t KilosLimit = 1100000;

} // namespace

std::string GUIUtils::FormatKilosMillions(int32_t value, int32_t digits)
{
	if (value <= PlainLimit)
	{
		return std::to_string(value);
	}
	const bool kilos = value <= KilosLimit;
	// Double precision: every int32 quotient is exact enough for the decimals shown.
	const double quotient = static_cast<double>(value) / (kilos ? 1000.0 : 1000000.0);
	const int places = digits > 0 ? digits : 0;
	const double scale = std::pow(10.0, places);
	// nearbyint rounds halves to the even neighbour in the default rounding mode.
	const double rounded = std::nearbyint(quotient * scale) / scale;
	char text[64];
	std::snprintf(text, sizeof(text), "%.*f%s", places, rounded, kilos ? "k" : "m");
	return text;
}

} // namespace Zarnok::UI
