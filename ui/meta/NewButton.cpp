/*
 * Turns selection states into short scale and alpha tweens and passes clicks on to listeners.
 * Pointer clicks, submits and direct calls all go through Press, which checks that the button is
 * active and interactable. DoStateTransition picks the look for a state, TweenTo animates towards
 * it and Recolour sets fixed colours at once. stateTweens holds the tweens of the latest look so
 * that the next one can stop them first.
 */
#include "ui/meta/NewButton.h"

#include "platform/core/DocumentTypes.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Text.h"

namespace Zarnok::UI
{

void NewButton::RegisterTypes()
{
	// The static's initializer runs on the first call only, so repeated calls register nothing
	// twice.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		DocumentTypes::RegisterRecord<BGColors>("BGColors", "Zarnok.UI.BGColors")
			.Field("Primary", &BGColors::Primary)
			.Field("Disabled", &BGColors::Disabled);
		DocumentTypes::RegisterComponent<NewButton>("NewButton", "Zarnok.UI.NewButton")
			.Base<platform::ui::Selectable>()
			.Field("m_TargetGraphics", &NewButton::targetGraphics)
			.Field("m_OverrideColors", &NewButton::overrideColors)
			.Field("m_BGColors", &NewButton::bgColors);
		return true;
	}();
	(void)registered;
}

void NewButton::Press()
{
	if (CanPress())
	{
		onClick.Invoke();
	}
}

void NewButton::OnPointerDown(platform::ui::PointerEventData& eventData)
{
	Selectable::OnPointerDown(eventData);
	if (CanPress())
	{
		onClickSound.Raise();
	}
}

void NewButton::OnPointerClick(platform::ui::PointerEventData& eventData)
{
	if (eventData.Button == platform::ui::PointerButton::Left)
	{
		Press();
	}
}

void NewButton::OnSubmit()
{
	Press();
	// Checked again because a click listener run by Press may have disabled or deactivated the
	// button.
	if (CanPress())
	{
		// A submit has no pointer press or release, so the pressed look is shown by hand and the
		// routine ends it.
		DoStateTransition(SelectionState::Pressed, false);
		StartRoutine(ShowStateAfterFade());
	}
}

platform::core::Routine NewButton::ShowStateAfterFade()
{
	co_await platform::core::WaitRealSeconds{Colors().FadeDuration};
	// The state is read after the wait, so a button disabled meanwhile gets its disabled look, not
	// an outdated one.
	DoStateTransition(CurrentSelectionState(), false);
}

void NewButton::DoStateTransition(SelectionState newState, bool /*instant*/)
{
	switch (newState)
	{
		case SelectionState::Normal:
			TweenTo(1.0f, 1.0f);
			if (overrideColors)
			{
				Recolour(bgColors.Primary);
			}
			break;
		case SelectionState::Pressed:
			TweenTo(PressedScale, PressedAlpha);
			break;
		case SelectionState::Selected:
			TweenTo(1.0f, 1.0f);
			break;
		case SelectionState::Disabled:
			if (overrideColors)
			{
				Recolour(bgColors.Disabled);
			}
			break;
		case SelectionState::Highlighted:
			break;
	}
}

void NewButton::TweenTo(float scale, float alpha)
{
	for (const std::shared_ptr<platform::tween::Tween>& tween : stateTweens)
	{
		// Left running, an old fade to 0.7 and a new one to 1 would both write the same alpha.
		tween->Kill(false);
	}
	stateTweens.clear();
	if (platform::tween::TweenSystem::Current() == nullptr)
	{
		return;
	}
	// Depth stays 1: a zero z scale would flatten child 3D content and break inverse transforms.
	stateTweens.push_back(platform::tween::DOScale(GetTransform(), {scale, scale, 1.0f}, StateTweenSeconds));
	for (const platform::core::Handle<platform::ui::Graphic>& graphic : targetGraphics)
	{
		if (graphic.Get() != nullptr)
		{
			stateTweens.push_back(platform::tween::DOFade(*graphic, alpha, StateTweenSeconds));
		}
	}
}

void NewButton::Recolour(const platform::math::Color& color) const
{
	for (const platform::core::Handle<platform::ui::Graphic>& graphic : targetGraphics)
	{
		if (platform::ui::Graphic* target = graphic.Get())
		{
			target->SetColor(dynamic_cast<platform::ui::Text*>(target) != nullptr ? platform::math::Color::White()
			                                                                       : color);
		}
	}
}

} // namespace Zarnok::UI
