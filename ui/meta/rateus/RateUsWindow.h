#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "ui/meta/AScreen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace platform::tween
{
class Tween;
}

namespace platform::ui
{
class CanvasGroup;
}

namespace Zarnok::UI
{
class NewButton;
}

class RateUsRatingButton;

/// The rate-the-app window: five stars, a hint shown after a delay until a star is chosen, the rate, later and
/// refuse buttons, and a thank-you view after rating. Choosing a star lights the stars up to it one after another
/// and fades in the rated buttons; "rate" passes the rating on and shows the thank-you view; "later" and "refuse"
/// pass the answer on and hide the window; "close" only hides it. Main thread.
class RateUsWindow final : public Zarnok::UI::AScreen
{
public:
	/// The star at index k gives k + 1 stars.
	std::vector<platform::core::Handle<RateUsRatingButton>> _StarsButtons;
	platform::core::Handle<platform::ui::CanvasGroup> _RateState;
	platform::core::Handle<platform::ui::CanvasGroup> _TY4FeedbackState;
	platform::core::Handle<platform::ui::CanvasGroup> _RatedButtonsGroup;
	platform::core::Handle<platform::ui::CanvasGroup> _NotRatedButtonsGroup;
	platform::core::Handle<Zarnok::UI::NewButton> _RateButton;
	platform::core::Handle<Zarnok::UI::NewButton> _RateLaterButton;
	platform::core::Handle<Zarnok::UI::NewButton> _RefuseButton;
	platform::core::Handle<Zarnok::UI::NewButton> _CloseButton;
	/// Seconds of real time between lighting two stars.
	float _DelayPerStar = 0.1f;
	float _StateFadeTime = 0.3f;
	float _ButtonsGroupFadeTime = 0.3f;
	platform::core::Handle<platform::core::SceneObject> _HintObject;
	/// Seconds of game time before the hint shows.
	float _HintShowDelay = 3.0f;

	std::function<void(int32_t)> OnRate;
	std::function<void()> OnRateLater;
	std::function<void()> OnRefuse;

	void SetCallbacks(std::function<void(int32_t)> onRate, std::function<void()> onRateLater,
	                  std::function<void()> onRefuse);
	/// The rating view, or the thank-you view once rated; faded unless immediately.
	void SetState(bool rated, bool immediately);
	/// The buttons before a star is chosen, or those after; faded unless immediately.
	void SetButtonsGroupState(bool rated, bool immediately);
	/// The stars chosen so far (0 before the first choice; kept when the window is shown again).
	int32_t SelectedRating() const { return _SelectedRating; }

	void OnRateUsButtonClick(RateUsRatingButton& button);
	/// Passes the chosen rating on and shows the thank-you view; nothing before a star is chosen.
	void OnRateButtonClick();
	void OnRateLaterButtonClick();
	void OnRefuseButtonClick();
	void OnCloseButtonClick();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	platform::core::Routine ActivateHintRoutine();
	platform::core::Routine AnimateSelectionRoutine(int32_t buttonsCount);
	/// Fades lead to 1 when leadOn, else 0, and other to the opposite (or sets them at once); lead is active exactly
	/// when leadOn and other exactly when not, switched when lead's fade ends. A new switch stops the last one's fades.
	static void Switch(platform::ui::CanvasGroup* lead, bool leadOn, platform::ui::CanvasGroup* other, bool immediately,
	                   float seconds, std::vector<std::shared_ptr<platform::tween::Tween>>& fades);
	void ListenToButtons(bool listen);
	void Hide();

	platform::core::RoutineHandle _RateAnimationRoutine;
	platform::core::RoutineHandle _HintRoutine;
	int32_t _SelectedRating = 0;
	std::vector<std::shared_ptr<platform::tween::Tween>> stateFades;
	std::vector<std::shared_ptr<platform::tween::Tween>> buttonsFades;
};
