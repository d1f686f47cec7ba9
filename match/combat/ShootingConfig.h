#pragma once

#include "libs/utils/SingletonAsset.h"
#include "platform/core/AnimationCurve.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace Zarnok
{

/// Weights of the aim focus.
struct FocusConfiguration
{
	/// Degrees off the aim at which the angle score reaches 0.
	float Angle = 0.0f;
	/// Added to the weight of the target already focused.
	float StickyFactor = 0.0f;
	float AngleFactor = 0.0f;
	float DistanceFactor = 0.0f;
};

/// How the auto-fire probe casts its fan and how long it waits before starting and stopping fire.
struct AutoFireConfiguration
{
	float RayAngleStep = 0.0f;
	std::uint32_t LayerMask = 0;
	platform::physics::QueryTriggerInteraction TriggerInteraction = platform::physics::QueryTriggerInteraction::Ignore;
	/// Seconds something damageable must stay inside before fire starts, and nothing must be seen before it stops.
	float FireDelay = 0.0f;
	float StopFireDelay = 0.0f;
};

/// How strongly a held aim bends toward the focused target: AngleCurve maps 1 - (angle to the target over the
/// working angle) to a strength, StickIntensity scales it.
struct AimAssistConfiguration
{
	platform::core::AnimationCurve AngleCurve;
	float StickIntensity = 0.0f;
};

/// The aiming design values, from the configuration asset "Configs/ShootingConfig".
class ShootingConfig final : public SingletonAsset<ShootingConfig>
{
public:
	/// With the weapon's fly distance it caps the aim distance.
	float _MaxAimDistance = 0.0f;
	FocusConfiguration _FocusConfiguration;
	AutoFireConfiguration _AutoFireConfiguration;
	AimAssistConfiguration _AimAssistConfiguration;

	float MaxAimDistance() const { return _MaxAimDistance; }
	const FocusConfiguration& Focus() const { return _FocusConfiguration; }
	const AutoFireConfiguration& AutoFire() const { return _AutoFireConfiguration; }
	const AimAssistConfiguration& AimAssist() const { return _AimAssistConfiguration; }

	/// Registers the asset and its records as document types (once; later calls do nothing).
	static void RegisterTypes();
};

} // namespace Zarnok
