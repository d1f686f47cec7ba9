/*
 * Splits a circle between two images, either of which may be unset: 0.25 fills the foreground to
 * 0.25 and the background to 0.75, while 1.4 counts as 1.
 */
#include "ui/match/objectives/RadialFillSpriteController.h"

#include <algorithm>

namespace Zarnok::UI
{

void RadialFillSpriteController::Fill(float value)
{
	const float share = std::clamp(value, 0.0f, 1.0f);
	if (FgRenderer)
	{
		FgRenderer->SetFillAmount(share);
	}
	if (BgRenderer)
	{
		BgRenderer->SetFillAmount(1.0f - share);
	}
}

void RadialFillSpriteController::Awake()
{
	if (FgRenderer)
	{
		FgRenderer->SetColor(fgColor);
	}
	if (BgRenderer)
	{
		BgRenderer->SetColor(bgColor);
	}
}

} // namespace Zarnok::UI
