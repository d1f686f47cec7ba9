#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/physics/ITriggerListener.h"

namespace Zarnok
{

/// A trigger volume that reports the colliders entering and leaving its object's trigger collider.
class ColliderTriggerEvents final : public platform::core::Component, public platform::physics::ITriggerListener
{
public:
	void OnTriggerEnter(platform::physics::Collider& other) override { onTriggerEnter.Raise(other); }
	void OnTriggerExit(platform::physics::Collider& other) override { onTriggerExit.Raise(other); }

	Event<platform::physics::Collider&> onTriggerEnter;
	Event<platform::physics::Collider&> onTriggerExit;
};

} // namespace Zarnok
