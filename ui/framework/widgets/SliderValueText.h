#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Zarnok::UI
{

/// Writes a slider's value, rounded to Round decimals with halves to even, into the label on its own object.
class SliderValueText final : public platform::core::Component
{
public:
	void SetSlider(platform::ui::Slider* value) { slider = value; }
	void SetRound(int value) { round = value; }

protected:
	void Awake() override;
	void Start() override;
	void OnDestroy() override;

private:
	void OnSliderValueUpdate(float value);

	platform::core::Handle<platform::ui::Slider> slider;
	platform::core::Handle<platform::ui::Text> text;
	int round = 0;
	bool subscribed = false;
};

} // namespace Zarnok::UI
