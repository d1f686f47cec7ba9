/*
 * Builds one message's life as a tween sequence of three fades on the label, whose completion
 * calls Stop. The sequence is handed to the base class once it is fully assembled.
 */
#include "ui/match/notifications/NotificationMessageWidget.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"

namespace Zarnok::UI
{

void NotificationMessageWidget::Play()
{
	platform::ui::Text* text = Label();
	if (text == nullptr)
	{
		return;
	}
	// A widget reused from the pool may keep the alpha of its last run, so the start value is set
	// explicitly.
	text->SetAlpha(0.0f);
	std::shared_ptr<platform::tween::Sequence> run = platform::tween::TweenSystem::Require().NewSequence();
	run->SetTarget(*this);
	auto fadeIn = platform::tween::DOFade(*text, 1.0f, durationIn);
	fadeIn->SetEase(platform::tween::Ease::InFlash);
	run->Append(fadeIn);
	// A fade from 1 to 1 changes nothing visible and serves as the wait; with the defaults it
	// spans 0.3 s to 3.0 s.
	auto hold = platform::tween::DOFade(*text, 1.0f, durationStay);
	hold->SetEase(platform::tween::Ease::Linear);
	run->Append(hold);
	auto fadeOut = platform::tween::DOFade(*text, 0.0f, durationOut);
	fadeOut->SetEase(platform::tween::Ease::OutFlash);
	run->Append(fadeOut);
	run->OnComplete([this] { Stop(); });
	SetSequence(std::move(run));
}

} // namespace Zarnok::UI
