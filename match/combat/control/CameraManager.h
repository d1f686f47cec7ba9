#pragma once

#include "libs/utils/Event.h"
#include "match/combat/control/CameraTuningConfig.h"
#include "platform/core/Component.h"

#include <memory>

namespace platform::core
{
class Transform;
}
namespace platform::render
{
class FollowCamera;
}

namespace Zarnok
{

class ILocalUnits;
class ISettingsManager;
class Unit;

/// Points the raid's follow camera at the unit the local player observes and applies a tuning preset (pitch,
/// distance, offset, damping, screen height, look-ahead, field of view); the extermination countdown shakes it
/// and the tuning screen changes single values. Registered in the root container while it lives. Main thread only.
class CameraManager final : public platform::core::Component
{
public:
	/// The follow rig, with the camera on its object. Set on the scene object.
	platform::render::FollowCamera* heroCamera = nullptr;

	/// Follows the observed unit of local (or deactivates the camera without one) and every later change, and
	/// applies the preset of the stored SelectedCameraPreset; a stored index outside the presets falls back to 0
	/// (logged). A second call replaces the first; everything passed must outlive the manager.
	void Setup(const ILocalUnits& local, Event<Unit&>& observedUnitChanged, const ISettingsManager& settings,
	           std::shared_ptr<const CameraTuningConfig> config);

	/// The camera object is active exactly when target is set; the rig follows it.
	void FollowTarget(platform::core::Transform* target);
	void SetCameraTuningData(const CameraTuningData& data);
	/// The preset applied last.
	const CameraTuningData& TuningData() const { return tuningData; }

	/// Pitch only: yaw and roll stay 0.
	void SetAngle(float angle);
	void SetDistance(float distance);
	void SetTrackedObject_Z_Offset(float zOffset);
	void SetXDamping(float value);
	void SetYDamping(float value);
	void SetZDamping(float value);
	void SetScreenPosY(float value);
	void SetLookAheadTime(float value);
	void SetLookAheadSmoothing(float value);
	void SetFOV(float value);
	void SetShakeSettings(float amplitude, float frequency);

	platform::math::Vector3 TrackedObjectOffset() const;
	float HorizontalDamping() const;
	float VerticalDamping() const;
	float CameraShakeAmplitude() const;
	float CameraShakeFrequency() const;

	/// stored when it names a preset of count, else 0.
	static int PresetIndex(int stored, int count);

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	platform::render::FollowCamera& Rig() const;
	void StopListening();

	CameraTuningData tuningData;
	Event<Unit&>* observedChanged = nullptr;
	Event<Unit&>::Handler observedHandler;
};

} // namespace Zarnok
