/*
 * Turns a floating text entry into a styled, animated label. OnAllocated must run before Bind,
 * because it fetches the container holding the move curve and shake settings shared by the
 * designs; everything else comes from the design copied into the entry. Bind first kills what the
 * previous use left running, then sets the starting state of text, position, scale and alpha and
 * starts only the tweens the design asks for. OnDeallocated kills them again when the widget
 * returns to its pool.
 */
#include "ui/match/markers/FloatingTextHUDMarkerWidget.h"

#include "libs/utils/D.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextsDesignsContainer.h"
#include "ui/match/markers/MarkerServices.h"
#include "ui/match/markers/MarkerTweens.h"

namespace Zarnok::UI
{

using platform::math::Vector2;
using platform::math::Vector3;

void FloatingTextHUDMarkerWidget::OnAllocated()
{
	desings = ResolveDesign<FloatingTextsDesignsContainer>();
}

void FloatingTextHUDMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	const auto* floating = dynamic_cast<const FloatingTextHUDMarkerEntry*>(&entry);
	D::Assert(floating != nullptr, "FloatingTextHUDMarkerWidget: the entry is not a floating text");
	D::Assert(desings != nullptr, "FloatingTextHUDMarkerWidget: bound before its pool allocated it");
	platform::ui::Text* field = textField.Get();
	platform::ui::RectTransform* pivot = transformPivot.Get();
	platform::ui::RectTransform* shaken = shakePivot.Get();
	D::Assert(field != nullptr && pivot != nullptr && shaken != nullptr,
	          "FloatingTextHUDMarkerWidget: the template sets no textField, transformPivot or shakePivot");
	// A reused widget may still have tweens running on these same pivots and text, which would
	// fight the values set below.
	KillTweens();
	const FloatingTextDesign& design = floating->design;
	const float duration = design.animationDuration;

	field->SetText(floating->text);
	field->SetColor(design.color);
	field->SetMaterialName(design.material);

	// The rise is centred on the marker's place: a rect 40 high moves the pivot from -20 to 20.
	// Without the move it rests at 0.
	const float halfHeight = Transform().GetRect().height * 0.5f;
	pivot->SetAnchoredPosition({0.0f, design.animateMove ? -halfHeight : 0.0f});
	if (design.animateMove)
	{
		moveTween = platform::tween::DOAnchorPosY(*pivot, halfHeight, duration);
		moveTween->SetEase(desings->moveCurve);
	}

	if (design.animateFade)
	{
		// Set after SetColor so the fade's starting alpha is the one that remains. A curve value
		// of 0.25 at time 0 and a colour alpha of 0.8 start at 0.2 and end at 0.8.
		field->SetAlpha(design.fadeCurve.Evaluate(0.0f) * design.color.a);
		fadeTween = platform::tween::DOFade(*field, design.color.a, duration);
		fadeTween->SetEase(design.fadeCurve);
	}
	else
	{
		field->SetAlpha(1.0f);
	}

	pivot->SetLocalScale(Vector3::One() * (design.animateScale ? design.ScaleMin() : 1.0f));
	if (design.animateScale)
	{
		scaleTween = platform::tween::DOScale(*pivot, design.ScaleMax(), duration);
		scaleTween->SetEase(design.scaleCurve);
	}

	// The shake has a pivot of its own because the move tween already writes the other pivot's
	// anchored position. Resetting it clears any offset left by a shake killed midway.
	shaken->SetAnchoredPosition(Vector2{0.0f, 0.0f});
	if (design.animateShake)
	{
		platform::tween::ShakeOptions shake;
		shake.Strength = {desings->shakeStrength, desings->shakeStrength, 0.0f};
		shake.Vibrato = desings->shakeVibrato;
		shake.Randomness = desings->shakeRandomness;
		shake.Snapping = false;
		shake.FadeOut = true;
		shake.Mode = platform::tween::ShakeRandomnessMode::Full;
		shakeTween = platform::tween::DOShakeAnchorPos(*shaken, duration, shake);
	}
}

std::array<std::shared_ptr<platform::tween::Tween>, 4> FloatingTextHUDMarkerWidget::Tweens() const
{
	return {moveTween, scaleTween, shakeTween, fadeTween};
}

void FloatingTextHUDMarkerWidget::KillTweens()
{
	KillTween(moveTween);
	KillTween(scaleTween);
	KillTween(shakeTween);
	KillTween(fadeTween);
}

} // namespace Zarnok::UI
