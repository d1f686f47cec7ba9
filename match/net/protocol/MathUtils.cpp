/*
 * Bounds floats and wraps angles by comparisons that are all false for NaN, so a NaN value comes
 * back as NaN.
 */
#include "match/net/protocol/MathUtils.h"

#include <cmath>

namespace ZarnokProtocol
{

float MathUtils::Clamp(float value, float min, float max)
{
	if (value >= max)
	{
		return max;
	}
	return value <= min ? min : value;
}

float MathUtils::Clamp01(float value)
{
	return Clamp(value, 0.0f, 1.0f);
}

float MathUtils::ClampAngle(float angle)
{
	if (angle < 0.0f)
	{
		// fmod keeps the sign of angle: -450 leaves -90, giving 270.
		return 360.0f + std::fmod(angle, 360.0f);
	}
	if (angle > 360.0f)
	{
		return std::fmod(angle, 360.0f);
	}
	return angle;
}

} // namespace ZarnokProtocol
