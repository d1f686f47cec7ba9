#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"

namespace Zarnok::UI
{

/// Turns a rect about its local z axis at AngularSpeed degrees per second (game time), clockwise (positive) unless
/// told otherwise.
class RectTransformRotator final : public platform::core::Component
{
public:
	void SetTarget(platform::ui::RectTransform* value) { target = value; }
	/// 60 unless set.
	void SetAngularSpeed(float value) { angularSpeed = value; }
	void SetClockwise(bool value) { clockwise = value; }

protected:
	void Update() override;

private:
	platform::core::Handle<platform::ui::RectTransform> target;
	float angularSpeed = 60.0f;
	bool clockwise = true;
};

} // namespace Zarnok::UI
