/*
 * Keeps a number within two limits and lets code or a left press or drag along the rect change it.
 * Pointer input becomes a fraction of the rect's width, then a value, and ends in Set like the
 * other changes, which clamps it and notifies only on a difference.
 */
#include "platform/ui/Slider.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui
{

using math::Mathf;

void Slider::SetMinValue(float newMin)
{
	minValue = newMin;
	// Fits the current value to the new limit: raising the minimum to 0.8 moves a value of 0.5 to
	// 0.8 and notifies.
	Set(value, true);
}

void Slider::SetMaxValue(float newMax)
{
	maxValue = newMax;
	Set(value, true);
}

void Slider::SetWholeNumbers(bool newWhole)
{
	wholeNumbers = newWhole;
	Set(value, true);
}

float Slider::Clamped(float raw) const
{
	// Ordering the limits first keeps the clamp valid when minValue is above maxValue.
	float result = Mathf::Clamp(raw, Mathf::Min(minValue, maxValue), Mathf::Max(minValue, maxValue));
	if (wholeNumbers)
	{
		result = Mathf::Round(result);
	}
	return result;
}

void Slider::SetValue(float newValue)
{
	Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue)
{
	Set(newValue, false);
}

void Slider::Set(float newValue, bool notify)
{
	const float next = Clamped(newValue);
	// Compared after clamping, so setting 5 on a 0..1 slider already at 1 raises no event.
	if (next == value)
	{
		return;
	}
	value = next;
	if (notify)
	{
		onValueChanged.Invoke(value);
	}
}

float Slider::NormalizedValue() const
{
	// Equal limits leave no range to divide by, so the fraction is 0.
	return Mathf::Approximately(minValue, maxValue) ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float fraction)
{
	SetValue(Mathf::Lerp(minValue, maxValue, fraction));
}

void Slider::SetFromPointer(math::Vector2 screenPoint)
{
	const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
	if (rect == nullptr)
	{
		return;
	}
	const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint);
	const math::Rect own = rect->GetRect();
	if (!local || own.width <= 0.0f)
	{
		return;
	}
	// With a left edge at -100 and a width of 200, a local x of 50 gives 0.75, which is 7.5 on a
	// 0..10 slider.
	SetNormalizedValue((local->x - own.x) / own.width);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
	// The base call records the press and updates the visual state, which an override would
	// otherwise lose.
	Selectable::OnPointerDown(eventData);
	if (eventData.Button == PointerButton::Left && IsInteractable())
	{
		SetFromPointer(eventData.Position);
	}
}

void Slider::OnDrag(PointerEventData& eventData)
{
	if (eventData.Button == PointerButton::Left && IsInteractable())
	{
		SetFromPointer(eventData.Position);
	}
}

} // namespace platform::ui
