/*
 * Runs the rating dialog from the first star to the answer. Enabling the window connects the
 * buttons, resets both views at once and starts the hint's timer. A star click stores the rating
 * and starts the lighting routine, which also fades in the rated buttons; the rate button then
 * hands the rating to the callback and fades to the thank-you view. Both view changes go through
 * Switch, each with its own list of fades, so one doesn't stop the other's.
 */
#include "ui/meta/rateus/RateUsWindow.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/rateus/RateUsRatingButton.h"

#include <algorithm>
#include <utility>

using platform::runtime::BindMethod;

// Replaces all three callbacks. An empty one is skipped at its button, which still changes or
// hides the view.
void RateUsWindow::SetCallbacks(std::function<void(int32_t)> onRate, std::function<void()> onRateLater,
                                std::function<void()> onRefuse)
{
	OnRate = std::move(onRate);
	OnRateLater = std::move(onRateLater);
	OnRefuse = std::move(onRefuse);
}

void RateUsWindow::SetState(bool rated, bool immediately)
{
	// The rating view leads, hence the negation: rated = true fades _RateState to 0 and
	// _TY4FeedbackState to 1.
	Switch(_RateState.Get(), !rated, _TY4FeedbackState.Get(), immediately, _StateFadeTime, stateFades);
}

void RateUsWindow::SetButtonsGroupState(bool rated, bool immediately)
{
	Switch(_RatedButtonsGroup.Get(), rated, _NotRatedButtonsGroup.Get(), immediately, _ButtonsGroupFadeTime,
	       buttonsFades);
}

void RateUsWindow::Switch(platform::ui::CanvasGroup* lead, bool leadOn, platform::ui::CanvasGroup* other,
                          bool immediately, float seconds, std::vector<std::shared_ptr<platform::tween::Tween>>& fades)
{
	// Fades of the previous switch must go first, or two tweens would drive the same alpha and an
	// old completion could set the wrong group active.
	for (const std::shared_ptr<platform::tween::Tween>& fade : fades)
	{
		fade->Kill(false);
	}
	fades.clear();
	// The completion runs later, when a group may already be destroyed, so it holds handles it can
	// test instead of raw pointers.
	const platform::core::Handle<platform::ui::CanvasGroup> leadHandle(lead);
	const platform::core::Handle<platform::ui::CanvasGroup> otherHandle(other);
	const auto activate = [leadHandle, otherHandle, leadOn]
	{
		if (leadHandle)
		{
			leadHandle->Object().SetActive(leadOn);
		}
		if (otherHandle)
		{
			otherHandle->Object().SetActive(!leadOn);
		}
	};
	const float leadAlpha = leadOn ? 1.0f : 0.0f;
	if (immediately)
	{
		if (lead != nullptr)
		{
			lead->SetAlpha(leadAlpha);
		}
		if (other != nullptr)
		{
			other->SetAlpha(1.0f - leadAlpha);
		}
		activate();
		return;
	}
	if (lead != nullptr)
	{
		auto fade = platform::tween::DOFade(*lead, leadAlpha, seconds);
		// The active flags of both groups hang on the lead's fade alone; without a lead they
		// change at once, below.
		fade->OnComplete(activate);
		fades.push_back(std::move(fade));
	}
	else
	{
		activate();
	}
	if (other != nullptr)
	{
		fades.push_back(platform::tween::DOFade(*other, 1.0f - leadAlpha, seconds));
	}
}

void RateUsWindow::OnRateUsButtonClick(RateUsRatingButton& button)
{
	// An earlier choice's routine would go on lighting its stars, and the hint would still appear
	// after a choice.
	StopRoutine(_RateAnimationRoutine);
	StopRoutine(_HintRoutine);
	const auto found = std::find_if(_StarsButtons.begin(), _StarsButtons.end(),
	                                [&button](const auto& star) { return star.Get() == &button; });
	if (found == _StarsButtons.end())
	{
		return;
	}
	// The star at index 3 gives a rating of 4.
	_SelectedRating = static_cast<int32_t>(found - _StarsButtons.begin()) + 1;
	// Going from five stars to two must not leave the upper three lit.
	for (const platform::core::Handle<RateUsRatingButton>& star : _StarsButtons)
	{
		if (star)
		{
			star->DisplayAsDeselected();
		}
	}
	if (_RateButton)
	{
		_RateButton->SetInteractable(true);
	}
	_RateAnimationRoutine = StartRoutine(AnimateSelectionRoutine(_SelectedRating));
	if (_HintObject)
	{
		_HintObject->SetActive(false);
	}
}

void RateUsWindow::OnRateButtonClick()
{
	// Without a chosen star there is no rating to record.
	if (_SelectedRating < 1)
	{
		return;
	}
	if (OnRate)
	{
		OnRate(_SelectedRating);
	}
	SetState(true, false);
}

void RateUsWindow::OnRateLaterButtonClick()
{
	if (OnRateLater)
	{
		OnRateLater();
	}
	Hide();
}

void RateUsWindow::OnRefuseButtonClick()
{
	if (OnRefuse)
	{
		OnRefuse();
	}
	Hide();
}

void RateUsWindow::OnCloseButtonClick()
{
	Hide();
}

void RateUsWindow::OnEnable()
{
	AScreen::OnEnable();
	ListenToButtons(true);
	for (const platform::core::Handle<RateUsRatingButton>& star : _StarsButtons)
	{
		if (star)
		{
			star->DisplayAsDeselected();
		}
	}
	if (_RateButton)
	{
		// The rating survives hiding, so the button starts enabled if a star was chosen in an
		// earlier showing.
		_RateButton->SetInteractable(_SelectedRating > 0);
	}
	// Set without a fade, as the last showing may have ended on the thank-you view.
	SetState(false, true);
	SetButtonsGroupState(false, true);
	_HintRoutine = StartRoutine(ActivateHintRoutine());
}

void RateUsWindow::OnDisable()
{
	AScreen::OnDisable();
	ListenToButtons(false);
}

// Called with true on enable and false on disable, so that handlers don't pile up over repeated
// showings. The four buttons drop all their listeners, including ones added elsewhere; the stars
// drop just this window's.
void RateUsWindow::ListenToButtons(bool listen)
{
	const std::pair<platform::core::Handle<Zarnok::UI::NewButton>*, platform::ui::UIEvent<>::Listener> buttons[] = {
		{&_RateButton, BindMethod<&RateUsWindow::OnRateButtonClick>(this)},
		{&_RateLaterButton, BindMethod<&RateUsWindow::OnRateLaterButtonClick>(this)},
		{&_RefuseButton, BindMethod<&RateUsWindow::OnRefuseButtonClick>(this)},
		{&_CloseButton, BindMethod<&RateUsWindow::OnCloseButtonClick>(this)},
	};
	for (const auto& [button, handler] : buttons)
	{
		if (!*button)
		{
			continue;
		}
		if (listen)
		{
			(*button)->OnClick().AddListener(handler);
		}
		else
		{
			(*button)->OnClick().RemoveAllListeners();
		}
	}
	const auto onStar = BindMethod<&RateUsWindow::OnRateUsButtonClick>(this);
	for (const platform::core::Handle<RateUsRatingButton>& star : _StarsButtons)
	{
		if (star)
		{
			// The cast gives both branches the type void, as the conditional operator needs.
			listen ? star->OnClick.Add(onStar) : (void)star->OnClick.Remove(onStar);
		}
	}
}

void RateUsWindow::Hide()
{
	if (flow != nullptr)
	{
		flow->Hide("RateUsWindow");
	}
}

platform::core::Routine RateUsWindow::ActivateHintRoutine()
{
	if (_HintObject)
	{
		_HintObject->SetActive(false);
	}
	co_await platform::core::WaitSeconds{_HintShowDelay};
	// The handle is tested again because the object may have gone during the wait.
	if (_HintObject)
	{
		_HintObject->SetActive(true);
	}
}

platform::core::Routine RateUsWindow::AnimateSelectionRoutine(int32_t buttonsCount)
{
	// The clamp keeps a count of 0 from turning into a huge unsigned index.
	for (size_t index = static_cast<size_t>(std::max(buttonsCount - 1, 0)); index < _StarsButtons.size(); ++index)
	{
		if (_StarsButtons[index])
		{
			_StarsButtons[index]->DisplayAsDeselected();
		}
	}
	SetButtonsGroupState(true, false);
	// For a rating of 3 and the default delay, stars 0, 1 and 2 start lighting at about 0, 0.1 and
	// 0.2 seconds. An empty handle still takes its delay, which keeps the rhythm even.
	for (int32_t index = 0; index < buttonsCount && static_cast<size_t>(index) < _StarsButtons.size(); ++index)
	{
		if (_StarsButtons[static_cast<size_t>(index)])
		{
			_StarsButtons[static_cast<size_t>(index)]->AnimateSelection();
		}
		co_await platform::core::WaitRealSeconds{_DelayPerStar};
	}
}
