#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/physics/ITriggerListener.h"

namespace Zarnok
{

class Lootable;

/// The sphere trigger that follows the local hero and reports the loot containers whose colliders come within it;
/// other colliders are ignored. Its object carries the sphere collider. Main thread only.
class LootSensor final : public platform::core::Component, public platform::physics::ITriggerListener
{
public:
	static constexpr float SenseRadius = 1.0f;

	/// Sets the radius of the object's sphere collider (made at SenseRadius when the object has none).
	void SetRadius(float radius);

	void OnTriggerEnter(platform::physics::Collider& other) override;
	void OnTriggerExit(platform::physics::Collider& other) override;

	Event<Lootable&> onLootableEntersBounds;
	Event<Lootable&> onLootableExitsBounds;
};

} // namespace Zarnok
