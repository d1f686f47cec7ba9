#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

namespace Zarnok
{

class NoiseManager;
class Unit;

/// Makes a unit's footstep noise: every stepDistance walked it makes a Steps noise whose range follows the unit's
/// speed and the ground under it (a mutant is always heard at the full footstep range). A unit whose model is
/// hidden or fading leaves footprints, left and right of its path in turn, where the listener hears its steps (a
/// fading one everywhere). Lives on the unit, on every client. Main thread only.
class UnitNoiseController final : public platform::core::Component
{
public:
	/// Metres per step.
	float stepDistance = 0.5f;
	/// Metres between the feet.
	float stanceWidth = 0.5f;

	/// The unit and the manager its steps go to; both must outlive this component.
	void Setup(Unit& walker, NoiseManager& manager);

	/// The current footstep range of the unit.
	float GetNoiseRange() const;
	/// The loudest noise surface within the probe radius under the unit; NoiseSurface::DefaultFactor without one.
	float GetSurfaceFactor() const;

protected:
	void LateUpdate() override;

private:
	void LeaveFootprint(const Unit& walker, const NoiseManager& manager, platform::math::Vector3 previousStep,
	                    float range);

	platform::core::Handle<Unit> unit;
	platform::core::Handle<NoiseManager> noiseManager;
	float positionDelta = 0.0f;
	platform::math::Vector3 positionLastFrame;
	platform::math::Vector3 positionLastStep;
	/// The foot of the next footprint: 0 or 1.
	int footId = 0;
};

} // namespace Zarnok
