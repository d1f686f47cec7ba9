#include "ui/framework/widgets/WarningMessageWidget.h"

#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"

#include <cmath>

namespace Zarnok::UI
{

void WarningMessageWidget::SetFontSize(float size)
{
	if (platform::ui::Text* text = Label())
	{
		text->SetFontSize(static_cast<int>(std::lround(size)));
	}
}

void WarningMessageWidget::Play()
{
	platform::ui::Text* text = Label();
	// Each stage pulses from the rest scale, whatever scale the last one was cut at.
	GetTransform().SetLocalScale(platform::math::Vector3::One());
	std::shared_ptr<platform::tween::Sequence> run = platform::tween::TweenSystem::Require().NewSequence();
	run->SetTarget(*this);
	if (playIn && text != nullptr)
	{
		if (resetColor)
		{
			text->SetAlpha(0.0f);
		}
		auto fadeIn = platform::tween::DOFade(*text, 1.0f, durationIn);
		fadeIn->SetEase(inColorEase);
		run->Append(fadeIn);
	}
	// A yoyo pair of loops is one pulse out and back; an odd count ends at the largest scale.
	const int pulses = scalePeriod > 0.0f ? static_cast<int>(durationStay / scalePeriod) : 0;
	if (pulses > 0)
	{
		auto pulse = platform::tween::DOScale(GetTransform(), stayMaxScale, scalePeriod);
		pulse->SetLoops(pulses, platform::tween::LoopType::Yoyo).SetEase(stayScaleEase);
		run->Append(pulse);
	}
	if (playOut && text != nullptr)
	{
		auto fadeOut = platform::tween::DOFade(*text, 0.0f, durationOut);
		fadeOut->SetEase(outColorEase);
		run->Append(fadeOut);
	}
	SetSequence(std::move(run));
}

} // namespace Zarnok::UI
