#pragma once

#include "platform/core/Handle.h"
#include "ui/framework/toolkit/ContinuousBar.h"
#include "platform/ui/Slider.h"

namespace OlvernLib::UI
{

/// A continuous bar drawn by the values of a foreground slider and an optional tint slider.
class SliderBar final : public ContinuousBar
{
public:
	void SetForegroundSlider(platform::ui::Slider* slider) { foregroundSlider = slider; }
	void SetTintSlider(platform::ui::Slider* slider) { tintSlider = slider; }

protected:
	float Foreground() const override;
	void SetForeground(float value) override;
	bool HasTint() const override { return tintSlider.IsAlive(); }
	float Tint() const override;
	void SetTint(float value) override;

private:
	platform::core::Handle<platform::ui::Slider> foregroundSlider;
	platform::core::Handle<platform::ui::Slider> tintSlider;
};

} // namespace OlvernLib::UI
