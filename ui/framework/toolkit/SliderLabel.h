#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Slider.h"

namespace OlvernLib::UI
{

class ValueLabel;

/// Keeps value labels on a slider's minimum, maximum and current value while enabled (each label optional).
class SliderLabel final : public platform::core::Component
{
public:
	void SetSlider(platform::ui::Slider* value) { slider = value; }
	void SetLabels(ValueLabel* current, ValueLabel* minimum, ValueLabel* maximum);

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnSliderValueChanged(float value);

	platform::core::Handle<platform::ui::Slider> slider;
	platform::core::Handle<ValueLabel> crntValueLabel;
	platform::core::Handle<ValueLabel> minValueLabel;
	platform::core::Handle<ValueLabel> maxValueLabel;
};

} // namespace OlvernLib::UI
