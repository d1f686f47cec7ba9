#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui
{

/// A value between min and max (optionally whole numbers), set by code or by pressing and dragging along its rect
/// (left to right). OnValueChanged fires only on a change.
class Slider final : public Selectable, public IDragHandler
{
public:
	float MinValue() const { return minValue; }
	void SetMinValue(float value);
	float MaxValue() const { return maxValue; }
	void SetMaxValue(float value);
	bool WholeNumbers() const { return wholeNumbers; }
	void SetWholeNumbers(bool value);
	float Value() const { return value; }
	/// Clamped (and rounded with whole numbers); notifies on a change.
	void SetValue(float newValue);
	void SetValueWithoutNotify(float newValue);
	/// Value as 0..1 between min and max.
	float NormalizedValue() const;
	void SetNormalizedValue(float fraction);
	UIEvent<float>& OnValueChanged() { return onValueChanged; }

	void OnPointerDown(PointerEventData& eventData) override;
	void OnDrag(PointerEventData& eventData) override;

private:
	friend struct UiTypeRegistration;

	void Set(float newValue, bool notify);
	float Clamped(float raw) const;
	void SetFromPointer(math::Vector2 screenPoint);

	UIEvent<float> onValueChanged;
	float minValue = 0.0f;
	float maxValue = 1.0f;
	float value = 0.0f;
	bool wholeNumbers = false;
};

} // namespace platform::ui
