#pragma once

#include "platform/core/Handle.h"
#include "ui/framework/CanvasGroupFader.h"

namespace platform::ui
{
class CameraBlur;
}

namespace Zarnok::UI
{

/// A pop-up background that blurs the picture behind a dialog instead of dimming it: its fade value drives the
/// blur of the world camera of the canvas at the root of its hierarchy (the camera's CameraBlur, added when
/// missing). Above 0.5 the blur is blurCoeff x value over two passes, otherwise blurCoeff x 2 x value over one;
/// the canvas group's alpha is left alone. The blur is on exactly while the background's object is. Main thread.
class PopUpBackgroundAnim final : public CanvasGroupFader
{
public:
	float blurCoeff = 4.0f;

	void SetPopupBackgroundState(bool active) override;
	float CurrentAlpha() const override { return currentValue; }
	void SetCurrentAlpha(float value) override;
	/// The blur it drives; null before it started or without a camera.
	platform::ui::CameraBlur* Blur() const { return blur.Get(); }

protected:
	void Start() override;

private:
	platform::core::Handle<platform::ui::CameraBlur> blur;
	float currentValue = 0.0f;
};

} // namespace Zarnok::UI
