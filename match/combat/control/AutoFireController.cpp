/*
 * Turns a fan of raycasts into a delayed decision to start or keep firing. Each probe stamps one
 * of two times, depending on whether the fan's first hit belongs to something with vitality, and
 * the condition compares those stamps with the configured delays. Probe and condition must
 * therefore be given the same clock, which is unscaled time here.
 */
#include "match/combat/control/AutoFireController.h"

#include "match/combat/SpreadRaycaster.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/TypeRegistry.h"

#include <limits>

namespace Zarnok
{

void AutoFireController::RegisterTypes()
{
	// Runs before the check below because the _Config field holds one of the shooting
	// configuration's records.
	ShootingConfig::RegisterTypes();
	if (platform::runtime::TypeRegistry::Of<AutoFireController>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterComponent<AutoFireController>("AutoFireController",
	                                                                     "Zarnok.Match.AutoFireController")
		.Field("_StartPoint", &AutoFireController::startPoint)
		.Field("_Config", &AutoFireController::configuration)
		.Field("_Distance", &AutoFireController::fanDistance)
		.Field("_Angle", &AutoFireController::fanAngle);
}

void AutoFireController::Reset()
{
	// With infinity here, now minus this value is minus infinity, so the first start comparison
	// fails until a probe has found nothing.
	lastTimeNoDamageableInside = std::numeric_limits<float>::infinity();
	lastTimeDamageableInside = 0.0f;
	hitCollider = nullptr;
	targetVitality = nullptr;
}

void AutoFireController::LateUpdate()
{
	Probe(platform::core::Time::UnscaledTime());
}

void AutoFireController::Probe(float now)
{
	const platform::core::Transform* start = startPoint.Get();
	// Without a start point, reach or angle step no fan is cast, and the earlier stamps and target
	// stay as they are.
	if (start == nullptr || fanDistance == 0.0f || configuration.RayAngleStep == 0.0f)
	{
		return;
	}
	targetVitality = nullptr;
	const auto hit = SpreadRaycaster::SpreadRaycastUntilFirstHit(
		configuration.LayerMask, configuration.TriggerInteraction, start->Position(), start->Forward(), fanAngle,
		configuration.RayAngleStep, fanDistance);
	hitCollider = hit ? hit->collider : nullptr;
	if (platform::physics::Collider* collider = hitCollider.Get())
	{
		targetVitality = collider->Object().GetComponentInParent<VitalityComponent>();
	}
	if (targetVitality.Get() == nullptr)
	{
		lastTimeNoDamageableInside = now;
	}
	else
	{
		lastTimeDamageableInside = now;
	}
}

bool AutoFireController::GetAutoFireCondition(bool fireIsOn) const
{
	return GetAutoFireCondition(fireIsOn, platform::core::Time::UnscaledTime());
}

bool AutoFireController::GetAutoFireCondition(bool fireIsOn, float now) const
{
	if (!IsActiveAndEnabled())
	{
		return false;
	}
	if (fireIsOn)
	{
		// Bridges short gaps in the aim: with a StopFireDelay of 0.5 and a target last seen at
		// 12.0, fire goes on at 12.4 and ends at 12.5.
		return now - lastTimeDamageableInside < configuration.StopFireDelay;
	}
	// With a FireDelay of 0.2 and the last empty probe at 10.0, this holds at 10.25 but not at
	// 10.1.
	if (now - lastTimeNoDamageableInside > configuration.FireDelay)
	{
		return true;
	}
	return targetVitality.Get() != nullptr && now - lastTimeDamageableInside > configuration.FireDelay;
}

} // namespace Zarnok
