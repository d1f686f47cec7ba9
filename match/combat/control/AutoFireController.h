#pragma once

#include "match/combat/ShootingConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <limits>

namespace platform::core
{
class Transform;
}
namespace platform::physics
{
class Collider;
}

namespace Zarnok
{

class VitalityComponent;

/// Casts a fan of rays every late update and records, in unscaled time, when something damageable (a collider
/// with a vitality component on it or a parent) was last inside and when nothing was. Enabling, disabling and
/// Reset clear that record. A template sets it up through its fields "_StartPoint" (a transform reference),
/// "_Config", "_Distance" and "_Angle" (degrees). Main thread only.
class AutoFireController final : public platform::core::Component
{
public:
	/// Makes the probe usable in documents, with the shooting configuration's records. Once per process.
	static void RegisterTypes();

	void SetConfiguration(const AutoFireConfiguration& config) { configuration = config; }
	void SetAngle(float angle) { fanAngle = angle; }
	void SetDistance(float distance) { fanDistance = distance; }
	void SetStartPoint(platform::core::Transform* start) { startPoint = start; }
	void Reset();

	/// Whether fire should start (fireIsOn false) or go on (true) at unscaled time now; false while disabled.
	bool GetAutoFireCondition(bool fireIsOn, float now) const;
	bool GetAutoFireCondition(bool fireIsOn) const;

	/// One probe at unscaled time now; LateUpdate runs it.
	void Probe(float now);
	platform::physics::Collider* HitCollider() const { return hitCollider.Get(); }
	VitalityComponent* TargetVitality() const { return targetVitality.Get(); }

protected:
	void OnEnable() override { Reset(); }
	void OnDisable() override { Reset(); }
	void LateUpdate() override;

private:
	platform::core::Handle<platform::core::Transform> startPoint;
	AutoFireConfiguration configuration;
	float fanDistance = 0.0f;
	float fanAngle = 0.0f;
	float lastTimeNoDamageableInside = std::numeric_limits<float>::infinity();
	float lastTimeDamageableInside = 0.0f;
	platform::core::Handle<platform::physics::Collider> hitCollider;
	platform::core::Handle<VitalityComponent> targetVitality;
};

} // namespace Zarnok
