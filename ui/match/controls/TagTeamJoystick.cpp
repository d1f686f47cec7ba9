/*
 * Adds dimming, a background resize and a drifting base to the joystick by wrapping its pointer
 * and frame handlers. The base class still does the capture and computes the value; this code
 * reads its overdraft to move the base, then lets it place the handle again.
 */
#include "ui/match/controls/TagTeamJoystick.h"

#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Zarnok::UI
{

void TagTeamJoystick::SetJoystickActive(bool active)
{
	if (platform::ui::CanvasGroup* group = canvasGroup.Get())
	{
		group->SetAlpha(active ? 1.0f : disabledAlpha);
	}
}

void TagTeamJoystick::AnimateExpand()
{
	AnimateBackground({bgMaxSize, bgMaxSize}, bgExpandAnimateTime, bgExpandAnimateEase);
}

void TagTeamJoystick::AnimateCollapse()
{
	AnimateBackground(bgStartSize, bgCollapseAnimateTime, bgCollapseAnimateEase);
}

void TagTeamJoystick::AnimateBackground(platform::math::Vector2 size, float duration, platform::tween::Ease ease)
{
	platform::ui::RectTransform* background = bg.Get();
	if (background == nullptr)
	{
		return;
	}
	// One tween at a time may drive the size, so a quick release replaces an unfinished expansion.
	if (bgTween != nullptr)
	{
		bgTween->Kill(false);
	}
	bgTween = platform::tween::DOSizeDelta(*background, size, duration);
	bgTween->SetEase(ease);
}

void TagTeamJoystick::OnPointerDown(platform::ui::PointerEventData& eventData)
{
	JoystickWidget::OnPointerDown(eventData);
	if (animate)
	{
		AnimateExpand();
	}
}

void TagTeamJoystick::OnPointerUp(platform::ui::PointerEventData& eventData)
{
	JoystickWidget::OnPointerUp(eventData);
	if (animate)
	{
		AnimateCollapse();
	}
}

void TagTeamJoystick::Start()
{
	if (const platform::ui::RectTransform* background = bg.Get())
	{
		// AnimateCollapse returns to this size, whatever the background's size is later.
		bgStartSize = background->SizeDelta();
	}
}

void TagTeamJoystick::OnDisable()
{
	if (bgTween != nullptr)
	{
		bgTween->Kill(false);
		bgTween = nullptr;
	}
	JoystickWidget::OnDisable();
}

void TagTeamJoystick::Update()
{
	if (OffsetOverdraft() > 0.0f)
	{
		// Overdraft 0.5 with a speed of 200 and a full value to the right moves the base 100 px
		// per second to the right. The base Update below then measures again, so the drift slows
		// as the gap closes. The base stays put when moveContainer is false.
		const platform::math::Vector2 pull =
			Value() * OffsetOverdraft() * platform::core::Time::DeltaTime() * overdraftSpeed;
		SetJoystickWorldCenter(JoystickWorldCenter() + platform::math::Vector3{pull, 0.0f});
	}
	JoystickWidget::Update();
}

} // namespace Zarnok::UI
