/*
 * Turns trigger contacts into loot container events by looking for a Lootable on the object that
 * owns the touching collider.
 */
#include "match/world/LootSensor.h"

#include "match/world/Lootable.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Zarnok
{

void LootSensor::SetRadius(float radius)
{
	auto* sphere = Object().GetComponent<platform::physics::SphereCollider>();
	if (sphere == nullptr)
	{
		sphere = &Object().AddComponent<platform::physics::SphereCollider>();
		// A sphere collider already on the object keeps its own trigger setting; only its radius
		// is changed.
		sphere->SetIsTrigger(true);
	}
	sphere->SetRadius(radius);
}

void LootSensor::OnTriggerEnter(platform::physics::Collider& other)
{
	if (auto* lootable = other.Object().GetComponent<Lootable>())
	{
		onLootableEntersBounds.Raise(*lootable);
	}
}

void LootSensor::OnTriggerExit(platform::physics::Collider& other)
{
	if (auto* lootable = other.Object().GetComponent<Lootable>())
	{
		onLootableExitsBounds.Raise(*lootable);
	}
}

} // namespace Zarnok
