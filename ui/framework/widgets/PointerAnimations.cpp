/*
 * Scales a control while it is pressed and back on release. Pointer events pass the
 * ReactOnPointerEvents check, then AnimateDown or AnimateUp checks Interactable and starts a tween
 * through ScaleTo. Awake must run first, since it picks the transform and records startScale.
 */
#include "ui/framework/widgets/PointerAnimations.h"

#include "platform/tween/TransformTweens.h"

namespace Zarnok::UI
{

void PointerAnimations::AnimateDown()
{
	if (Interactable)
	{
		const platform::math::Vector3 press = PressAnimationInfo.Scale;
		// Based on startScale, not the current scale, so quick repeated presses do not add up: a
		// start of 2 and a press of 0.9 give 1.8 each time.
		ScaleTo({startScale.x * press.x, startScale.y * press.y, startScale.z * press.z});
	}
}

void PointerAnimations::AnimateUp()
{
	if (Interactable)
	{
		ScaleTo(startScale);
	}
}

void PointerAnimations::OnPointerDown(platform::ui::PointerEventData& /*eventData*/)
{
	if (ReactOnPointerEvents)
	{
		AnimateDown();
	}
}

void PointerAnimations::OnPointerUp(platform::ui::PointerEventData& /*eventData*/)
{
	if (ReactOnPointerEvents)
	{
		AnimateUp();
	}
}

void PointerAnimations::Awake()
{
	rectTransform = overridedRectTransform ? static_cast<platform::core::Transform*>(overridedRectTransform.Get())
	                                       : &GetTransform();
	startScale = rectTransform->LocalScale();
}

void PointerAnimations::ScaleTo(platform::math::Vector3 scale)
{
	if (tween)
	{
		// Two live tweens would both write the scale. The old one is killed without completing, so
		// the new one carries on from the scale reached.
		tween->Kill(false);
	}
	tween = platform::tween::DOScale(*rectTransform, scale, PressAnimationInfo.Time);
}

} // namespace Zarnok::UI
