#pragma once

#include "platform/core/Component.h"

namespace platform::ui
{

/// A light sweep across the graphic on its object: Factor 0..1 is the sweep position. Drawing reads these values.
class UIShine final : public core::Component
{
public:
	/// 0..1 (clamped).
	float Factor() const { return factor; }
	void SetFactor(float value);

private:
	friend struct UiTypeRegistration;

	float factor = 0.0f;
};

/// Grey-scale of the graphic on its object, tinted by the graphic colour: Strength 0 (none) to 1 (fully grey).
class UIGrayscale final : public core::Component
{
public:
	/// 0..1 (clamped).
	float Strength() const { return strength; }
	void SetStrength(float value);

private:
	friend struct UiTypeRegistration;

	float strength = 0.0f;
};

} // namespace platform::ui
