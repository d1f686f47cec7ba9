/*
 * Drives a window's show and hide by tweening one canvas group's alpha to 1 or to 0, both through
 * the same routine and the same tween slot. Changed durations and eases apply from the next fade
 * on.
 */
#include "ui/framework/toolkit/SimpleWindowAnimator.h"

#include "platform/tween/UiTweens.h"

namespace OlvernLib::UI
{

void SimpleWindowAnimator::SetFadeIn(float duration, platform::tween::Ease ease)
{
	fadeInDuration = duration;
	fadeInEase = ease;
}

void SimpleWindowAnimator::SetFadeOut(float duration, platform::tween::Ease ease)
{
	fadeOutDuration = duration;
	fadeOutEase = ease;
}

void SimpleWindowAnimator::AnimateShow()
{
	Fade(1.0f, fadeInDuration, fadeInEase, onShowAnimationFinished);
}

void SimpleWindowAnimator::AnimateHide()
{
	Fade(0.0f, fadeOutDuration, fadeOutEase, onHideAnimationFinished);
}

bool SimpleWindowAnimator::IsFading() const
{
	return tween && tween->IsPlaying();
}

void SimpleWindowAnimator::Fade(float alpha, float duration, platform::tween::Ease ease, Event<>& finished)
{
	// Dropping the old fade first means a show that interrupts a hide never leaves two tweens
	// pulling at one alpha.
	if (tween)
	{
		tween->Kill(false);
		tween.reset();
	}
	if (!canvasGroup)
	{
		return;
	}
	tween = platform::tween::DOFade(*canvasGroup, alpha, duration);
	tween->SetEase(ease).OnComplete([&finished] { finished.Raise(); });
}

} // namespace OlvernLib::UI
