#pragma once

#include "match/combat/IFocusable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Zarnok
{

class VitalityComponent;

/// A focusable test target: always focusable, with a focus circle of radius 1 at its position.
class SimpleTarget final : public platform::core::Component, public IFocusable
{
public:
	/// The vitality component of the same object, taken when it wakes; nullptr without one.
	VitalityComponent* Vitality() const { return vitality.Get(); }

	platform::math::Vector3 FocusPosition() const override;
	float CircleWidgetRadius() const override { return 1.0f; }
	platform::math::Vector3 CircleWidgetPosition() const override { return FocusPosition(); }
	bool CanBeFocused() const override { return true; }

protected:
	void Awake() override;

private:
	platform::core::Handle<VitalityComponent> vitality;
};

} // namespace Zarnok
