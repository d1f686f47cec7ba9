/*
 * Maps the bar's foreground and tint values straight onto two sliders; a slider that is not set or
 * no longer alive reads as 0 and ignores writes.
 */
#include "ui/framework/toolkit/SliderBar.h"

#include "platform/ui/Slider.h"

namespace OlvernLib::UI
{

float SliderBar::Foreground() const
{
	return foregroundSlider ? foregroundSlider->Value() : 0.0f;
}

void SliderBar::SetForeground(float value)
{
	if (foregroundSlider)
	{
		foregroundSlider->SetValue(value);
	}
}

float SliderBar::Tint() const
{
	return tintSlider ? tintSlider->Value() : 0.0f;
}

void SliderBar::SetTint(float value)
{
	if (tintSlider)
	{
		tintSlider->SetValue(value);
	}
}

} // namespace OlvernLib::UI
