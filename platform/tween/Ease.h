#pragma once

namespace platform::core
{
class AnimationCurve;
}

namespace platform::tween
{

/// Named eases with their usual numbering (kept for data that stores the number).
enum class Ease
{
	Unset = 0,
	Linear = 1,
	InSine,
	OutSine,
	InOutSine,
	InQuad,
	OutQuad,
	InOutQuad,
	InCubic,
	OutCubic,
	InOutCubic,
	InQuart,
	OutQuart,
	InOutQuart,
	InQuint,
	OutQuint,
	InOutQuint,
	InExpo,
	OutExpo,
	InOutExpo,
	InCirc,
	OutCirc,
	InOutCirc,
	InElastic,
	OutElastic,
	InOutElastic,
	InBack,
	OutBack,
	InOutBack,
	InBounce,
	OutBounce,
	InOutBounce = 31,
	Flash = 32,
	InFlash = 33,
	OutFlash = 34,
	InOutFlash = 35,
};

/// The ease tweens use when none is set.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Eased progress of ease at progress [0, 1] (values outside are clamped). Every ease maps 0 to 0 and 1 to 1;
/// elastic and back overshoot in between. The flash family, which takes no flash count here, is a smooth monotonic
/// pass (Flash linear, InFlash accelerating, OutFlash decelerating, InOutFlash both). Unset evaluates as DefaultEase.
float Evaluate(Ease ease, float progress);

/// A curve used as an ease: its value at progress [0, 1] (clamped).
float Evaluate(const core::AnimationCurve& curve, float progress);

} // namespace platform::tween
