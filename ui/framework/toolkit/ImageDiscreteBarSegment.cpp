/*
 * Shows a segment's state by swapping sprites, at once or halfway through a scale pulse. Both ways
 * in first stop the running tweens, so a callback left from an earlier change cannot overwrite the
 * newer state.
 */
#include "ui/framework/toolkit/ImageDiscreteBarSegment.h"

#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"

namespace OlvernLib::UI
{

void ImageDiscreteBarSegment::SetImmediate(bool filled)
{
	KillTweens();
	Show(filled);
}

void ImageDiscreteBarSegment::SetAnimated(bool filled, float duration)
{
	KillTweens();
	// The pulse runs two loops of half each: a duration of 0.4 gives 0.2 up and 0.2 down, and the
	// sprite callback waits 0.2.
	const float half = duration * 0.5f;
	// Up and back down again (yoyo), so the segment does not stay enlarged.
	animationTween = platform::tween::DOScale(GetTransform(), animationScale, half);
	animationTween->SetEase(platform::tween::Ease::InOutBounce).SetLoops(2, platform::tween::LoopType::Yoyo);
	callbackTween = platform::tween::TweenSystem::Require().DelayedCall(
		half, [this, filled] { Show(filled); }, platform::tween::TweenClock::Unscaled);
	callbackTween->SetTarget(*this);
}

void ImageDiscreteBarSegment::SetSprites(std::shared_ptr<const platform::ui::Sprite> filled,
                                         std::shared_ptr<const platform::ui::Sprite> empty)
{
	spriteFilled = std::move(filled);
	spriteEmpty = std::move(empty);
}

// The pending callback captures this, so it is stopped before it can fire on a disabled segment.
void ImageDiscreteBarSegment::OnDisable()
{
	KillTweens();
}

void ImageDiscreteBarSegment::Show(bool filled)
{
	if (image)
	{
		image->SetSprite(filled ? spriteFilled : spriteEmpty);
	}
}

void ImageDiscreteBarSegment::KillTweens()
{
	// Iterates over the members' addresses, so that reset clears the members and not copies of
	// them.
	for (std::shared_ptr<platform::tween::Tween>* tween : {&animationTween, &callbackTween})
	{
		if (*tween)
		{
			(*tween)->Kill(false);
			tween->reset();
		}
	}
}

} // namespace OlvernLib::UI
