/*
 * Fills a bar, animating large steps only: at threshold 0.1, 0.8 to 0.5 animates and 0.8 to 0.75
 * jumps.
 */
#include "ui/match/markers/BarFill.h"

#include "ui/framework/toolkit/Bar.h"

#include <cmath>

namespace Zarnok::UI
{

void FillMarkerBar(float fraction, OlvernLib::UI::Bar& bar, float& last, float threshold)
{
	if (std::abs(fraction - last) > threshold)
	{
		bar.FillAnimated(fraction, MarkerBarFillDuration, 0.0f);
	}
	else
	{
		bar.FillImmediate(fraction);
	}
	last = fraction;
}

} // namespace Zarnok::UI
