/*
 * Describes the animator to the document system and drives its three modules between their In and
 * Out states. Public calls and pointer or enable callbacks lead to Set, Animate or AnimateLoop,
 * and each of these first stops what is running through ClearTweens. CreateTweens then builds one
 * tween per enabled module that has a target, sharing the delay, duration and ease. A separate
 * sequence times the finish event, so the event does not depend on which modules took part.
 */
#include "ui/framework/toolkit/WidgetAnimator.h"

#include "platform/core/DocumentTypes.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace OlvernLib::UI
{

using platform::tween::Tween;

void WidgetAnimator::RegisterType()
{
	using platform::core::DocumentTypes;
	// A type already known to the registry ends the call here, which keeps the records and the
	// component from being registered twice.
	if (platform::runtime::TypeRegistry::Of<WidgetAnimator>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<ScaleModule>("ScaleModule", "OlvernLib.UI.WidgetAnimator.ScaleModule")
		.Field("enabled", &ScaleModule::enabled)
		.Field("targetTransform", &ScaleModule::targetTransform)
		.Field("isUniform", &ScaleModule::isUniform)
		.Field("inUniform", &ScaleModule::inUniform)
		.Field("outUniform", &ScaleModule::outUniform)
		.Field("inVector", &ScaleModule::inVector)
		.Field("outVector", &ScaleModule::outVector);
	DocumentTypes::RegisterRecord<AnchorModule>("AnchorModule", "OlvernLib.UI.WidgetAnimator.AnchorModule")
		.Field("enabled", &AnchorModule::enabled)
		.Field("targetTransform", &AnchorModule::targetTransform)
		.Field("anchorIn", &AnchorModule::anchorIn)
		.Field("anchorOut", &AnchorModule::anchorOut);
	DocumentTypes::RegisterRecord<FadeModule>("FadeModule", "OlvernLib.UI.WidgetAnimator.FadeModule")
		.Field("enabled", &FadeModule::enabled)
		.Field("targetType", &FadeModule::targetType)
		.Field("targetGraphic", &FadeModule::targetGraphic)
		.Field("graphicColorIn", &FadeModule::graphicColorIn)
		.Field("graphicColorOut", &FadeModule::graphicColorOut)
		.Field("targetCanvasGroup", &FadeModule::targetCanvasGroup)
		.Field("canvasAlphaIn", &FadeModule::canvasAlphaIn)
		.Field("canvasAlphaOut", &FadeModule::canvasAlphaOut);
	DocumentTypes::RegisterComponent<WidgetAnimator>("WidgetAnimator", "OlvernLib.UI.WidgetAnimator")
		.Field("scaleModule", &WidgetAnimator::scaleModule)
		.Field("anchorModule", &WidgetAnimator::anchorModule)
		.Field("fadeModule", &WidgetAnimator::fadeModule)
		.Field("delay", &WidgetAnimator::delay)
		.Field("duration", &WidgetAnimator::duration)
		.Field("ease", &WidgetAnimator::ease)
		.Field("animateWhenEnabled", &WidgetAnimator::animateWhenEnabled)
		.Field("oneShot", &WidgetAnimator::oneShot)
		.Field("animatePress", &WidgetAnimator::animatePress)
		.Field("presetPress", &WidgetAnimator::presetPress);
}

platform::math::Vector3 WidgetAnimator::ScaleModule::Target(bool in) const
{
	if (isUniform)
	{
		// One factor fills all three axes, so the default Out state of 0.95 gives (0.95, 0.95,
		// 0.95), and the vector fields are ignored.
		const float factor = in ? inUniform : outUniform;
		return {factor, factor, factor};
	}
	return in ? inVector : outVector;
}

void WidgetAnimator::ScaleModule::Set(bool in)
{
	if (targetTransform)
	{
		targetTransform->SetLocalScale(Target(in));
	}
}

std::shared_ptr<Tween> WidgetAnimator::ScaleModule::CreateTween(bool in, float tweenDuration)
{
	// A missing target gives nullptr, which CreateTweens skips, so the other modules still
	// animate.
	return targetTransform ? platform::tween::DOScale(*targetTransform, Target(in), tweenDuration) : nullptr;
}

void WidgetAnimator::AnchorModule::Set(bool in)
{
	if (targetTransform)
	{
		targetTransform->SetAnchoredPosition(in ? anchorIn : anchorOut);
	}
}

std::shared_ptr<Tween> WidgetAnimator::AnchorModule::CreateTween(bool in, float tweenDuration)
{
	return targetTransform ? platform::tween::DOAnchorPos(*targetTransform, in ? anchorIn : anchorOut, tweenDuration)
	                       : nullptr;
}

void WidgetAnimator::FadeModule::Set(bool in)
{
	// The target type alone picks the branch: with Graphic chosen and no graphic set, nothing
	// happens, even if a canvas group is set.
	if (targetType == TargetType::Graphic)
	{
		if (targetGraphic)
		{
			targetGraphic->SetColor(GetGraphicTargetColor(in));
		}
	}
	else if (targetCanvasGroup)
	{
		targetCanvasGroup->SetAlpha(GetCanvasTragetAlpha(in));
	}
}

std::shared_ptr<Tween> WidgetAnimator::FadeModule::CreateTween(bool in, float tweenDuration)
{
	if (targetType == TargetType::Graphic)
	{
		return targetGraphic ? platform::tween::DOColor(*targetGraphic, GetGraphicTargetColor(in), tweenDuration)
		                     : nullptr;
	}
	return targetCanvasGroup ? platform::tween::DOFade(*targetCanvasGroup, GetCanvasTragetAlpha(in), tweenDuration)
	                         : nullptr;
}

void WidgetAnimator::AnimateLoop(bool fromIn, bool reset)
{
	ClearTweens();
	CreateTweens(fromIn, reset, true);
}

void WidgetAnimator::OnPointerDown(platform::ui::PointerEventData& /*eventData*/)
{
	if (animatePress)
	{
		// Without a reset the press starts from the current state instead of jumping to In first.
		Animate(false, false);
	}
}

void WidgetAnimator::OnPointerUp(platform::ui::PointerEventData& /*eventData*/)
{
	if (animatePress)
	{
		Animate(true, false);
	}
}

void WidgetAnimator::OnEnable()
{
	// oneShotDone is recorded even while oneShot is off, so switching oneShot on later counts the
	// earlier plays.
	if (animateWhenEnabled && (!oneShot || !oneShotDone))
	{
		oneShotDone = true;
		Animate(true, true);
	}
	if (animatePress && presetPress)
	{
		// Set clears running tweens, so with animateWhenEnabled also on, the widget is placed at
		// In at once and the animation started above raises no finish event.
		Set(true);
	}
}

void WidgetAnimator::Set(bool in)
{
	ClearTweens();
	for (Module* module : Modules())
	{
		if (module->enabled)
		{
			module->Set(in);
		}
	}
}

void WidgetAnimator::Animate(bool in, bool reset)
{
	ClearTweens();
	CreateTweens(in, reset, false);
	// With no enabled module that has a target there is nothing to time, and onAnimationFinished
	// is not raised.
	if (tweens.empty())
	{
		return;
	}
	finishSequence = platform::tween::TweenSystem::Require().NewSequence();
	// The wait covers the tweens' own delay as well: a delay of 0.2 and a duration of 0.3 raise
	// the event after 0.5 seconds.
	finishSequence->AppendInterval(delay + duration);
	finishSequence->AppendCallback([this] { onAnimationFinished.Raise(); });
	finishSequence->SetTarget(*this);
}

void WidgetAnimator::CreateTweens(bool in, bool reset, bool loop)
{
	for (Module* module : Modules())
	{
		if (!module->enabled)
		{
			continue;
		}
		if (reset)
		{
			// Jumps to the opposite state before the tween exists, so an animation to In starts
			// from Out and also shows Out during the delay.
			module->Set(!in);
		}
		std::shared_ptr<Tween> tween = module->CreateTween(in, duration);
		if (!tween)
		{
			continue;
		}
		tween->SetEase(ease).SetTarget(*this);
		if (loop)
		{
			// A count of -1 repeats without end, and Yoyo plays every second pass backwards.
			tween->SetLoops(-1, platform::tween::LoopType::Yoyo);
		}
		if (delay > 0.0f)
		{
			tween->SetDelay(delay);
		}
		tweens.push_back(std::move(tween));
	}
}

void WidgetAnimator::ClearTweens()
{
	// An animation stopped early raises no finish event.
	if (finishSequence)
	{
		// Passing false drops the sequence without completing it, since completing would run the
		// callback that raises the event.
		finishSequence->Kill(false);
		finishSequence.reset();
	}
	// Moved out first: completing a tween can run callbacks that start a new animation.
	std::vector<std::shared_ptr<Tween>> running = std::move(tweens);
	// The member is empty before any callback runs, so tweens added by a callback go into the new
	// list and are not killed by the loop below.
	tweens.clear();
	for (const std::shared_ptr<Tween>& tween : running)
	{
		// Passing true completes the tween: a fade to alpha 1 stopped at 0.4 lands on 1, so the
		// next animation starts from there.
		tween->Kill(true);
	}
}

} // namespace OlvernLib::UI
