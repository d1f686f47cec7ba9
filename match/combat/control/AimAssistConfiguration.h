#pragma once

#include "platform/core/AnimationCurve.h"

namespace Zarnok
{

/// How strongly a held aim bends toward the focused target: AngleCurve maps 1 - (angle to the target over the
/// working angle) to a strength, StickIntensity scales it.
struct AimAssistConfiguration
{
	platform::core::AnimationCurve AngleCurve;
	float StickIntensity = 0.0f;
};

} // namespace Zarnok
