/*
 * Builds the tweens behind five UI effects: alpha, scale, shine, shake and particles. Each
 * CreateTween resolves its target handle first and returns nullptr when the target is missing, so
 * callers must accept a null tween. Alpha and scale write their start value in SetupPlay, apart
 * from CreateTween, while shine writes its own inside CreateTween. Alpha, scale and shine pass the
 * tween through Eased; shake and particles return theirs as made.
 */
#include "ui/framework/tweeners/GenericTweeners.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticles.h"
#include "platform/ui/UIEffects.h"

namespace Zarnok::UI
{

void GenericAlphaTweener::SetupPlay()
{
	if (platform::ui::CanvasGroup* group = targetCanvasGroup.Get())
	{
		group->SetAlpha(fromAlpha);
	}
	if (platform::ui::Graphic* graphic = targetGraphic.Get())
	{
		graphic->SetAlpha(fromAlpha);
	}
}

std::shared_ptr<platform::tween::Tween> GenericAlphaTweener::CreateTween()
{
	// There is no fallback between the targets: with Graphic chosen and only a canvas group set,
	// the result is nullptr.
	if (targetType == TargetType::Graphic)
	{
		platform::ui::Graphic* graphic = targetGraphic.Get();
		return graphic != nullptr ? Eased(platform::tween::DOFade(*graphic, toAlpha, duration)) : nullptr;
	}
	platform::ui::CanvasGroup* group = targetCanvasGroup.Get();
	return group != nullptr ? Eased(platform::tween::DOFade(*group, toAlpha, duration)) : nullptr;
}

void GenericScaleTweener::SetupPlay()
{
	if (platform::ui::RectTransform* rect = pivot.Get())
	{
		// CreateTween tests the same flag, so start and end come from the same pair of fields,
		// scalars or vectors.
		rect->SetLocalScale(isUniform ? platform::math::Vector3{fromScaleScalar, fromScaleScalar, fromScaleScalar}
		                              : fromScaleVector);
	}
}

std::shared_ptr<platform::tween::Tween> GenericScaleTweener::CreateTween()
{
	platform::ui::RectTransform* rect = pivot.Get();
	if (rect == nullptr)
	{
		return nullptr;
	}
	return Eased(isUniform ? platform::tween::DOScale(*rect, toScaleScalar, duration)
	                       : platform::tween::DOScale(*rect, toScaleVector, duration));
}

std::shared_ptr<platform::tween::Tween> GenericShineTweener::CreateTween()
{
	platform::ui::UIShine* shine = shiner.Get();
	if (shine == nullptr)
	{
		return nullptr;
	}
	// To receives a getter but no start value, so the factor has to stand at valueSpan.x
	// beforehand.
	shine->SetFactor(valueSpan.x);
	// The lambdas hold a handle, not the raw pointer, so once the shine is destroyed they read 0
	// and write nothing.
	const platform::core::Handle<platform::ui::UIShine> target = shine;
	auto made = platform::tween::TweenSystem::Require().To<float>([target] { return target ? target->Factor() : 0.0f; },
	                                                              [target](float value)
	                                                              {
																	  if (platform::ui::UIShine* alive = target.Get())
																	  {
																		  alive->SetFactor(value);
																	  }
																  },
	                                                              valueSpan.y, duration);
	made->SetTarget(*shine);
	return Eased(made);
}

std::shared_ptr<platform::tween::Tween> GenericShakeTweener::CreateTween()
{
	platform::ui::RectTransform* rect = pivot.Get();
	if (rect == nullptr)
	{
		return nullptr;
	}
	platform::tween::ShakeOptions options;
	// Equal strength on x and y and none on z keeps the shake in the canvas plane.
	options.Strength = {strength, strength, 0.0f};
	options.Vibrato = vibrato;
	options.Randomness = randomness;
	options.Snapping = snapping;
	options.FadeOut = fadeOut;
	options.Mode = randomnessMode;
	return platform::tween::DOShakeAnchorPos(*rect, duration, options);
}

std::shared_ptr<platform::tween::Tween> GenericParticlesTweener::CreateTween()
{
	platform::ui::UIParticles* emitter = particles.Get();
	if (emitter == nullptr)
	{
		return nullptr;
	}
	std::shared_ptr<platform::tween::Sequence> sequence = platform::tween::TweenSystem::Require().NewSequence();
	// The callback copies the handle and checks it again, because the emitter can disappear
	// between building the sequence and playing it.
	sequence->AppendCallback([handle = particles]
	                         {
								 if (platform::ui::UIParticles* live = handle.Get())
								 {
									 live->Play();
								 }
							 });
	// The callback takes no time, so this interval gives the sequence its length. The duration is
	// read now; later changes to the settings do not alter this sequence.
	sequence->AppendInterval(emitter->GetSettings().duration);
	return sequence;
}

void GenericParticlesTweener::Stop()
{
	UITweener::Stop();
	// Nothing in the sequence stops the emitter, so it is stopped here separately.
	if (platform::ui::UIParticles* emitter = particles.Get())
	{
		emitter->Stop();
	}
}

} // namespace Zarnok::UI
