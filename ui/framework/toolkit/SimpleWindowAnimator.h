#pragma once

#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/framework/toolkit/Window.h"

#include <memory>

namespace platform::tween
{
class Tween;
}

namespace OlvernLib::UI
{

/// Fades a canvas group in (0.6 s, InFlash) on show and out (0.3 s, OutFlash) on hide.
class SimpleWindowAnimator final : public WindowAnimator
{
public:
	void SetCanvasGroup(platform::ui::CanvasGroup* value) { canvasGroup = value; }
	void SetFadeIn(float duration, platform::tween::Ease ease);
	void SetFadeOut(float duration, platform::tween::Ease ease);

	/// Both read true exactly while a fade exists and plays.
	bool IsAnimatingShow() const override { return IsFading(); }
	void AnimateShow() override;
	bool IsAnimatingHide() const override { return IsFading(); }
	void AnimateHide() override;

private:
	bool IsFading() const;
	void Fade(float alpha, float duration, platform::tween::Ease ease, Event<>& finished);

	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	std::shared_ptr<platform::tween::Tween> tween;
	float fadeInDuration = 0.6f;
	platform::tween::Ease fadeInEase = platform::tween::Ease::InFlash;
	float fadeOutDuration = 0.3f;
	platform::tween::Ease fadeOutEase = platform::tween::Ease::OutFlash;
};

} // namespace OlvernLib::UI
