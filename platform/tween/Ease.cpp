/*
 * Maps linear progress to eased progress, either by a named ease or by an animation curve. The
 * named path clamps the input, answers both ends itself and leaves the values strictly between
 * them to EvaluateInside, which picks the matching tweeny formula. The curve path only clamps and
 * then trusts the curve's own values.
 */
#include "platform/tween/Ease.h"

#include "platform/core/AnimationCurve.h"
#include "platform/math/Mathf.h"

#include <tweeny/easing.h>

namespace platform::tween
{
namespace
{

// A template because tweeny gives each easing its own type.
template <typename Easing>
float Run(const Easing& easing, float progress)
{
	// Running from 0 to 1 makes the result the eased fraction itself: at 0.5 quadraticIn gives
	// 0.25 and quadraticOut 0.75. Back and elastic forms can leave that range.
	return easing.run(progress, 0.0f, 1.0f);
}

float EvaluateInside(Ease ease, float p)
{
	using e = tweeny::easing;
	switch (ease)
	{
		case Ease::Linear:
		case Ease::Flash:
			return p;
		case Ease::InSine:
			return Run(e::sinusoidalIn, p);
		case Ease::OutSine:
			return Run(e::sinusoidalOut, p);
		case Ease::InOutSine:
			return Run(e::sinusoidalInOut, p);
		case Ease::InQuad:
		case Ease::InFlash:
			return Run(e::quadraticIn, p);
		// Unset shares the OutQuad formula and has to stay in step with DefaultEase.
		case Ease::Unset:
		case Ease::OutQuad:
		case Ease::OutFlash:
			return Run(e::quadraticOut, p);
		case Ease::InOutQuad:
		case Ease::InOutFlash:
			return Run(e::quadraticInOut, p);
		case Ease::InCubic:
			return Run(e::cubicIn, p);
		case Ease::OutCubic:
			return Run(e::cubicOut, p);
		case Ease::InOutCubic:
			return Run(e::cubicInOut, p);
		case Ease::InQuart:
			return Run(e::quarticIn, p);
		case Ease::OutQuart:
			return Run(e::quarticOut, p);
		case Ease::InOutQuart:
			return Run(e::quarticInOut, p);
		case Ease::InQuint:
			return Run(e::quinticIn, p);
		case Ease::OutQuint:
			return Run(e::quinticOut, p);
		case Ease::InOutQuint:
			return Run(e::quinticInOut, p);
		case Ease::InExpo:
			return Run(e::exponentialIn, p);
		case Ease::OutExpo:
			return Run(e::exponentialOut, p);
		case Ease::InOutExpo:
			return Run(e::exponentialInOut, p);
		case Ease::InCirc:
			return Run(e::circularIn, p);
		case Ease::OutCirc:
			return Run(e::circularOut, p);
		case Ease::InOutCirc:
			return Run(e::circularInOut, p);
		case Ease::InElastic:
			return Run(e::elasticIn, p);
		case Ease::OutElastic:
			return Run(e::elasticOut, p);
		case Ease::InOutElastic:
			return Run(e::elasticInOut, p);
		case Ease::InBack:
			return Run(e::backIn, p);
		case Ease::OutBack:
			return Run(e::backOut, p);
		case Ease::InOutBack:
			return Run(e::backInOut, p);
		case Ease::InBounce:
			return Run(e::bounceIn, p);
		case Ease::OutBounce:
			return Run(e::bounceOut, p);
		case Ease::InOutBounce:
			return Run(e::bounceInOut, p);
	}
	// Reached by a number that matches no enumerator, such as 40 cast from stored data; it eases
	// like OutQuad.
	return Run(e::quadraticOut, p);
}

} // namespace

float Evaluate(Ease ease, float progress)
{
	// A progress of 1.3 becomes 1 and returns exactly 1 below, so overshooting time cannot
	// extrapolate a formula.
	const float p = math::Mathf::Clamp01(progress);
	// The exponential forms miss their ends by 2^-10; the ends are exact for every ease.
	if (p <= 0.0f)
	{
		return 0.0f;
	}
	if (p >= 1.0f)
	{
		return 1.0f;
	}
	return EvaluateInside(ease, p);
}

float Evaluate(const core::AnimationCurve& curve, float progress)
{
	// The ends are not forced here: a curve whose value at 0 is 0.2 starts at 0.2.
	return curve.Evaluate(math::Mathf::Clamp01(progress));
}

} // namespace platform::tween
