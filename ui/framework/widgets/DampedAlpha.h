#pragma once

#include "platform/core/Routine.h"

#include <functional>

namespace Tools::UI::TabGroup
{

/// Values closer than this to their target count as arrived.
inline constexpr float AlphaSigma = 0.001f;

/// Moves current towards target each frame after the first by (target - current) x clamp01(real frame time x
/// damping), applying every value; ends at the target, applied last. current and target belong to the routine's
/// owner, which outlives it.
platform::core::Routine DampAlpha(float& current, const float& target, float damping, std::function<void(float)> apply);

} // namespace Tools::UI::TabGroup
