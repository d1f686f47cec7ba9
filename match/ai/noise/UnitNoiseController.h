#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

namespace Zarnok
{

class NoiseManager;
class Unit;

/// Makes a unit's footstep noise: every stepDistance walked it makes a Steps noise whose range follows the unit's
/// speed and the ground under it (a mutant is always heard at the full footstep range). Lives on the unit, on
/// every client. Main thread only.
class UnitNoiseController final : public platform::core::Component
{
public:
	/// Metres per step.
	float stepDistance = 0.5f;

	/// The unit and the manager its steps go to; both must outlive this component.
	void Setup(Unit& walker, NoiseManager& manager);

	/// The current footstep range of the unit.
	float GetNoiseRange() const;
	/// The loudest noise surface within the probe radius under the unit; NoiseSurface::DefaultFactor without one.
	float GetSurfaceFactor() const;

protected:
	void LateUpdate() override;

private:
	platform::core::Handle<Unit> unit;
	platform::core::Handle<NoiseManager> noiseManager;
	float positionDelta = 0.0f;
	platform::math::Vector3 positionLastFrame;
};

} // namespace Zarnok
