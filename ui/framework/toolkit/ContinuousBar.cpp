/*
 * FillImmediate sets both layers, while FillAnimated slides one of them through a tween sequence.
 * Both first call CompleteAnimation, so at most one sequence runs, and both store the request in
 * lastFill, which decides whether the next fill is a drop or a rise.
 */
#include "ui/framework/toolkit/ContinuousBar.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"

namespace OlvernLib::UI
{

void ContinuousBar::FillImmediate(float fill)
{
	CompleteAnimation();
	SetForeground(fill);
	SetTint(fill);
	lastFill = fill;
}

void ContinuousBar::FillAnimated(float fill, float duration, float delay)
{
	CompleteAnimation();
	const bool decrease = fill < lastFill;
	// The layer that slides; the other one jumps.
	bool animateTint = false;
	// With a tint, 0.8 to 0.3 puts the foreground at 0.3 and slides the tint; without one the
	// foreground slides both ways.
	if (HasTint())
	{
		animateTint = decrease;
		if (decrease)
		{
			SetForeground(fill);
		}
		else
		{
			SetTint(fill);
		}
	}
	auto& tweens = platform::tween::TweenSystem::Require();
	std::shared_ptr<platform::tween::Tween> slide =
		animateTint ? std::static_pointer_cast<platform::tween::Tween>(tweens.To<float>(
						  [this] { return Tint(); }, [this](float value) { SetTint(value); }, fill, duration))
					: tweens.To<float>([this] { return Foreground(); }, [this](float value) { SetForeground(value); },
	                                   fill, duration);
	slide->SetTarget(*this);
	animationSequence = tweens.NewSequence();
	if (delay > 0.0f)
	{
		animationSequence->AppendInterval(delay);
	}
	animationSequence->Append(slide);
	animationSequence->SetEase(decrease ? decreaseEase : increaseEase);
	animationSequence->SetTarget(*this);
	lastFill = fill;
}

void ContinuousBar::OnDisable()
{
	CompleteAnimation();
}

void ContinuousBar::CompleteAnimation()
{
	if (animationSequence)
	{
		// Passing true finishes the slide at its end value instead of leaving it midway.
		animationSequence->Kill(true);
		animationSequence.reset();
	}
}

} // namespace OlvernLib::UI
