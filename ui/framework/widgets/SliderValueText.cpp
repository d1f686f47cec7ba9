#include "ui/framework/widgets/SliderValueText.h"

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>

namespace Zarnok::UI
{

void SliderValueText::Awake()
{
	text = GetComponent<platform::ui::Text>();
}

void SliderValueText::Start()
{
	if (!text || !slider)
	{
		return;
	}
	slider->OnValueChanged().AddListener(platform::runtime::BindMethod<&SliderValueText::OnSliderValueUpdate>(this));
	subscribed = true;
	OnSliderValueUpdate(slider->Value());
}

void SliderValueText::OnDestroy()
{
	// Only its own listener: other components listen to the same slider.
	if (subscribed && slider)
	{
		slider->OnValueChanged().RemoveListener(
			platform::runtime::BindMethod<&SliderValueText::OnSliderValueUpdate>(this));
	}
}

void SliderValueText::OnSliderValueUpdate(float value)
{
	// The decimal of the float (7 significant digits), then rounded with halves to even.
	const double decimal = std::stod(platform::runtime::FloatToString(value));
	const int digits = std::clamp(round, 0, 15);
	text->SetText(platform::runtime::DoubleToString(platform::runtime::RoundHalfToEven(decimal, digits)));
}

} // namespace Zarnok::UI
