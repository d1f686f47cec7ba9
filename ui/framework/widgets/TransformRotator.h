#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace Zarnok::UI
{

/// Turns its own transform about its local axes at AngularSpeed degrees per second (game time).
class TransformRotator final : public platform::core::Component
{
public:
	void SetAngularSpeed(platform::math::Vector3 value) { angularSpeed = value; }

protected:
	void Update() override;

private:
	platform::math::Vector3 angularSpeed;
};

} // namespace Zarnok::UI
