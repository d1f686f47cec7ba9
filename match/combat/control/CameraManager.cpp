/*
 * Drives a follow camera rig from two sources: the observed unit decides what it follows and
 * whether it is active, and a tuning preset decides how it frames. Setup connects both, and later
 * unit changes reach FollowTarget through the event. The setters write straight into the rig's
 * framing, noise, transform or camera, so the rig holds the live values. The hero camera must be
 * assigned before Setup or a setter is called.
 */
#include "match/combat/control/CameraManager.h"

#include "match/combat/ISettingsManager.h"
#include "match/world/ILocalUnits.h"
#include "match/world/Unit.h"
#include "platform/core/Assert.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "shell/core/ContainerHolder.h"

#include <string>

namespace Zarnok
{

using platform::render::FollowCamera;

int CameraManager::PresetIndex(int stored, int count)
{
	// With 3 presets, a stored 2 stays 2, while 3 and -1 both become 0. A count of 0 also gives 0,
	// which names no preset, so callers have to rule out an empty list themselves.
	return stored >= 0 && stored < count ? stored : 0;
}

void CameraManager::Awake()
{
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<CameraManager>(
		platform::core::Handle<CameraManager>(this));
}

void CameraManager::OnDestroy()
{
	// The handler captures this object, so it must leave the event before the manager is gone.
	StopListening();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (container.IsRegistred<CameraManager>())
	{
		container.UnregisterInstance<CameraManager>(this);
	}
}

void CameraManager::Setup(const ILocalUnits& local, Event<Unit&>& observedUnitChanged, const ISettingsManager& settings,
                          std::shared_ptr<const CameraTuningConfig> config)
{
	// Drops the subscription of an earlier Setup before observedChanged and observedHandler are
	// overwritten.
	StopListening();
	Unit* observed = local.LocalObservedUnit();
	// The event reports only later changes, so the current unit is applied by hand; without one
	// the camera stays inactive until the event names a unit.
	FollowTarget(observed != nullptr ? &observed->GetTransform() : nullptr);
	observedChanged = &observedUnitChanged;
	observedHandler = observedUnitChanged.AddCallable([this](Unit& unit) { FollowTarget(&unit.GetTransform()); });

	// Following is already connected at this point, so a missing or empty configuration costs only
	// the tuning. The return also keeps index 0 from reaching GetCameraPosition on an empty list,
	// where it would throw.
	if (config == nullptr || config->Count() == 0)
	{
		platform::core::Log::Error("CameraManager: no camera presets in \"" +
		                           std::string(CameraTuningConfig::AssetPath) +
		                           "\"; the camera keeps its scene values");
		return;
	}
	const int stored = settings.GetSetting<int>(SettingType::SelectedCameraPreset);
	const int index = PresetIndex(stored, config->Count());
	if (index != stored)
	{
		platform::core::Log::Warning("CameraManager: stored camera preset " + std::to_string(stored) +
		                             " is not one of the " + std::to_string(config->Count()) + "; using preset 0");
	}
	// The preset's values are copied, and the manager keeps no pointer to the configuration.
	SetCameraTuningData(config->GetCameraPosition(index));
}

void CameraManager::StopListening()
{
	if (observedChanged != nullptr)
	{
		observedChanged->Remove(observedHandler);
		observedChanged = nullptr;
	}
}

FollowCamera& CameraManager::Rig() const
{
	// Every access to the rig in this class passes through this check, so an unassigned camera is
	// reported with a clear message.
	platform::core::AssertNotNull(heroCamera, "CameraManager has no hero camera");
	return *heroCamera;
}

void CameraManager::FollowTarget(platform::core::Transform* target)
{
	Rig().Object().SetActive(target != nullptr);
	Rig().SetFollow(target);
}

void CameraManager::SetCameraTuningData(const CameraTuningData& data)
{
	SetAngle(data.Angle);
	// A reference into the rig, so the assignments below take effect on it directly.
	platform::render::FollowCameraFraming& framing = Rig().Framing();
	framing.cameraDistance = data.Distance;
	framing.trackedObjectOffset = data.TrackedObjectOffset;
	framing.xDamping = data.XDamping;
	framing.yDamping = data.YDamping;
	framing.zDamping = data.ZDamping;
	framing.screenY = data.ScreenPosY;
	framing.lookaheadTime = data.LookAheadTime;
	framing.lookaheadSmoothing = data.LookAheadSmoothing;
	SetFOV(data.FOV);
	// Only whole presets are remembered. The single setters leave this copy alone, so after
	// SetDistance the rig's distance can differ from TuningData().Distance.
	tuningData = data;
}

void CameraManager::SetAngle(float angle)
{
	// Replaces the whole rotation instead of adding to it, so repeated calls do not accumulate.
	Rig().GetTransform().SetRotation(platform::math::Quaternion::Euler(angle, 0.0f, 0.0f));
}

void CameraManager::SetDistance(float distance)
{
	Rig().Framing().cameraDistance = distance;
}

void CameraManager::SetTrackedObject_Z_Offset(float zOffset)
{
	// Changes z alone; the x and y offsets of the applied preset stay.
	Rig().Framing().trackedObjectOffset.z = zOffset;
}

void CameraManager::SetXDamping(float value)
{
	Rig().Framing().xDamping = value;
}

void CameraManager::SetYDamping(float value)
{
	Rig().Framing().yDamping = value;
}

void CameraManager::SetZDamping(float value)
{
	Rig().Framing().zDamping = value;
}

void CameraManager::SetScreenPosY(float value)
{
	Rig().Framing().screenY = value;
}

void CameraManager::SetLookAheadTime(float value)
{
	Rig().Framing().lookaheadTime = value;
}

void CameraManager::SetLookAheadSmoothing(float value)
{
	Rig().Framing().lookaheadSmoothing = value;
}

void CameraManager::SetFOV(float value)
{
	// The field of view belongs to the camera component, not to the framing; a rig object without
	// that component ignores the value.
	if (platform::render::Camera* camera = Rig().GetComponent<platform::render::Camera>())
	{
		camera->SetFieldOfView(value);
	}
}

void CameraManager::SetShakeSettings(float amplitude, float frequency)
{
	// Sets both gains together, so a caller changing one has to pass the current value of the
	// other.
	Rig().Noise() = {amplitude, frequency};
}

platform::math::Vector3 CameraManager::TrackedObjectOffset() const
{
	return Rig().Framing().trackedObjectOffset;
}

float CameraManager::HorizontalDamping() const
{
	return Rig().Framing().xDamping;
}

float CameraManager::VerticalDamping() const
{
	return Rig().Framing().yDamping;
}

float CameraManager::CameraShakeAmplitude() const
{
	return Rig().Noise().amplitudeGain;
}

float CameraManager::CameraShakeFrequency() const
{
	return Rig().Noise().frequencyGain;
}

} // namespace Zarnok
