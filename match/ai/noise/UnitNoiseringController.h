#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"

namespace platform::render
{
class Disc;
}

namespace Zarnok
{

class Unit;
class UnitNoiseController;
class VitalityComponent;
struct DamageInfoValidated;

/// The ring on the ground around the local player's own unit that shows how far its steps are heard, with a pulse
/// inside it that quickens as the range grows. Draws two discs on children of its object; stops for good when the
/// unit dies. Main thread only.
class UnitNoiseringController final : public platform::core::Component
{
public:
	float noiseRangeDamping = 10.0f;
	/// Ranges of the slowest and the fastest pulse.
	platform::math::Vector2 noiseRangeSpan{1.0f, 100.0f};
	/// Slowest and fastest pulse, per second.
	platform::math::Vector2 waveRateSpan{0.1f, 3.0f};

	/// Follows unit's footstep range; logs an error when the unit has no noise controller.
	void Bind(Unit& unit);
	void Unbind(Unit& unit);

	float NoiseRange() const { return noiseRange; }
	float WaveRate() const { return waveRate; }
	float WaveProgress() const { return waveProgress; }
	platform::render::Disc* FrameDisc() const { return frameRenderer; }
	platform::render::Disc* WaveDisc() const { return waveRenderer; }

	/// Advances the ring by deltaTime towards range target (the frame's late update uses the footstep range).
	void Advance(float target, float deltaTime);

protected:
	void Awake() override;
	void LateUpdate() override;
	void OnDestroy() override;

private:
	void OnUnitDied(const DamageInfoValidated& info);
	void Unsubscribe();

	platform::render::Disc* frameRenderer = nullptr;
	platform::render::Disc* waveRenderer = nullptr;
	float waveRate = 1.0f;
	float waveProgress = 0.0f;
	float baseAlpha = 1.0f;
	float noiseRange = 0.0f;
	platform::core::Handle<UnitNoiseController> noiseController;
	platform::core::Handle<VitalityComponent> vitality;
	Event<const DamageInfoValidated&>::Handler diedHandler;
};

} // namespace Zarnok
