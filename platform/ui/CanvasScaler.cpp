/*
 * Derives a canvas scale from the screen size, falling back to 1 where a ratio or its logarithm
 * would be undefined.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace platform::ui
{

float CanvasScaler::ComputeScaleFactor(int width, int height) const
{
	if (mode == ScaleMode::ConstantPixelSize)
	{
		return constantScale;
	}
	if (width <= 0 || height <= 0 || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
	{
		return 1.0f;
	}
	const float logWidth = std::log2(static_cast<float>(width) / referenceResolution.x);
	const float logHeight = std::log2(static_cast<float>(height) / referenceResolution.y);
	// Blending logarithms lets opposite ratios cancel: 3840x540 against 1920x1080 at match 0.5
	// gives 1, not 1.25.
	const float blend = math::Mathf::Lerp(logWidth, logHeight, math::Mathf::Clamp01(match));
	return std::exp2(blend);
}

} // namespace platform::ui
