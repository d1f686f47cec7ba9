#pragma once

#include "platform/tween/Ease.h"
#include "ui/framework/toolkit/Bar.h"

#include <memory>

namespace platform::tween
{
class Sequence;
}

namespace OlvernLib::UI
{

/// A bar with a foreground layer and an optional tint layer behind it. An animated drop moves the foreground at once
/// and slides the tint after it; a rise moves the tint at once and slides the foreground up, so a change stays
/// readable. Starting a fill (or disabling the bar) first completes the running animation. Subclasses say what a
/// layer is (image fill amount, slider value).
class ContinuousBar : public Bar
{
public:
	void FillImmediate(float fill) override;
	void FillAnimated(float fill, float duration, float delay) override;

	platform::tween::Ease IncreaseEase() const { return increaseEase; }
	void SetIncreaseEase(platform::tween::Ease value) { increaseEase = value; }
	platform::tween::Ease DecreaseEase() const { return decreaseEase; }
	void SetDecreaseEase(platform::tween::Ease value) { decreaseEase = value; }

protected:
	void OnDisable() override;

	virtual float Foreground() const = 0;
	virtual void SetForeground(float value) = 0;
	virtual bool HasTint() const = 0;
	virtual float Tint() const = 0;
	virtual void SetTint(float value) = 0;

private:
	void CompleteAnimation();

	std::shared_ptr<platform::tween::Sequence> animationSequence;
	platform::tween::Ease increaseEase = platform::tween::Ease::InFlash;
	platform::tween::Ease decreaseEase = platform::tween::Ease::OutFlash;
	float lastFill = 0.0f;
};

} // namespace OlvernLib::UI
