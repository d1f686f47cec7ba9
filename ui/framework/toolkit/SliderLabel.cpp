/*
 * Mirrors a slider's range and value into up to three labels, listening to the slider between
 * enable and disable. The minimum and maximum are written once per enable, while the current value
 * follows each change the slider reports.
 */
#include "ui/framework/toolkit/SliderLabel.h"

#include "platform/ui/Slider.h"
#include "ui/framework/toolkit/ValueLabel.h"

namespace OlvernLib::UI
{

void SliderLabel::SetLabels(ValueLabel* current, ValueLabel* minimum, ValueLabel* maximum)
{
	crntValueLabel = current;
	minValueLabel = minimum;
	maxValueLabel = maximum;
}

void SliderLabel::OnEnable()
{
	if (!slider)
	{
		return;
	}
	if (minValueLabel)
	{
		minValueLabel->DisplayImmediate(slider->MinValue());
	}
	if (maxValueLabel)
	{
		maxValueLabel->DisplayImmediate(slider->MaxValue());
	}
	// Written by hand, because the listener added next hears only later changes.
	OnSliderValueChanged(slider->Value());
	slider->OnValueChanged().AddListener(platform::runtime::BindMethod<&SliderLabel::OnSliderValueChanged>(this));
}

void SliderLabel::OnDisable()
{
	if (slider)
	{
		slider->OnValueChanged().RemoveListener(platform::runtime::BindMethod<&SliderLabel::OnSliderValueChanged>(this));
	}
}

void SliderLabel::OnSliderValueChanged(float value)
{
	if (crntValueLabel)
	{
		crntValueLabel->DisplayImmediate(value);
	}
}

} // namespace OlvernLib::UI
