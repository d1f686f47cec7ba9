#pragma once

#include "libs/utils/SingletonAsset.h"
#include "match/ai/noise/NoiseTypes.h"
#include "platform/core/AnimationCurve.h"
#include "platform/math/Color.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zarnok
{

/// How one noise type is heard and shown.
struct NoiseSettings
{
	NoiseType type = NoiseType::Default;
	/// Colour of the type's wave.
	platform::math::Color color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
	/// The sprite name of the type's HUD marker icon; empty: the marker's own icon.
	std::string iconSprite;
	/// Hearing range of noises made through the settings.
	float range = 0.0f;
	/// Farthest distance from the listener at which markers and sounds appear.
	float markerRange = 0.0f;
	/// Seconds a new marker lives.
	float markerLifespan = 1.0f;
	/// Sound group played for the type.
	std::string soundId;
};

/// The noise design values, from the configuration asset "Configs/NoiseSettingsContainer": one entry per noise
/// type (a later entry of a type replaces an earlier one) and the footstep settings.
class NoiseSettingsContainer final : public SingletonAsset<NoiseSettingsContainer>
{
public:
	/// Slowest unit that sets a noise trap off.
	float trapTriggerSpeed = 1.0f;
	std::uint32_t footstepsCollisionMask = 0xFFFFFFFFu;
	float footstepsCollisionRadius = 0.3f;
	float footstepsRange = 30.0f;
	/// Normalised speed to range factor.
	platform::core::AnimationCurve footstepsSpeedCurve;
	std::vector<NoiseSettings> settingsList;

	/// Rebuilds the lookup from the list.
	void Initialize() override;

	/// The entry of type. Throws std::out_of_range naming the type when there is none.
	const NoiseSettings& Get(NoiseType type) const;
	/// The first entry of type in list order, else the default entry with a warning; nullptr when neither exists.
	const NoiseSettings* Find(NoiseType type) const;
	/// The first entry of type Default; nullptr when none.
	const NoiseSettings* GetDefault() const;

	std::uint32_t FootstepsCollisionMask() const { return footstepsCollisionMask; }
	/// The configured probe radius.
	float FootstepsCollisionRadius() const { return footstepsCollisionRadius; }
	float FootstepsRange() const { return footstepsRange; }
	const platform::core::AnimationCurve& FootstepsSpeedCurve() const { return footstepsSpeedCurve; }

	/// Registers the asset and its records as document types (once; later calls do nothing).
	static void RegisterTypes();

private:
	std::map<NoiseType, NoiseSettings> settingsDict;
};

} // namespace Zarnok
