/*
 * Drives the look of one star and forwards its button click. Display and AnimateSelection both
 * kill the running tweens first, so the latest call decides the look.
 */
#include "ui/meta/rateus/RateUsRatingButton.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void RateUsRatingButton::AnimateSelection()
{
	KillTweens();
	if (_Image)
	{
		_ColorTweener = platform::tween::DOColor(*_Image, _OnColor, _Duration);
	}
	if (_ImageTransform)
	{
		auto scale = platform::tween::DOScale(*_ImageTransform, _OnScale, _Duration);
		// The unscaled clock lets the star grow even while game time is stopped.
		scale->SetClock(platform::tween::TweenClock::Unscaled);
		_ScaleTweener = std::move(scale);
	}
}

void RateUsRatingButton::Awake()
{
	// Without a rect of its own the star scales the image's; this must be settled before the first
	// Display or animation.
	if (!_ImageTransform && _Image)
	{
		_ImageTransform = platform::ui::RectOf(_Image->Object());
	}
	if (_Button)
	{
		_Button->OnClick().AddListener(platform::runtime::BindMethod<&RateUsRatingButton::OnButtonClick>(this));
	}
}

void RateUsRatingButton::OnDestroy()
{
	KillTweens();
	if (_Button)
	{
		_Button->OnClick().RemoveAllListeners();
	}
}

void RateUsRatingButton::Display(const platform::math::Color& color)
{
	// A tween left running would overwrite the colour and scale set below.
	KillTweens();
	if (_ImageTransform)
	{
		_ImageTransform->SetLocalScale(platform::math::Vector3::One());
	}
	if (_Image)
	{
		_Image->SetColor(color);
	}
}

void RateUsRatingButton::KillTweens()
{
	// Iterating over addresses makes reset clear the members themselves, not copies.
	for (std::shared_ptr<platform::tween::Tween>* tween : {&_ColorTweener, &_ScaleTweener})
	{
		if (*tween != nullptr)
		{
			(*tween)->Kill(false);
			tween->reset();
		}
	}
}
